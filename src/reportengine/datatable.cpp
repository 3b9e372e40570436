#include "reportengine/datatable.h"

#include "reportengine/displayformat.h"
#include "reportengine/outputfile.h"
#include "reportengine/visibletext.h"
#include "reportengine/workbookcheck.h"

#include <QDateTime>
#include <QFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace reportengine
{

const QString kCutMark = QStringLiteral("… [texto cortado]");
const QString kNulMark = visibleText(QString(QChar(0)));

namespace
{

// The most characters a workbook cell holds.
constexpr qsizetype kCellLimit = 32767;

// Returns false so that a writer can report and leave in one statement; a null error drops the
// text.
bool fail(QString* error, const QString& text)
{
    if (error) {
        *error = text;
    }
    return false;
}

bool hasTime(const QDateTime& dt)
{
    return dt.time() != QTime(0, 0);
}

QString csvText(const QVariant& v)
{
    if (v.isNull()) {
        return QString();
    }
    if (v.typeId() == QMetaType::QDate) {
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    }
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        return dt.toString(hasTime(dt) ? QStringLiteral("dd/MM/yyyy HH:mm:ss")
                                       : QStringLiteral("dd/MM/yyyy"));
    }
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 gives "0,3", and 1234.5
    // gives "1234,5".
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        // No group separators: a spreadsheet reads "1.234,5" as text in some locales.
        return QString::number(v.toDouble(), 'g', 15).replace(u'.', u',');
    }
    return v.toString();
}

// A text a spreadsheet would take for a formula (or a command, through DDE) if it started it.
bool startsFormula(const QString& text)
{
    static const QString starts = QStringLiteral("=+-@\t\r");
    return !text.isEmpty() && starts.contains(text.front());
}

QString quoted(const QString& text)
{
    QString q = text;
    q.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

// One field: texts are quoted where a separator, a quote or a line break would split them or an
// identifier could be read as a number, and a text that would start a formula keeps it from
// doing so with the usual leading apostrophe. Numbers and dates are written as they are.
QString csvField(const QVariant& v, bool identifier)
{
    const QString text = csvText(v);
    const bool isText = v.typeId() == QMetaType::QString || identifier;
    if (isText && startsFormula(text)) {
        return quoted(u'\'' + text);
    }
    if (identifier || text.contains(u';') || text.contains(u'"') || text.contains(u'\n') ||
        text.contains(u'\r')) {
        return quoted(text);
    }
    return text;
}

QString csvLine(const QStringList& fields)
{
    QStringList out;
    for (const QString& f : fields) {
        out << csvField(f, false);
    }
    return out.join(u';') + QStringLiteral("\r\n");
}

QString csvRow(const DataTable& table, const QVector<QVariant>& row)
{
    QStringList out;
    for (int c = 0; c < row.size(); ++c) {
        out << csvField(row[c], table.identifiers.contains(c));
    }
    return out.join(u';') + QStringLiteral("\r\n");
}

// A sheet name Excel accepts: at most 31 characters, none of []:*?/\ .
QByteArray sheetName(const QString& name, int index)
{
    QString n = name;
    for (const QChar c : QStringLiteral("[]:*?/\\")) {
        n.replace(c, u'-');
    }
    // Trimming comes after the cut, since cutting can leave a space at the end; a name with
    // nothing left gets a numbered one.
    n = n.left(31).trimmed();
    if (n.isEmpty()) {
        n = QStringLiteral("Dados %1").arg(index + 1);
    }
    return n.toUtf8();
}

lxw_datetime lxwDate(const QDateTime& dt)
{
    // The seconds carry the milliseconds as a fraction: 12 s and 250 ms become 12.25.
    return lxw_datetime{dt.date().year(),   dt.date().month(),
                        dt.date().day(),    dt.time().hour(),
                        dt.time().minute(), dt.time().second() + dt.time().msec() / 1000.0};
}

// A spreadsheet counts days from 1900 on and ends with 9999: other dates would come out as
// negative or meaningless numbers.
bool spreadsheetDate(const QDate& date)
{
    return date.year() >= 1900 && date.year() <= 9999;
}

// A text as a cell holds it: a NUL (which would end the text there) shown, and a text longer
// than a cell holds cut with a mark that says so.
QByteArray cellText(QString text)
{
    text.replace(QChar(0), kNulMark);
    if (text.size() > kCellLimit) {
        qsizetype keep = kCellLimit - kCutMark.size();
        if (text.at(keep - 1).isHighSurrogate()) {
            --keep; // never half a character
        }
        text = text.left(keep) + kCutMark;
    }
    return text.toUtf8();
}

// One workbook being written; each call's result is checked, and the first failure is kept.
class Workbook
{
public:
    explicit Workbook(const QByteArray& file) : book_(workbook_new(file.constData()))
    {
        if (!book_) {
            failure_ = QStringLiteral("a pasta de trabalho não pôde ser criada");
            return;
        }
        heading_ = workbook_add_format(book_);
        date_ = workbook_add_format(book_);
        dateTime_ = workbook_add_format(book_);
        if (!heading_ || !date_ || !dateTime_) {
            failure_ = QStringLiteral(
                "os formatos de célula da pasta de trabalho não puderam ser criados");
            return;
        }
        format_set_bold(heading_);
        format_set_num_format(date_, "dd/mm/yyyy");
        format_set_num_format(dateTime_, "dd/mm/yyyy hh:mm:ss");
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;
    ~Workbook()
    {
        if (book_) {
            workbook_close(book_); // after a failure: frees it, the file is dropped
        }
    }

    bool ok() const { return failure_.isEmpty(); }
    const QString& failure() const { return failure_; }

    void addTable(const DataTable& table, int index)
    {
        QByteArray name = sheetName(table.name, index);
        // Sheet names are unique in a workbook.
        for (int n = 2; usedNames_.contains(name.toLower()); ++n) {
            name = sheetName(table.name.left(27) + QStringLiteral(" %1").arg(n), index);
        }
        usedNames_ << name.toLower();
        sheet_ = workbook_add_worksheet(book_, name.constData());
        if (!sheet_) {
            failure_ = QStringLiteral("a planilha %1 não pôde ser acrescentada")
                           .arg(QString::fromUtf8(name));
            return;
        }
        sheetName_ = QString::fromUtf8(name);
        for (int c = 0; c < table.captions.size() && ok(); ++c) {
            const lxw_col_t col = lxw_col_t(c);
            check(worksheet_write_string(sheet_, 0, col, cellText(table.captions[c]).constData(),
                                         heading_),
                  0, c);
            check(worksheet_set_column(sheet_, col, col,
                                       std::max(10.0, table.captions[c].size() + 2.0), nullptr),
                  0, c);
        }
        worksheet_freeze_panes(sheet_, 1, 0);
        for (int r = 0; r < table.rows.size() && ok(); ++r) {
            const QVector<QVariant>& row = table.rows[r];
            for (int c = 0; c < row.size() && ok(); ++c) {
                writeCell(r + 1, c, row[c], table.identifiers.contains(c));
            }
        }
    }

    // Writes the file; false (failure() says why) when anything went wrong on the way.
    bool close()
    {
        if (!ok()) {
            return false;
        }
        const lxw_error closed = workbook_close(std::exchange(book_, nullptr));
        if (closed != LXW_NO_ERROR) {
            failure_ = QString::fromUtf8(lxw_strerror(closed));
        }
        return ok();
    }

private:
    void writeCell(int r, int c, const QVariant& v, bool identifier)
    {
        const lxw_row_t row = lxw_row_t(r);
        const lxw_col_t col = lxw_col_t(c);
        if (v.isNull()) {
            return;
        }
        if (identifier) {
            check(worksheet_write_string(sheet_, row, col, cellText(v.toString()).constData(),
                                         nullptr),
                  r, c);
        } else if (isNumeric(v)) { // a number on the page is a number in the workbook
            check(worksheet_write_number(sheet_, row, col, v.toDouble(), nullptr), r, c);
        } else if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) {
            writeDate(row, col, v);
        } else {
            check(worksheet_write_string(sheet_, row, col, cellText(v.toString()).constData(),
                                         nullptr),
                  r, c);
        }
    }

    void writeDate(lxw_row_t row, lxw_col_t col, const QVariant& v)
    {
        const QDateTime dt = v.typeId() == QMetaType::QDate
                                 ? QDateTime(v.toDate(), QTime(0, 0), Qt::UTC)
                                 : v.toDateTime();
        const bool withTime = v.typeId() == QMetaType::QDateTime && hasTime(dt);
        if (!spreadsheetDate(dt.date())) {
            const QString text = dt.toString(withTime ? QStringLiteral("dd/MM/yyyy HH:mm:ss")
                                                      : QStringLiteral("dd/MM/yyyy"));
            check(worksheet_write_string(sheet_, row, col, text.toUtf8().constData(), nullptr),
                  int(row), int(col));
            return;
        }
        lxw_datetime d = lxwDate(dt);
        check(worksheet_write_datetime(sheet_, row, col, &d, withTime ? dateTime_ : date_),
              int(row), int(col));
    }

    void check(lxw_error result, int row, int column)
    {
        if (result != LXW_NO_ERROR && ok()) {
            failure_ = QStringLiteral("planilha %1, linha %2, coluna %3: %4")
                           .arg(sheetName_)
                           .arg(row + 1)
                           .arg(column + 1)
                           .arg(QString::fromUtf8(lxw_strerror(result)));
        }
    }

    lxw_workbook* book_;
    lxw_worksheet* sheet_ = nullptr;
    lxw_format* heading_ = nullptr;
    lxw_format* date_ = nullptr;
    lxw_format* dateTime_ = nullptr;
    QList<QByteArray> usedNames_;
    QString sheetName_;
    QString failure_;
};

// Writes the workbook to file; the text of the first failure, or an empty string.
QString writeWorkbook(const QString& file, const QList<DataTable>& tables)
{
    Workbook book(QFile::encodeName(file));
    for (int t = 0; t < tables.size() && book.ok(); ++t) {
        book.addTable(tables[t], t);
    }
    book.close();
    return book.failure();
}

} // namespace

QVariant dateCell(const QVariant& value)
{
    if (value.isNull() || value.typeId() == QMetaType::QDate) {
        return value;
    }
    const QDateTime dt = value.toDateTime();
    if (!dt.isValid()) {
        return value;
    }
    return dt.time() == QTime(0, 0) ? QVariant(dt.date()) : QVariant(dt);
}

QByteArray csvBytes(const QList<DataTable>& tables)
{
    QString text = QStringLiteral("\uFEFF");
    for (int t = 0; t < tables.size(); ++t) {
        const DataTable& table = tables[t];
        if (t > 0) {
            text += QStringLiteral("\r\n") + csvLine({table.name});
        }
        text += csvLine(table.captions);
        for (const QVector<QVariant>& row : table.rows) {
            text += csvRow(table, row);
        }
    }
    return text.toUtf8();
}

bool writeCsv(const QString& path, const QList<DataTable>& tables, QString* error)
{
    const QByteArray bytes = csvBytes(tables);
    OutputFile file(path);
    if (!file.open() || file.write(bytes) != bytes.size() || !file.commit()) {
        return fail(error,
                    QStringLiteral("Não foi possível gravar %1: %2").arg(path, file.errorString()));
    }
    return true;
}

bool writeXlsx(const QString& path, const QList<DataTable>& tables, QString* error)
{
    // libxlsxwriter writes to a name: the output file's temporary one, put in place only once
    // the workbook is complete and on the disk.
    OutputFile file(path);
    if (!file.open()) {
        return fail(error,
                    QStringLiteral("Não foi possível gravar %1: %2").arg(path, file.errorString()));
    }
    const QString written = file.handOver();
    QString failure = writeWorkbook(written, tables);
    if (failure.isEmpty()) {
        workbookComplete(written, &failure);
    }
    if (!failure.isEmpty()) {
        return fail(error, QStringLiteral("Não foi possível gravar %1: %2").arg(path, failure));
    }
    if (!file.commit()) {
        return fail(error,
                    QStringLiteral("Não foi possível gravar %1: %2").arg(path, file.errorString()));
    }
    return true;
}

} // namespace reportengine
