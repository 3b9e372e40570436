#include "reportengine/datatable.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <sys/stat.h>

#include <xlsxwriter.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace reportengine
{

namespace
{

bool fail(QString* error, const QString& text)
{
    if (error) {
        *error = text;
    }
    return false;
}

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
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
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        // No group separators: a spreadsheet reads "1.234,5" as text in some locales.
        return QString::number(v.toDouble(), 'g', 15).replace(u'.', u',');
    }
    return v.toString();
}

QString csvField(const QString& text)
{
    if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\n') &&
        !text.contains(u'\r')) {
        return text;
    }
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString csvLine(const QStringList& fields)
{
    QStringList out;
    for (const QString& f : fields) {
        out << csvField(f);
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
    n = n.left(31).trimmed();
    if (n.isEmpty()) {
        n = QStringLiteral("Dados %1").arg(index + 1);
    }
    return n.toUtf8();
}

lxw_datetime lxwDate(const QDateTime& dt)
{
    return lxw_datetime{dt.date().year(),   dt.date().month(),
                        dt.date().day(),    dt.time().hour(),
                        dt.time().minute(), dt.time().second() + dt.time().msec() / 1000.0};
}

// Writes the workbook to file; the text of the first failure, or an empty string.
QString writeWorkbook(const QByteArray& file, const QList<DataTable>& tables)
{
    lxw_workbook* book = workbook_new(file.constData());
    if (!book) {
        return QStringLiteral("a pasta de trabalho não pôde ser criada");
    }
    lxw_format* heading = workbook_add_format(book);
    format_set_bold(heading);
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "dd/mm/yyyy");
    lxw_format* dateTime = workbook_add_format(book);
    format_set_num_format(dateTime, "dd/mm/yyyy hh:mm:ss");
    QList<QByteArray> usedNames;
    for (int t = 0; t < tables.size(); ++t) {
        const DataTable& table = tables[t];
        QByteArray name = sheetName(table.name, t);
        // Sheet names are unique in a workbook.
        for (int n = 2; usedNames.contains(name.toLower()); ++n) {
            name = sheetName(table.name.left(27) + QStringLiteral(" %1").arg(n), t);
        }
        usedNames << name.toLower();
        lxw_worksheet* sheet = workbook_add_worksheet(book, name.constData());
        if (!sheet) {
            workbook_close(book);
            return QStringLiteral("a planilha %1 não pôde ser acrescentada")
                .arg(QString::fromUtf8(name));
        }
        for (int c = 0; c < table.captions.size(); ++c) {
            worksheet_write_string(sheet, 0, lxw_col_t(c), table.captions[c].toUtf8().constData(),
                                   heading);
            worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c),
                                 std::max(10.0, table.captions[c].size() + 2.0), nullptr);
        }
        worksheet_freeze_panes(sheet, 1, 0);
        for (int r = 0; r < table.rows.size(); ++r) {
            const lxw_row_t row = lxw_row_t(r + 1);
            for (int c = 0; c < table.rows[r].size(); ++c) {
                const QVariant& v = table.rows[r][c];
                const lxw_col_t col = lxw_col_t(c);
                if (v.isNull()) {
                    continue;
                }
                if (isNumber(v)) {
                    worksheet_write_number(sheet, row, col, v.toDouble(), nullptr);
                } else if (v.typeId() == QMetaType::QDate) {
                    lxw_datetime d = lxwDate(QDateTime(v.toDate(), QTime(0, 0)));
                    worksheet_write_datetime(sheet, row, col, &d, date);
                } else if (v.typeId() == QMetaType::QDateTime) {
                    const QDateTime dt = v.toDateTime();
                    lxw_datetime d = lxwDate(dt);
                    worksheet_write_datetime(sheet, row, col, &d, hasTime(dt) ? dateTime : date);
                } else {
                    worksheet_write_string(sheet, row, col, v.toString().toUtf8().constData(),
                                           nullptr);
                }
            }
        }
    }
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR) {
        return QString::fromUtf8(lxw_strerror(closed));
    }
    return QString();
}

} // namespace

QVariant dateCell(const QVariant& value)
{
    if (value.isNull()) {
        return value;
    }
    const QDateTime dt = value.toDateTime();
    if (!dt.isValid()) {
        return value;
    }
    return dt.time() == QTime(0, 0) ? QVariant(dt.date()) : QVariant(dt);
}

bool writeCsv(const QString& path, const QList<DataTable>& tables, QString* error)
{
    QString text = QStringLiteral("\uFEFF");
    for (int t = 0; t < tables.size(); ++t) {
        const DataTable& table = tables[t];
        if (t > 0) {
            text += QStringLiteral("\r\n") + csvLine({table.name});
        }
        text += csvLine(table.captions);
        for (const QVector<QVariant>& row : table.rows) {
            QStringList fields;
            for (const QVariant& v : row) {
                fields << csvText(v);
            }
            text += csvLine(fields);
        }
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        return fail(error,
                    QStringLiteral("Não foi possível gravar %1: %2").arg(path, file.errorString()));
    }
    return true;
}

bool writeXlsx(const QString& path, const QList<DataTable>& tables, QString* error)
{
    // The library writes to a name: a temporary one in the target's folder, renamed over the
    // target at the end, so a failure never leaves half a workbook in its place.
    const QFileInfo target(path);
    QTemporaryFile aside(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                         QStringLiteral(".XXXXXX"));
    if (!aside.open()) {
        return fail(
            error, QStringLiteral("Não foi possível gravar %1: %2").arg(path, aside.errorString()));
    }
    aside.close();
    const QByteArray asideName = QFile::encodeName(aside.fileName());
    const QString failure = writeWorkbook(asideName, tables);
    if (!failure.isEmpty()) {
        return fail(error, QStringLiteral("Não foi possível gravar %1: %2").arg(path, failure));
    }
    // The temporary file is private to its owner; the workbook gets the permissions any new
    // file of the user gets, as the CSV does.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(asideName.constData(), 0666 & ~mask);
    if (std::rename(asideName.constData(), QFile::encodeName(path).constData()) != 0) {
        return fail(error, QStringLiteral("Não foi possível gravar %1: %2")
                               .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    }
    aside.setAutoRemove(false);
    return true;
}

} // namespace reportengine
