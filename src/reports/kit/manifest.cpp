/*
 * Keeps the archive's record in memory as a map ordered by day, line and report, and moves it to
 * and from a CSV file. load checks the file's captions, turns its rows into entries and passes
 * them to put, the same way in as for new entries; save writes the whole map back under the same
 * captions. Because save replaces everything, a manifest already there has to be loaded first or
 * its rows are lost.
 */
#include "reports/kit/manifest.h"

#include "reportengine/csvreader.h"
#include "reportengine/datatable.h"

#include <QFile>
#include <QFileInfo>

namespace reportrun
{

namespace
{

// load compares the state cell with this text; with another wording, rows already on disk would
// read back as not written.
const QString kWritten = QStringLiteral("Gravado");
const QString kNoData = QStringLiteral("Sem dados");

// Serves both as the heading save writes and as the test load applies, compared whole and in
// order. The cell indexes in load and the cell order in save must follow it.
const QStringList& captions()
{
    static const QStringList c{
        QStringLiteral("Relatório"),       QStringLiteral("Linha"),   QStringLiteral("Dia"),
        QStringLiteral("Situação"),        QStringLiteral("Estado"),  QStringLiteral("Páginas"),
        QStringLiteral("Meias-carcaças"),  QStringLiteral("Arquivo"), QStringLiteral("SHA-256"),
        QStringLiteral("Digest dos dados")};
    return c;
}

QVariant textOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

bool Manifest::load(QString* error)
{
    QFile file(path_);
    if (!file.exists()) {
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Não foi possível ler o manifesto %1: %2")
                     .arg(path_, file.errorString());
        return false;
    }
    const auto tables = reportengine::readCsvTables(file.readAll());
    if (!tables || tables->size() != 1 || tables->constFirst().captions != captions()) {
        *error = QStringLiteral("%1 não é um manifesto do rastro; deixado como está (renomeie-o "
                                "para arquivar nesta pasta)")
                     .arg(path_);
        return false;
    }
    for (const QStringList& row : tables->constFirst().rows) {
        ManifestEntry e;
        e.report = reportengine::csvCellText(row.value(0));
        e.line = row.value(1);
        e.day = QDate::fromString(row.value(2), QStringLiteral("dd/MM/yyyy"));
        e.situacao = row.value(3);
        e.written = row.value(4) == kWritten;
        e.pages = row.value(5).toInt();
        e.halves = row.value(6).toInt();
        e.file = row.value(7);
        e.sha256 = row.value(8);
        e.digest = row.value(9);
        if (!e.day.isValid() || e.report.isEmpty()) {
            *error = QStringLiteral("%1: uma linha não é de um manifesto do rastro; deixado como "
                                    "está")
                         .arg(path_);
            return false;
        }
        put(e);
    }
    return true;
}

void Manifest::put(const ManifestEntry& entry)
{
    entries_[Key{entry.day, entry.line.toLongLong(), entry.report}] = entry;
}

QList<ManifestEntry> Manifest::entries() const
{
    QList<ManifestEntry> out;
    for (const auto& [key, e] : entries_) {
        out << e;
    }
    return out;
}

bool Manifest::save(QString* error) const
{
    reportengine::DataTable table;
    table.name = QStringLiteral("Manifesto");
    table.captions = captions();
    table.identifiers = {1, 7, 8, 9}; // the line's id, the file's name, the two digests
    for (const auto& [key, e] : entries_) {
        // A day without data gets empty cells for its counts, not 0; load's toInt turns them back
        // into 0.
        table.rows << QVector<QVariant>{e.report,
                                        e.line,
                                        e.day,
                                        textOrNull(e.situacao),
                                        e.written ? kWritten : kNoData,
                                        e.written ? QVariant(e.pages) : QVariant(),
                                        e.written ? QVariant(e.halves) : QVariant(),
                                        textOrNull(e.file),
                                        textOrNull(e.sha256),
                                        textOrNull(e.digest)};
    }
    return reportengine::writeCsv(path_, {table}, error);
}

} // namespace reportrun
