select 0 SEL, l.sequencia "Sequência",
       '( '||l.sequencia||' )'||vorla_pec.pkg_lote_abate.nome_pecuarista_lote(l.id_lote_abate)||' - '||vorla_pec.pkg_lote_abate.propriedade_rural_lote(l.id_lote_abate) "Propriedade Rural"
  from vorla_pec.lote_abate l, vorla_pec.ordem_compra_gado o
 where l.id_ordem_compra_gado = o.id_ordem_compra_gado
   and o.codigo_empresa = :CODIGO_EMPRESA
   and l.data = :DATA_ABATE
   and not exists (select 1 from vorla.clausula_in c where c.chave = 7 and c.numero = l.sequencia)
 order by l.sequencia