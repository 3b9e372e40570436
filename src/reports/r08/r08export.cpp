#include "reports/r08/r08export.h"

#include <QPair>

namespace r08
{

void R08Rows::list(const QString& key, const QVariant& camara, const QVariant& fechamento,
                   const session::DataSet& halves)
{
    if (!lists_.count(key)) {
        order_ << key;
    }
    lists_[key] = {camara, reportengine::dateCell(fechamento), halves};
}

void R08Rows::resumo(const session::DataSet& rows)
{
    resumo_ = rows;
}

QList<reportengine::DataTable> R08Rows::tables() const
{
    return {meiasCarcacas(), resumoTable()};
}

reportengine::DataTable R08Rows::meiasCarcacas() const
{
    reportengine::DataTable table;
    table.name = QStringLiteral("Meias-carcaças");
    table.captions =
        QStringList{QStringLiteral("Câmara"), QStringLiteral("Data Fechamento"),
                    QStringLiteral("Lote"),   QStringLiteral("Seq."),
                    QStringLiteral("Banda"),  QStringLiteral("Habilitação"),
                    QStringLiteral("SISBOV"), QStringLiteral("Motivo Desclassificação")};
    table.identifiers = {6, 7}; // the SISBOV and the list of reason codes
    QStringList fields{QStringLiteral("SEQ_LOTE"),   QStringLiteral("SEQUENCIA_ABATE"),
                       QStringLiteral("BANDA"),      QStringLiteral("CLASSIFICACAO"),
                       QStringLiteral("NUMERO_DIA"), QStringLiteral("ANOMALIAS")};
    if (conformePara_) {
        table.captions << QStringLiteral("Conforme Para");
        fields << QStringLiteral("STATUS");
    }
    for (const QString& key : order_) {
        const List& list = lists_.at(key);
        QList<int> columns;
        for (const QString& f : fields) {
            columns << list.halves.fieldIndex(f);
        }
        for (int h = 0; h < list.halves.rowCount(); ++h) {
            QVector<QVariant> row{list.camara, list.fechamento};
            for (const int c : columns) {
                row << list.halves.value(h, c);
            }
            table.rows << row;
        }
    }
    return table;
}

reportengine::DataTable R08Rows::resumoTable() const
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
    if (!conformePara_) {
        columns.removeAt(2);
    }
    QList<int> indexes;
    for (const auto& [caption, field] : columns) {
        if (field == QLatin1String("ANOMALIAS")) {
            table.identifiers << int(table.captions.size());
        }
        table.captions << caption;
        indexes << resumo_.fieldIndex(field);
    }
    for (int r = 0; r < resumo_.rowCount(); ++r) {
        QVector<QVariant> row;
        for (const int i : indexes) {
            row << resumo_.value(r, i);
        }
        table.rows << row;
    }
    return table;
}

} // namespace r08
