/*
 * Compares two readings of a report's tables and words the differences for the user. The first
 * table is compared half by half: rows are paired by a key built from their naming columns, then
 * their other cells are compared by caption. The remaining tables are paired by position and only
 * named when they differ. Cells are compared as read and converted by csvCellText() for display.
 */
#include "reports/kit/rowchanges.h"

#include <QHash>
#include <QSet>

namespace reportrun
{

namespace
{

using reportengine::CsvTable;

// The columns that name a half carcass.
const QStringList kKey{QStringLiteral("Lote"), QStringLiteral("Seq."), QStringLiteral("Banda")};

QString shown(const QString& cell)
{
    // An empty cell gets a visible word, so that a filled-in value reads "pH (vazio) -> 5,8" and
    // not as a gap.
    const QString text = reportengine::csvCellText(cell);
    return text.isEmpty() ? QStringLiteral("(vazio)") : text;
}

struct Halves {
    const CsvTable& table;
    QList<int> key; // the key columns' indexes
    QString keyOf(const QStringList& row) const
    {
        QStringList parts;
        for (const int c : key) {
            parts << reportengine::csvCellText(row.value(c));
        }
        return parts.join(u'-');
    }
    QString cell(const QStringList& row, const QString& caption) const
    {
        // A caption the table lacks gives index -1, for which value() returns an empty string; a
        // column new to the report thus compares as formerly empty.
        return row.value(int(table.captions.indexOf(caption)));
    }
};

// The values of row that are not its key: "pH 5,8; Conforme Para UE".
QString values(const Halves& halves, const QStringList& row)
{
    QStringList parts;
    for (int c = 0; c < halves.table.captions.size(); ++c) {
        if (!halves.key.contains(c)) {
            parts << halves.table.captions[c] + u' ' + shown(row.value(c));
        }
    }
    return parts.join(QStringLiteral("; "));
}

// What differs between two readings of one half, caption by caption (the captions of after).
QString differences(const Halves& before, const QStringList& old, const Halves& after,
                    const QStringList& now)
{
    QStringList parts;
    // Cells are found by caption, so a moved column is no difference. A column that only the old
    // table has is not looked at.
    for (int c = 0; c < after.table.captions.size(); ++c) {
        if (after.key.contains(c)) {
            continue;
        }
        const QString& caption = after.table.captions[c];
        const QString was = before.cell(old, caption);
        const QString is = now.value(c);
        if (was != is) {
            parts << QStringLiteral("%1 %2 -> %3").arg(caption, shown(was), shown(is));
        }
    }
    return parts.join(QStringLiteral("; "));
}

QList<int> keyColumns(const CsvTable& table)
{
    QList<int> key;
    // The indexes follow the order of kKey, not of the table, so both tables build keys alike even
    // if their columns are ordered differently. A missing column is left out of the key.
    for (const QString& caption : kKey) {
        const qsizetype c = table.captions.indexOf(caption);
        if (c >= 0) {
            key << int(c);
        }
    }
    return key;
}

void compareHalves(const CsvTable& oldTable, const CsvTable& newTable, RowChanges& changes)
{
    const Halves before{oldTable, keyColumns(oldTable)};
    const Halves after{newTable, keyColumns(newTable)};
    // A half may print more than once (a listing moved to another opening): the readings of one
    // key are paired in order.
    QHash<QString, QList<int>> unmatched;
    // If "3-17-A" stands in new rows 4 and 9, its list is 4, 9: the first old reading takes 4 and
    // the second 9. A third would be reported as removed.
    for (int r = 0; r < newTable.rows.size(); ++r) {
        unmatched[after.keyOf(newTable.rows[r])] << r;
    }
    QSet<int> matched;
    for (const QStringList& old : oldTable.rows) {
        const QString key = before.keyOf(old);
        QList<int>& candidates = unmatched[key];
        if (candidates.isEmpty()) {
            changes.halves
                << QStringLiteral("%1: removida (era: %2)").arg(key, values(before, old));
            continue;
        }
        const int r = candidates.takeFirst();
        matched.insert(r);
        const QString differs = differences(before, old, after, newTable.rows[r]);
        if (!differs.isEmpty()) {
            changes.halves << key + QStringLiteral(": ") + differs;
        }
    }
    // Rows no old reading took are additions; they follow all changes and removals, in the new
    // table's order.
    for (int r = 0; r < newTable.rows.size(); ++r) {
        if (!matched.contains(r)) {
            changes.halves << QStringLiteral("%1: acrescentada (%2)")
                                  .arg(after.keyOf(newTable.rows[r]),
                                       values(after, newTable.rows[r]));
        }
    }
}

} // namespace

RowChanges rowChanges(const QList<CsvTable>& before, const QList<CsvTable>& after)
{
    RowChanges changes;
    // The references below need an object that outlives the expression when a list is empty.
    static const CsvTable none;
    const CsvTable& oldHalves = before.isEmpty() ? none : before.constFirst();
    const CsvTable& newHalves = after.isEmpty() ? none : after.constFirst();
    // A report that now finds nothing lists no table: every half it had is gone.
    compareHalves(oldHalves, after.isEmpty() ? CsvTable{{}, oldHalves.captions, {}} : newHalves,
                  changes);
    // Table 0 was compared above. A table present on one side only counts as changed, and a null
    // pointer marks the side that lacks it.
    for (qsizetype t = 1; t < std::max(before.size(), after.size()); ++t) {
        const CsvTable* was = t < before.size() ? &before[t] : nullptr;
        const CsvTable* is = t < after.size() ? &after[t] : nullptr;
        if (!was || !is || was->captions != is->captions || was->rows != is->rows) {
            changes.otherTables << (was ? was->name : is->name);
        }
    }
    return changes;
}

} // namespace reportrun
