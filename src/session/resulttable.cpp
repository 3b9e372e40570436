/*
 * Turns a SqlStatement into a table in which each column has one FieldType. Fetching works in
 * passes: the rows are copied as the driver gives them, each column's type is settled from its
 * declaration or, failing that, from its values, and then the values are converted to that type.
 * Describing shares the naming and declaration steps but has no values to fall back on. Columns
 * and the name index are filled together, and the index holds upper-case keys.
 */
#include "session/resulttable.h"

#include "erpdb/embeddeddb.h"
#include "session/error.h"
#include "session/sqlstatement.h"
#include "session/sqltext.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

#include <cmath>

namespace session
{
namespace
{

// Picks the smallest type that holds that many decimal digits: 8 digits (99999999) fit an int and
// 18 fit a qlonglong. From 19 digits on a value could pass the 64-bit limit, so the column becomes
// a double and gives up exactness beyond about 15 digits.
FieldType integerType(int precision)
{
    if (precision <= 2) {
        return FieldType::Int8;
    }
    if (precision <= 4) {
        return FieldType::Int16;
    }
    if (precision <= 8) {
        return FieldType::Int32;
    }
    return precision <= 18 ? FieldType::Int64 : FieldType::Double;
}

// The bound lies just under 2^63 (about 9.22e18), so a double that passes can be cast to qlonglong
// without overflow. NaN and infinities fail the first test.
bool isIntegral(double d)
{
    return std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9.2e18;
}

bool isDbDateText(const QVariant& v)
{
    return v.typeId() == QMetaType::QString && erpdb::fromDbText(v.toString()).isValid();
}

// The declared types of the statement's columns, when the database can tell them.
QList<QString> declaredTypes(SqlStatement& statement, int columns)
{
    // An entry left empty means "not declared"; typeFromDeclaration then returns false and the
    // caller chooses the type another way.
    QList<QString> types(columns);
    const QSqlQuery& q = statement.query();
    if (q.driver() && q.driver()->dbmsType() == QSqlDriver::SQLite) {
        // The handle variant wraps a sqlite3_stmt*, hence the cast to a pointer to that pointer.
        // The statement stays the driver's: it is only read here and must not be finalized.
        const QVariant handle = q.result()->handle();
        auto* stmt =
            handle.isValid() ? *static_cast<sqlite3_stmt* const*>(handle.constData()) : nullptr;
        for (int i = 0; stmt && i < columns; ++i) {
            // SQLite gives a null pointer for a column that is an expression, such as COUNT(*),
            // and fromUtf8 turns that into an empty text.
            types[i] = QString::fromUtf8(sqlite3_column_decltype(stmt, i));
        }
        return types;
    }
    // Other drivers (QOCI) describe the column through the record.
    const QSqlRecord record = q.record();
    for (int i = 0; i < columns; ++i) {
        const QSqlField f = record.field(i);
        switch (f.metaType().id()) {
        case QMetaType::QDateTime:
        case QMetaType::QDate:
            types[i] = QStringLiteral("DATE");
            break;
        case QMetaType::QString:
            types[i] = QStringLiteral("VARCHAR2");
            break;
        case QMetaType::QByteArray:
            types[i] = QStringLiteral("BLOB");
            break;
        default:
            // The field's length is the count of digits and its precision the scale: 10 and 2 give
            // "NUMBER(10,2)", which typeFromDeclaration reads as a double. A negative scale is
            // written as 0, and without a length the entry stays empty.
            if (f.length() > 0) {
                types[i] =
                    QStringLiteral("NUMBER(%1,%2)").arg(f.length()).arg(qMax(0, f.precision()));
            }
        }
    }
    return types;
}

QString numberToText(const QVariant& v)
{
    if (v.typeId() == QMetaType::Double) {
        // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 reads "0.3", not
        // "0.30000000000000004".
        return QString::number(v.toDouble(), 'g', 15);
    }
    return v.toString();
}

QVariant convert(const QVariant& v, FieldType type, const QString& column)
{
    // Nulls skip the checks below but still carry the column's metatype, so a null and a value of
    // one column have the same type.
    if (v.isNull()) {
        return QVariant(valueMetaType(type));
    }
    bool ok = true;
    QVariant out;
    switch (type) {
    case FieldType::String:
        out = v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray())
                                                  : numberToText(v);
        break;
    case FieldType::Int8:
    case FieldType::Int16:
    case FieldType::Int32: {
        const double d = v.toDouble(&ok);
        // A fraction is refused, not rounded: 2.5 in a NUMBER(5) column ends in the error below.
        ok = ok && isIntegral(d);
        out = int(d);
        break;
    }
    case FieldType::Int64: {
        const double d = v.toDouble(&ok);
        ok = ok && isIntegral(d);
        // A 64-bit integer is taken directly, because a double has only 53 bits of mantissa:
        // 9007199254740993 would come back as 9007199254740992.
        out = v.typeId() == QMetaType::LongLong ? v.toLongLong() : qlonglong(d);
        break;
    }
    case FieldType::Double:
        out = v.toDouble(&ok);
        break;
    case FieldType::DateTime:
        if (v.typeId() == QMetaType::QDate) {
            // UTC serves as a zone without summer time, so midnight exists on every date and the
            // reading never shifts.
            out = QDateTime(v.toDate(), QTime(0, 0), Qt::UTC);
        } else if (v.typeId() == QMetaType::QDateTime) {
            // A driver's date-time in the local zone: its wall-clock reading, without the zone.
            const QDateTime dt = v.toDateTime();
            out = QDateTime(dt.date(), dt.time(), Qt::UTC);
        } else {
            QDateTime dt = erpdb::fromDbText(v.toString());
            if (!dt.isValid()) {
                // Text without a time, such as "2024-05-01", is accepted as the start of that day.
                // Text that fits neither form leaves dt invalid and is refused.
                dt = QDate::fromString(v.toString(), Qt::ISODate).startOfDay(Qt::UTC);
            }
            ok = dt.isValid();
            out = dt;
        }
        break;
    case FieldType::Bytes:
        out = v.toByteArray();
        break;
    }
    if (!ok) {
        throw Error(QStringLiteral("Coluna %1: o valor '%2' não é do tipo da coluna")
                        .arg(column, v.toString()));
    }
    return out;
}

} // namespace

QMetaType valueMetaType(FieldType type)
{
    switch (type) {
    case FieldType::Int8:
    case FieldType::Int16:
    case FieldType::Int32:
        return QMetaType::fromType<int>();
    case FieldType::Int64:
        return QMetaType::fromType<qlonglong>();
    case FieldType::Double:
        return QMetaType::fromType<double>();
    case FieldType::DateTime:
        return QMetaType::fromType<QDateTime>();
    case FieldType::Bytes:
        return QMetaType::fromType<QByteArray>();
    case FieldType::String:
        break;
    }
    return QMetaType::fromType<QString>();
}

// Leaves *type untouched when it returns false, so a caller must test the result before using it.
bool typeFromDeclaration(const QString& declared, FieldType* type)
{
    static const QRegularExpression number(
        QStringLiteral("^\\s*(NUMBER|NUMERIC|DECIMAL)\\s*\\(\\s*(\\d+)\\s*(?:,\\s*(-?\\d+)\\s*)?"
                       "\\)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QString d = declared.trimmed().toUpper();
    if (d.isEmpty()) {
        return false;
    }
    const QRegularExpressionMatch m = number.match(d);
    if (m.hasMatch()) {
        const int precision = m.captured(2).toInt();
        // NUMBER(4) has no scale and counts as 0, giving Int16; NUMBER(5,-2) is whole too and
        // gives Int32; NUMBER(10,2) gives Double whatever its precision.
        const int scale = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
        *type = scale > 0 ? FieldType::Double : integerType(precision);
        return true;
    }
    // Only the part before the first parenthesis is compared: "VARCHAR2(20)" becomes "VARCHAR2"
    // and "TIMESTAMP(6) WITH TIME ZONE" becomes "TIMESTAMP".
    const QString base = d.section(u'(', 0, 0).trimmed();
    if (base == u"DATE" || base.startsWith(u"TIMESTAMP") || base == u"DATETIME") {
        *type = FieldType::DateTime;
    } else if (base.contains(u"CHAR") || base == u"CLOB" || base == u"NCLOB" || base == u"TEXT" ||
               base == u"LONG") {
        *type = FieldType::String;
    } else if (base == u"BLOB" || base == u"RAW" || base == u"LONG RAW") {
        *type = FieldType::Bytes;
    } else if (base == u"FLOAT" || base == u"BINARY_DOUBLE" || base == u"BINARY_FLOAT" ||
               base == u"REAL" || base == u"DOUBLE" || base == u"DOUBLE PRECISION") {
        *type = FieldType::Double;
    } else if (base == u"INTEGER" || base == u"INT" || base == u"SMALLINT") {
        *type = FieldType::Int64;
    } else {
        return false; // plain NUMBER and anything unknown: decided by the values
    }
    return true;
}

FieldType typeFromValues(const QList<QVariant>& values)
{
    // Nulls have no say, so a column that is empty or all null ends as String. allDateText starts
    // true and is cleared by the first number or non-date text, which makes a mix of dates and
    // numbers a String.
    bool anyText = false, anyNumber = false, anyFraction = false, allDateText = true;
    for (const QVariant& v : values) {
        if (v.isNull()) {
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::QByteArray:
            return FieldType::Bytes;
        case QMetaType::QDateTime:
        case QMetaType::QDate:
            anyText = true; // a driver that already delivers dates
            break;
        case QMetaType::Double:
            anyNumber = true;
            // Doubles without a fraction count as whole: 1.0 and 2.0 give Int64, while 1 and 2.5
            // give Double.
            anyFraction = anyFraction || !isIntegral(v.toDouble());
            allDateText = false;
            break;
        case QMetaType::QString:
            anyText = true;
            allDateText = allDateText && isDbDateText(v);
            break;
        default:
            anyNumber = true;
            allDateText = false;
        }
    }
    if (anyText) {
        return allDateText ? FieldType::DateTime : FieldType::String;
    }
    if (anyNumber) {
        return anyFraction ? FieldType::Double : FieldType::Int64;
    }
    return FieldType::String;
}

ResultTable ResultTable::fetch(SqlStatement& statement)
{
    ResultTable table;
    QSqlQuery& q = statement.query();
    const QSqlRecord record = q.record();
    const int columns = record.count();
    const QList<QString> declared = declaredTypes(statement, columns);
    const QSet<QString> quoted = quotedIdentifiers(statement.executedSql());

    // The query is forward-only, so the rows can't be read a second time; they are kept raw until
    // the types are known.
    QList<QList<QVariant>> raw;
    while (statement.next()) {
        QList<QVariant> row(columns);
        for (int i = 0; i < columns; ++i) {
            row[i] = q.value(i);
        }
        raw.append(std::move(row));
    }
    q.finish();

    for (int i = 0; i < columns; ++i) {
        Column c;
        const QString name = record.fieldName(i);
        c.name = quoted.contains(name) ? name : name.toUpper();
        if (!typeFromDeclaration(declared.value(i), &c.type)) {
            QList<QVariant> values;
            values.reserve(raw.size());
            for (const auto& row : raw) {
                values.append(row.at(i));
            }
            c.type = typeFromValues(values);
        }
        table.columns_.append(c);
        // With duplicate column names the first one keeps the index entry; later ones can be
        // reached by position only.
        if (!table.index_.contains(c.name.toUpper())) {
            table.index_.insert(c.name.toUpper(), i);
        }
    }
    for (auto& row : raw) {
        for (int i = 0; i < columns; ++i) {
            // Converts in place. A value that does not fit throws, and the half-converted table is
            // dropped with it.
            row[i] = convert(row.at(i), table.columns_.at(i).type, table.columns_.at(i).name);
        }
    }
    table.rows_ = std::move(raw);
    return table;
}

ResultTable ResultTable::describe(SqlStatement& statement)
{
    ResultTable table;
    const QSqlQuery& q = statement.query();
    sqlite3_stmt* stmt = nullptr;
    if (q.driver() && q.driver()->dbmsType() == QSqlDriver::SQLite) {
        const QVariant handle = q.result()->handle();
        stmt = handle.isValid() ? *static_cast<sqlite3_stmt* const*>(handle.constData()) : nullptr;
    }
    QStringList names;
    // SQLite knows the column names as soon as the statement is prepared, so nothing is run on
    // this path.
    if (stmt) {
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            // Named as the driver names the fetched columns: no quotes, no table prefix.
            QString name = QString::fromUtf8(sqlite3_column_name(stmt, i)).remove(u'"');
            // A name E.Nome is cut to Nome. Without a dot lastIndexOf gives -1, so mid(0) keeps
            // the whole name.
            names.append(name.mid(name.lastIndexOf(u'.') + 1));
        }
    } else {
        // This must come before declaredTypes, which reads the same query's record.
        statement.exec();
        const QSqlRecord record = statement.query().record();
        for (int i = 0; i < record.count(); ++i) {
            names.append(record.fieldName(i));
        }
    }
    const QList<QString> declared = declaredTypes(statement, int(names.size()));
    const QSet<QString> quoted = quotedIdentifiers(statement.executedSql());
    for (int i = 0; i < names.size(); ++i) {
        Column c;
        c.name = quoted.contains(names.at(i)) ? names.at(i) : names.at(i).toUpper();
        if (!typeFromDeclaration(declared.value(i), &c.type)) {
            // A plain NUMBER or an expression is String here, though fetch may find a number type
            // from the values.
            c.type = FieldType::String;
        }
        table.columns_.append(c);
        if (!table.index_.contains(c.name.toUpper())) {
            table.index_.insert(c.name.toUpper(), i);
        }
    }
    return table;
}

int ResultTable::columnIndex(const QString& name) const
{
    return index_.value(name.toUpper(), -1);
}

// Needs a valid position: the -1 of columnIndex must be ruled out first.
QVariant ResultTable::nullValue(int column) const
{
    return QVariant(valueMetaType(columns_.at(column).type));
}

} // namespace session
