/*
 * Gives a SQLite connection Oracle's functions, such as NVL, TO_CHAR and TO_DATE, with implicit
 * conversions between numbers, dates and text. registerOracleBuiltins binds the callbacks to one
 * SessionState, which they read back through state() for the number and date settings, the user
 * and the statement's time. Dates travel as 19-character texts, so a callback recognises one by
 * its form before it calls oracleFormatDate; numbers pass through oracleNumberText,
 * oracleFormatNumber or parseOracleNumber. Failed conversions are reported to SQLite as errors
 * with ORA- texts.
 */
#include "oraclebuiltins.h"

#include "embeddeddb.h"
#include "sqlitevalue_p.h"

#include <QCryptographicHash>
#include <QStringList>

#include <cmath>
#include <sqlite3.h>

namespace erpdb
{

QString oracleNumberText(qint64 value)
{
    return QString::number(value);
}

QString oracleNumberText(double value, const NlsSettings& nls)
{
    if (std::isnan(value) || std::isinf(value)) {
        return value < 0 ? QStringLiteral("-~") : QStringLiteral("~");
    }
    // Whole values below 1e15 in size fit qint64 exactly, and the conversion also turns a negative
    // zero into 0.
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        return QString::number(qint64(value));
    }
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 gives 0.3 here. A result in exponent
    // form is written again in plain digits, so 1.5e20 gets 15 decimals, of which the loop below
    // strips the zeros and then the bare point.
    QString s = QString::number(value, 'g', 15);
    if (s.contains(u'e')) {
        s = QString::number(value, 'f', 15);
    }
    if (s.contains(u'.')) {
        while (s.endsWith(u'0')) {
            s.chop(1);
        }
        if (s.endsWith(u'.')) {
            s.chop(1);
        }
    }
    // Oracle writes no zero before the decimal point: 0.5 becomes .5 and -0.5 becomes -.5. The
    // test looks for a point, so it has to run before the session's decimal character replaces it.
    if (s.startsWith(QLatin1String("0."))) {
        s.remove(0, 1);
    } else if (s.startsWith(QLatin1String("-0."))) {
        s.remove(1, 1);
    }
    return s.replace(u'.', nls.decimal);
}

// Splits the format at its decimal mark, rounds the value to the number of fraction positions,
// then fills the integer part from right to left and the fraction from left to right. With
// FM9G999D00, 1234.5 is rounded to 1234.50 and becomes 1, the group character, 234, the decimal
// character and 50.
QString oracleFormatNumber(double value, const QString& format, const NlsSettings& nls)
{
    const bool fm = format.startsWith(QLatin1String("FM"), Qt::CaseInsensitive);
    const QString body = fm ? format.mid(2) : format;
    int dpos = -1;
    for (int k = 0; k < body.size(); ++k) {
        if (body[k] == u'D' || body[k] == u'd' || body[k] == u'.') {
            dpos = k;
            break;
        }
    }
    const QString intFmt = dpos < 0 ? body : body.left(dpos);
    const QString fracFmt = dpos < 0 ? QString() : body.mid(dpos + 1);
    auto isDigitPos = [](QChar c) { return c == u'0' || c == u'9'; };
    const int fracDigits = int(std::count_if(fracFmt.begin(), fracFmt.end(), isDigitPos));
    const int intPositions = int(std::count_if(intFmt.begin(), intFmt.end(), isDigitPos));

    const QString fixed = QString::number(std::fabs(value), 'f', fracDigits);
    QString intDigits = fixed.section(u'.', 0, 0);
    const QString fracStr = fixed.section(u'.', 1, 1);
    // A lone zero before the point counts as no digit, so 0.5 fits a format without integer
    // positions, and the fill loop decides whether a 0 or a blank appears.
    if (intDigits == QLatin1String("0")) {
        intDigits.clear();
    }
    // Too many integer digits give a row of # instead of a wrong number: 1234 in 999 becomes ####,
    // one wider than the format to cover the sign.
    if (intDigits.size() > intPositions) {
        return QString(body.size() + 1, u'#');
    }
    // A value that rounds to zero loses its minus: -0.001 with two decimals is fixed as 0.00,
    // which holds nothing but zeros and the point.
    const bool negative = value < 0 && (fixed.count(u'0') + fixed.count(u'.')) != fixed.size();

    // From the first 0 of the format onwards, positions without a digit are filled with zeros,
    // those before it with blanks: 7 becomes 0007 in 0999, but only three blanks and a 7 in 9999.
    const int firstZero = int(intFmt.indexOf(u'0'));
    QString intPart;
    int left = int(intDigits.size());
    for (int k = int(intFmt.size()) - 1; k >= 0; --k) {
        const QChar c = intFmt[k];
        const bool forced = firstZero >= 0 && k >= firstZero;
        if (isDigitPos(c)) {
            intPart.prepend(left > 0 ? intDigits[--left] : (forced ? u'0' : u' '));
        } else if (c == u'G' || c == u'g' || c == u',') {
            // A group mark shows only when a digit or a forced zero stands to its left; otherwise
            // a blank keeps the width, so 12 in 9G999 is three blanks and 12.
            const bool digitsLeft = left > 0 || (firstZero >= 0 && k > firstZero);
            intPart.prepend(digitsLeft ? (c == u',' ? u',' : nls.group) : u' ');
        } else {
            intPart.prepend(c);
        }
    }
    // Zero in a format of nines alone would come out blank, so its last position shows 0.
    if (intDigits.isEmpty() && firstZero < 0 && fracDigits == 0 && !intPart.isEmpty()) {
        intPart[intPart.size() - 1] = u'0';
    }

    QString fracPart;
    int f = 0;
    for (const QChar c : fracFmt) {
        fracPart += isDigitPos(c) ? fracStr[f++] : c;
    }
    // FM drops trailing fraction zeros, but only those under a 9; a 0 in the format keeps its
    // digit. So 1.5 gives 1.5 under FM9.99 and 1.50 under FM9.00.
    if (fm) {
        for (int k = int(fracFmt.size()) - 1; k >= 0 && fracFmt[k] == u'9'; --k) {
            if (fracPart.endsWith(u'0')) {
                fracPart.chop(1);
            } else {
                break;
            }
        }
    }
    const QString decimal = dpos < 0 ? QString() : QString(body[dpos] == u'.' ? u'.' : nls.decimal);
    // The sign belongs directly before the first digit, so the leading blanks are counted and put
    // in front of it: -12 in 9999 is two blanks and then -12. Without FM a blank holds the place
    // of the minus.
    int blanks = 0;
    while (blanks < intPart.size() && intPart[blanks] == u' ') {
        ++blanks;
    }
    const QString sign = negative ? QStringLiteral("-") : (fm ? QString() : QStringLiteral(" "));
    const QString lead = fm ? QString() : intPart.left(blanks);
    return lead + sign + intPart.mid(blanks) + decimal + fracPart;
}

namespace
{

// Date format elements, longest first so that HH24 wins over HH and MM over M.
const char* const dateElements[] = {"YYYY", "RRRR", "HH24", "HH12", "MON", "YY",
                                    "RR",   "MM",   "DD",   "HH",   "MI",  "SS"};
const char* const monthNames[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                  "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Returns the element in the table's upper-case spelling, so callers can compare exactly whatever
// the case of the format, or an empty text when a literal character stands at pos.
QString matchElement(const QString& format, int pos)
{
    for (const char* e : dateElements) {
        if (format.mid(pos, int(strlen(e))).compare(QLatin1String(e), Qt::CaseInsensitive) == 0) {
            return QLatin1String(e);
        }
    }
    return {};
}

// SQLite has no date type, so form is the only sign of a date: any text of 19 characters that
// fromDbText accepts is treated as one.
bool isDbDateText(const QString& s)
{
    return s.size() == 19 && fromDbText(s).isValid();
}

} // namespace

// The value must hold a valid date, since its month indexes monthNames; the callers here test
// isDbDateText first.
QString oracleFormatDate(const QDateTime& value, const QString& format)
{
    QString out;
    const QDate d = value.date();
    const QTime t = value.time();
    int pos = format.startsWith(QLatin1String("FM"), Qt::CaseInsensitive) ? 2 : 0;
    while (pos < format.size()) {
        // Text in double quotes is copied without being read as elements; when the closing quote
        // is missing, the rest of the format is literal.
        if (format[pos] == u'"') {
            const int end = int(format.indexOf(u'"', pos + 1));
            out += format.mid(pos + 1, end < 0 ? -1 : end - pos - 1);
            pos = end < 0 ? int(format.size()) : end + 1;
            continue;
        }
        const QString e = matchElement(format, pos);
        if (e.isEmpty()) {
            out += format[pos++];
            continue;
        }
        pos += int(e.size());
        auto two = [](int n) { return QString::number(n).rightJustified(2, u'0'); };
        if (e == QLatin1String("YYYY") || e == QLatin1String("RRRR")) {
            out += QString::number(d.year()).rightJustified(4, u'0');
        } else if (e == QLatin1String("YY") || e == QLatin1String("RR")) {
            out += two(d.year() % 100);
        } else if (e == QLatin1String("MON")) {
            out += QLatin1String(monthNames[d.month() - 1]);
        } else if (e == QLatin1String("MM")) {
            out += two(d.month());
        } else if (e == QLatin1String("DD")) {
            out += two(d.day());
        } else if (e == QLatin1String("HH24")) {
            out += two(t.hour());
        } else if (e == QLatin1String("HH") || e == QLatin1String("HH12")) {
            // On the 12-hour clock hours 0 and 12 both read 12, and 13 reads 01.
            out += two(t.hour() % 12 == 0 ? 12 : t.hour() % 12);
        } else if (e == QLatin1String("MI")) {
            out += two(t.minute());
        } else if (e == QLatin1String("SS")) {
            out += two(t.second());
        }
    }
    return out;
}

// Walks format and text side by side, with pos in the one and at in the other, and throws a
// DatabaseError on the first mismatch. Parts the format leaves out keep their starting values, so
// YYYY-MM gives the first of the month at midnight.
QDateTime oracleParseDate(const QString& text, const QString& format)
{
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int pos = format.startsWith(QLatin1String("FM"), Qt::CaseInsensitive) ? 2 : 0;
    int at = 0;
    auto fail = [&]() -> QDateTime {
        throw DatabaseError::oracle(
            1858, QStringLiteral("ORA-01858: a non-numeric character was found where a numeric was "
                                 "expected (\"%1\" for format \"%2\")")
                      .arg(text, format));
    };
    // Takes as many digits as are there up to the limit: DD reads both 5 and 05, and YYYYMMDD
    // still splits 20240305 into its parts. At least one digit is required.
    auto number = [&](int maxDigits) {
        int start = at;
        while (at < text.size() && at - start < maxDigits && text[at].isDigit()) {
            ++at;
        }
        if (at == start) {
            fail();
        }
        return text.mid(start, at - start).toInt();
    };
    while (pos < format.size()) {
        const QString e = matchElement(format, pos);
        if (e.isEmpty()) {
            // Any punctuation or blank in the text matches any other in the format, so 2024/03/05
            // fits YYYY-MM-DD; a letter or digit must match exactly.
            if (at >= text.size() ||
                (text[at] != format[pos] &&
                 !(!text[at].isLetterOrNumber() && !format[pos].isLetterOrNumber()))) {
                fail();
            }
            ++at;
            ++pos;
            continue;
        }
        pos += int(e.size());
        if (e == QLatin1String("YYYY") || e == QLatin1String("RRRR")) {
            year = number(4);
        } else if (e == QLatin1String("YY") || e == QLatin1String("RR")) {
            year = 2000 + number(2);
        } else if (e == QLatin1String("MON")) {
            const QString m = text.mid(at, 3).toUpper();
            // Zero marks a name not found; a text that ends too early yields a short piece and
            // fails the same way.
            month = 0;
            for (int k = 0; k < 12; ++k) {
                if (m == QLatin1String(monthNames[k])) {
                    month = k + 1;
                }
            }
            if (!month) {
                fail();
            }
            at += 3;
        } else if (e == QLatin1String("MM")) {
            month = number(2);
        } else if (e == QLatin1String("DD")) {
            day = number(2);
        } else if (e.startsWith(QLatin1String("HH"))) {
            hour = number(2);
        } else if (e == QLatin1String("MI")) {
            minute = number(2);
        } else if (e == QLatin1String("SS")) {
            second = number(2);
        }
    }
    // A wall-clock reading: valid whatever the workstation's zone skips.
    const QDateTime result(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
    // Text left over after the format ends is refused here, as are impossible dates such as 30
    // February.
    if (at != text.size() || !result.isValid()) {
        throw DatabaseError::oracle(
            1839, QStringLiteral("ORA-01839: date not valid (\"%1\" for format \"%2\")")
                      .arg(text, format));
    }
    return result;
}

namespace
{

// The pointer is the one add() handed to SQLite, so the SessionState must outlive the functions
// registered with it.
SessionState* state(sqlite3_context* ctx)
{
    return static_cast<SessionState*>(sqlite3_user_data(ctx));
}

// Text of a value as Oracle converts it implicitly.
QString implicitText(sqlite3_value* v, const NlsSettings& nls)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return oracleNumberText(qint64(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return oracleNumberText(sqlite3_value_double(v), nls);
    case SQLITE_TEXT: {
        const QString s = argText(v);
        // A stored date appears in the session's date format, not in its stored form.
        return isDbDateText(s) ? oracleFormatDate(fromDbText(s), nls.dateFormat) : s;
    }
    default:
        // NULL and blobs give an empty text, which is why fnConcat simply skips over a NULL
        // operand.
        return {};
    }
}

// Reads a number written with the session's decimal character: with a comma, 12,5 is read as 12.5.
// Group marks are not removed, so 1.234,5 fails. out is written even on failure, so callers must
// test the result first.
bool parseOracleNumber(const QString& text, const NlsSettings& nls, double* out)
{
    QString t = text.trimmed();
    if (nls.decimal != u'.') {
        t.replace(nls.decimal, u'.');
    }
    bool ok = false;
    *out = t.toDouble(&ok);
    return ok && !t.isEmpty();
}

// Whole results go back as integers, so that 5 does not show as 5.0. The bound of 9e15 lies below
// 2 to the power of 53, where a double still holds each whole number exactly.
void resultNumber(sqlite3_context* ctx, double v)
{
    if (v == std::trunc(v) && std::fabs(v) < 9e15) {
        sqlite3_result_int64(ctx, sqlite3_int64(v));
    } else {
        sqlite3_result_double(ctx, v);
    }
}

void fnConcat(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    QString out;
    for (int k = 0; k < argc; ++k) {
        out += implicitText(argv[k], state(ctx)->nls);
    }
    resultText(ctx, out);
}

// The optional third argument fixes the type of the replacement: T turns a number into text, N
// turns text into a number, so NVL(x, '12', 'N') gives the number 12 for a NULL x. The first
// argument, when not NULL, passes unchanged.
void fnNvl(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (!argIsNull(argv[0])) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    const QString hint = argc > 2 ? argText(argv[2]) : QString();
    sqlite3_value* b = argv[1];
    if (argIsNull(b) || hint.isEmpty()) {
        sqlite3_result_value(ctx, b);
        return;
    }
    const int type = sqlite3_value_type(b);
    if (hint == QLatin1String("T") && type != SQLITE_TEXT) {
        resultText(ctx, implicitText(b, state(ctx)->nls));
    } else if (hint == QLatin1String("N") && type == SQLITE_TEXT) {
        double v = 0;
        if (!parseOracleNumber(argText(b), state(ctx)->nls, &v)) {
            resultError(ctx, QStringLiteral("ORA-01722: invalid number"));
            return;
        }
        resultNumber(ctx, v);
    } else {
        sqlite3_result_value(ctx, b);
    }
}

void fnSubstr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argIsNull(argv[0]) || argIsNull(argv[1]) || (argc > 2 && argIsNull(argv[2]))) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = implicitText(argv[0], state(ctx)->nls);
    qint64 pos = sqlite3_value_int64(argv[1]);
    if (pos == 0) {
        pos = 1; // Oracle reads position 0 as 1
    } else if (pos < 0) {
        // A negative position counts from the end: for ABCDE, -2 becomes 5 - 2 + 1 = 4 and yields
        // DE. One that reaches before the start gives NULL.
        pos = s.size() + pos + 1;
        if (pos < 1) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    // A length beyond the text takes the rest; converting it unchecked would overflow.
    const double wanted = argc > 2 ? std::floor(sqlite3_value_double(argv[2])) : double(s.size());
    const qint64 len = wanted >= double(s.size()) ? s.size() : wanted >= 1 ? qint64(wanted) : 0;
    // Fractional lengths were rounded down, so 2.7 takes two characters, while 0.5 becomes 0 and
    // gives NULL, as does a start beyond the end.
    if (len < 1 || pos > s.size()) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, s.mid(pos - 1, len));
}

void fnToChar(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    sqlite3_value* v = argv[0];
    const NlsSettings& nls = state(ctx)->nls;
    if (argIsNull(v)) {
        sqlite3_result_null(ctx);
        return;
    }
    const int type = sqlite3_value_type(v);
    const QString format = argc > 1 ? argText(argv[1]) : QString();
    // The order of the tests matters: a date text is formatted as a date first, and only other
    // text given with a format is read as a number.
    if (type == SQLITE_TEXT) {
        const QString s = argText(v);
        if (isDbDateText(s)) {
            resultText(ctx,
                       oracleFormatDate(fromDbText(s), format.isEmpty() ? nls.dateFormat : format));
            return;
        }
        if (format.isEmpty()) {
            resultText(ctx, s); // a text passes unchanged
            return;
        }
        double d = 0;
        if (!parseOracleNumber(s, nls, &d)) {
            resultError(ctx, QStringLiteral("ORA-01722: invalid number"));
            return;
        }
        resultText(ctx, oracleFormatNumber(d, format, nls));
        return;
    }
    if (format.isEmpty()) {
        resultText(ctx, implicitText(v, nls));
        return;
    }
    resultText(ctx, oracleFormatNumber(sqlite3_value_double(v), format, nls));
}

void fnToDate(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argIsNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString text = argText(argv[0]);
    // A value already in stored form passes unchanged, whatever format was given, so TO_DATE
    // around a date does no harm.
    if (isDbDateText(text)) {
        resultText(ctx, text);
        return;
    }
    const QString format = argc > 1 ? argText(argv[1]) : state(ctx)->nls.dateFormat;
    // SQLite calls this from C code, through which an exception must not pass, so the parse error
    // becomes an SQL error here.
    try {
        resultText(ctx, toDbText(oracleParseDate(text, format)));
    } catch (const DatabaseError& e) {
        resultError(ctx, QString::fromUtf8(e.what()));
    }
}

void fnToNumber(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (argIsNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    double v = 0;
    if (!parseOracleNumber(argText(argv[0]), state(ctx)->nls, &v)) {
        resultError(ctx, QStringLiteral("ORA-01722: invalid number"));
        return;
    }
    resultNumber(ctx, v);
}

void fnTrim(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (argIsNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    QString s = implicitText(argv[0], state(ctx)->nls);
    // Only spaces are cut, not tabs or line breaks, which QString::trimmed would remove too. The
    // bounds stop at each other, so a text of blanks alone ends up empty.
    int b = 0, e = int(s.size());
    while (b < e && s[b] == u' ') {
        ++b;
    }
    while (e > b && s[e - 1] == u' ') {
        --e;
    }
    resultText(ctx, s.mid(b, e - b));
}

// A template, so that each direction is a plain function of type Fn that add() can register.
template <bool Upper> void fnCase(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (argIsNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = implicitText(argv[0], state(ctx)->nls);
    resultText(ctx, Upper ? s.toUpper() : s.toLower());
}

void fnReplace(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argIsNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    QString s = implicitText(argv[0], state(ctx)->nls);
    const QString from = implicitText(argv[1], state(ctx)->nls);
    const QString to = argc > 2 ? implicitText(argv[2], state(ctx)->nls) : QString();
    // QString::replace would insert the new text around each character if the search text were
    // empty, so a NULL or empty one leaves the value as it is. A missing or NULL replacement
    // deletes the matches.
    if (!from.isEmpty()) {
        s.replace(from, to);
    }
    resultText(ctx, s);
}

void wmConcatStep(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // SQLite zeroes this memory on a group's first row and later frees it without running
    // destructors. It therefore holds only a pointer: null means no list yet, and wmConcatFinal
    // deletes the list.
    auto** list = static_cast<QStringList**>(sqlite3_aggregate_context(ctx, sizeof(QStringList*)));
    if (!list) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    if (!*list) {
        *list = new QStringList;
    }
    if (!argIsNull(argv[0])) {
        (*list)->append(implicitText(argv[0], state(ctx)->nls));
    }
}

void wmConcatFinal(sqlite3_context* ctx)
{
    // Size 0 asks for the existing memory without allocating, so a group without rows yields a
    // null pointer and the result NULL.
    auto** list = static_cast<QStringList**>(sqlite3_aggregate_context(ctx, 0));
    if (!list || !*list) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, (*list)->join(u','));
    delete *list;
    *list = nullptr;
}

void fnSysdate(sqlite3_context* ctx, int, sqlite3_value**)
{
    // Calls that see the same statementTime return the same time; the clock is read only while
    // none is set.
    const QDateTime& t = state(ctx)->statementTime;
    resultText(ctx, toDbText(t.isValid() ? t : serverNow()));
}

void fnUser(sqlite3_context* ctx, int, sqlite3_value**)
{
    resultText(ctx, state(ctx)->user);
}

// The stored hashes depend on this exact form: salt first, UTF-8 bytes, SHA-256 as lower-case hex.
// Changing it would make the existing role passwords fail.
QString passwordHash(const QString& salt, const QString& password)
{
    return QString::fromLatin1(
        QCryptographicHash::hash((salt + password).toUtf8(), QCryptographicHash::Sha256).toHex());
}

void fnSetRole(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    SessionState* s = state(ctx);
    const QString role = argText(argv[0]);
    const QString password = argText(argv[1]);
    sqlite3_stmt* stmt = nullptr;
    // The counter is raised for the prepare alone and lowered before rc is examined, so a failed
    // prepare leaves it balanced too.
    ++s->internal;
    const int rc = sqlite3_prepare_v2(
        s->db, "SELECT SALT, PASSWORD_HASH FROM SYS.ROLES WHERE ROLE = ?1", -1, &stmt, nullptr);
    --s->internal;
    bool ok = false;
    if (rc == SQLITE_OK) {
        const QByteArray r = role.toUtf8();
        sqlite3_bind_text(stmt, 1, r.constData(), int(r.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            ok = passwordHash(argText(sqlite3_column_value(stmt, 0)), password) ==
                 argText(sqlite3_column_value(stmt, 1));
        }
    }
    sqlite3_finalize(stmt);
    // An unknown role, a wrong password and a failed query all end in this same error, and the
    // session keeps its earlier role.
    if (!ok) {
        resultError(ctx, QStringLiteral("ORA-01979: missing or invalid password for role"));
        return;
    }
    s->role = role;
    sqlite3_result_int(ctx, 1);
}

using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);

void add(sqlite3* db, SessionState* st, const char* name, int argc, Fn fn, bool deterministic)
{
    // The flag lets SQLite reuse a result for equal arguments, so it must stay off for a call with
    // a side effect such as ORA_SET_ROLE.
    const int flags = SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0);
    sqlite3_create_function_v2(db, name, argc, flags, st, fn, nullptr, nullptr, nullptr);
}

} // namespace

// Gives code outside this namespace the same hash that fnSetRole compares with.
QString hashPassword(const QString& salt, const QString& password)
{
    return passwordHash(salt, password);
}

// Functions are registered per argument count, and -1 accepts any count. SUBSTR, UPPER, LOWER,
// REPLACE and one-argument TRIM take the place of SQLite's own on this connection; TRIM with two
// arguments remains SQLite's.
void registerOracleBuiltins(sqlite3* db, SessionState* st)
{
    add(db, st, "ORA_CONCAT", -1, fnConcat, false);
    add(db, st, "NVL", 2, fnNvl, true);
    add(db, st, "NVL", 3, fnNvl, true);
    add(db, st, "SUBSTR", 2, fnSubstr, true);
    add(db, st, "SUBSTR", 3, fnSubstr, true);
    add(db, st, "TO_CHAR", 1, fnToChar, false);
    add(db, st, "TO_CHAR", 2, fnToChar, false);
    add(db, st, "TO_DATE", 1, fnToDate, false);
    add(db, st, "TO_DATE", 2, fnToDate, false);
    add(db, st, "TO_NUMBER", 1, fnToNumber, false);
    add(db, st, "TRIM", 1, fnTrim, true);
    add(db, st, "UPPER", 1, fnCase<true>, true);
    add(db, st, "LOWER", 1, fnCase<false>, true);
    add(db, st, "REPLACE", 2, fnReplace, true);
    add(db, st, "REPLACE", 3, fnReplace, true);
    add(db, st, "ORA_SYSDATE", 0, fnSysdate, false);
    add(db, st, "ORA_USER", 0, fnUser, false);
    add(db, st, "ORA_SET_ROLE", 2, fnSetRole, false);
    // An aggregate has no scalar function but a step and a final callback, which add() does not
    // cover.
    sqlite3_create_function_v2(db, "WM_CONCAT", 1, SQLITE_UTF8, st, nullptr, wmConcatStep,
                               wmConcatFinal, nullptr);
}

} // namespace erpdb
