/*
 * Builds the text of the production-line query; it runs nothing and has no parameters to bind.
 */
#include "session/linhaproducao.h"

namespace session
{

QString linhaProducaoSql(const QString& programTag)
{
    // The decode yields 1 for the session's current company and 2 for others, so with company 3
    // current its lines sort before those of company 1.
    return programTag +
           QStringLiteral("\n"
                          "select l.id_linha_producao, l.codigo_empresa, l.descricao,\n"
                          "       decode(l.codigo_empresa, VORLA.PKG_VORLA.Get_Empresa, 1, 2) "
                          "campo_ordem\n"
                          "  from vorla_pcp.linha_producao l, vorla_fis.empresa e\n"
                          " where l.codigo_empresa = e.codigo_empresa\n"
                          "   and l.Ativa=1\n"
                          "   and l.tipo_processo = 'M'\n"
                          "   and VORLA.PERMISSAO_EMPRESA( e.codigo_empresa) = 1\n"
                          " order by campo_ordem, descricao");
}

} // namespace session
