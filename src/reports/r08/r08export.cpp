/*
 * Builds two in-memory tables, the half-carcass list and the summary, out of R08Data's data sets.
 * The first walks the rows of cds_Relatorio and reopens cds_classificado for each list it has not
 * met yet; the second reopens cds_Resumo and copies its columns. cds_Relatorio has to be open
 * beforehand, as nothing here opens it. The walk moves its current row and does not put it back.
 */
#include "reports/r08/r08export.h"

#include <QSet>

namespace r08
{

namespace
{

reportengine::DataTable meiasCarcacas(R08Data& data, const R08Filtros& filtros, bool conformePara)
{
    reportengine::DataTable table;
    table.name = QStringLiteral("Meias-carcaças");
    table.captions =
        QStringList{QStringLiteral("Câmara"), QStringLiteral("Data Fechamento"),
                    QStringLiteral("Lote"),   QStringLiteral("Seq."),
                    QStringLiteral("Banda"),  QStringLiteral("Habilitação"),
                    QStringLiteral("SISBOV"), QStringLiteral("Motivo Desclassificação")};
    // In the order of the captions from "Lote" on; the two before it are filled from the main row.
    // STATUS comes last, as its caption does, so cells and captions stay aligned.
    const QStringList fields{QStringLiteral("SEQ_LOTE"),   QStringLiteral("SEQUENCIA_ABATE"),
                             QStringLiteral("BANDA"),      QStringLiteral("CLASSIFICACAO"),
                             QStringLiteral("NUMERO_DIA"), QStringLiteral("ANOMALIAS")};
    if (conformePara) {
        table.captions << QStringLiteral("Conforme Para");
    }
    session::DataSet& main = data.cds_Relatorio;
    session::DataSet& halves = data.cds_classificado;
    // Main rows that name the same list print it once, under the first of them.
    QSet<QString> printed;
    for (int r = 0; r < main.rowCount(); ++r) {
        // listaKey, openClassificado and field all read the current row, so it has to be set
        // before them.
        main.setCurrentRow(r);
        const QString key = data.listaKey(filtros);
        if (printed.contains(key)) {
            continue;
        }
        printed.insert(key);
        data.openClassificado(filtros);
        const QVariant camara = main.field(QStringLiteral("CAMARA"));
        const QVariant fechamento =
            reportengine::dateCell(main.field(QStringLiteral("DATA_FECHAMENTO_CAMARA")));
        for (int h = 0; h < halves.rowCount(); ++h) {
            QVector<QVariant> row{camara, fechamento};
            for (const QString& f : fields) {
                row << halves.value(h, halves.fieldIndex(f));
            }
            if (conformePara) {
                row << halves.value(h, halves.fieldIndex(QStringLiteral("STATUS")));
            }
            table.rows << row;
        }
    }
    return table;
}

reportengine::DataTable resumo(R08Data& data, const R08Filtros& filtros, bool conformePara)
{
    reportengine::DataTable table;
    table.name = QStringLiteral("Resumo");
    QList<QPair<QString, QString>> columns{
        {QStringLiteral("Câmara"), QStringLiteral("CAMARA")},
        {QStringLiteral("Habilitação"), QStringLiteral("CLASSIFICACAO_RASTREABILIDADE")},
        {QStringLiteral("Conforme Para"), QStringLiteral("STATUS")},
        {QStringLiteral("Motivo Desclassificação"), QStringLiteral("ANOMALIAS")},
        {QStringLiteral("Total"), QStringLiteral("TOTAL_CAMARA")},
        {QStringLiteral("Desclassificadas Abate"), QStringLiteral("DESCLASSIFICADOS")},
        {QStringLiteral("Habilitadas p/ Exportação"), QStringLiteral("CLASSIFICADOS")}};
    if (!conformePara) {
        // Index 2 is the "Conforme Para" pair. Captions and cells are both drawn from this list,
        // so removing the pair drops both.
        columns.removeAt(2);
    }
    data.openResumo(filtros);
    session::DataSet& rows = data.cds_Resumo;
    QList<int> indexes;
    for (const auto& [caption, field] : columns) {
        table.captions << caption;
        indexes << rows.fieldIndex(field);
    }
    for (int r = 0; r < rows.rowCount(); ++r) {
        QVector<QVariant> row;
        for (const int i : indexes) {
            row << rows.value(r, i);
        }
        table.rows << row;
    }
    return table;
}

} // namespace

QList<reportengine::DataTable> dataTables(R08Data& data, const R08Filtros& filtros,
                                          bool conformePara)
{
    // A braced list is evaluated from left to right, so the half carcasses are read before the
    // summary.
    return {meiasCarcacas(data, filtros, conformePara), resumo(data, filtros, conformePara)};
}

} // namespace r08
