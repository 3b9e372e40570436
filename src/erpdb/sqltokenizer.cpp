/*
 * Cuts a statement into tokens in one pass from left to right, without copying text. Whitespace
 * and comments are not tokens: they pile up between leadingStart and the current position and
 * become the leading part of the next token, or trailing at the end. Leading, text and trailing
 * put together therefore give back the input exactly. The first character of a token chooses its
 * kind, and each branch only moves j to the token's end.
 */
#include "sqltokenizer.h"

#include "embeddeddb.h"

#include <algorithm>
#include <cstring>

namespace erpdb
{

namespace
{

bool isAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isWordStart(QChar c)
{
    const char16_t u = c.unicode();
    return u < 128 ? isAsciiLetter(u) || u == u'_' : c.isLetter();
}

bool isWordChar(QChar c)
{
    const char16_t u = c.unicode();
    // Digits, $ and # may continue a word but not start one, so A$1 is one word. Beyond ASCII,
    // Unicode letters and digits count.
    if (u < 128) {
        return isAsciiLetter(u) || (u >= u'0' && u <= u'9') || u == u'_' || u == u'$' || u == u'#';
    }
    return c.isLetterOrNumber();
}

// Index just past the literal or quoted identifier starting at i (quote doubled inside).
int endOfQuoted(QStringView sql, int i, QChar quote)
{
    int j = i + 1;
    while (j < sql.size()) {
        if (sql[j] == quote) {
            // A doubled quote is content and is stepped over as a pair. For 'a''b' starting at 0
            // the pair is at 2 and 3, the closing quote at 5, and the result is 6.
            if (j + 1 < sql.size() && sql[j + 1] == quote) {
                j += 2;
                continue;
            }
            return j + 1;
        }
        ++j;
    }
    throw quote == u'\''
        ? DatabaseError::oracle(1756,
                                QStringLiteral("ORA-01756: quoted string not properly terminated"))
        : DatabaseError::oracle(1740,
                                QStringLiteral("ORA-01740: missing double quote in identifier"));
}

// Reserved words that never start an operand. Sorted, for a binary search.
const char* const kKeywords[] = {
    "ALL",       "AND",    "ANY",    "AS",       "ASC",    "BETWEEN", "BY",     "CASE",   "CONNECT",
    "CROSS",     "DELETE", "DESC",   "DISTINCT", "ELSE",   "END",     "ESCAPE", "EXISTS", "FETCH",
    "FIRST",     "FOR",    "FROM",   "FULL",     "GROUP",  "HAVING",  "IN",     "INNER",  "INSERT",
    "INTERSECT", "INTO",   "IS",     "JOIN",     "LAST",   "LEFT",    "LIKE",   "LIMIT",  "MINUS",
    "NATURAL",   "NOT",    "NULLS",  "OFFSET",   "ON",     "OR",      "ORDER",  "OUTER",  "OVER",
    "PARTITION", "PRIOR",  "RANGE",  "RIGHT",    "ROWS",   "SELECT",  "SET",    "SOME",   "START",
    "THEN",      "UNION",  "UPDATE", "USING",    "VALUES", "WHEN",    "WHERE",  "WITH"};

bool isReservedWord(QStringView word)
{
    // Holds 11 characters and the closing zero. A keyword of 12 letters or more added to the list
    // would never be found unless this grows.
    char upper[12];
    if (word.size() >= qsizetype(sizeof upper)) {
        return false;
    }
    for (qsizetype k = 0; k < word.size(); ++k) {
        const char16_t c = word[k].unicode();
        if (c > 127) {
            return false;
        }
        upper[k] = char(c >= 'a' && c <= 'z' ? c - 32 : c);
    }
    upper[word.size()] = 0;
    // The search compares by strcmp, so the list has to stay in plain byte order and in upper
    // case, or words will be missed.
    return std::binary_search(std::begin(kKeywords), std::end(kKeywords), upper,
                              [](const char* x, const char* y) { return strcmp(x, y) < 0; });
}

} // namespace

std::vector<SqlToken> tokenizeSql(QStringView sql, QStringView* trailing)
{
    std::vector<SqlToken> tokens;
    tokens.reserve(size_t(sql.size() / 4));
    int leadingStart = 0;
    int i = 0;
    const int n = int(sql.size());
    while (i < n) {
        const QChar c = sql[i];
        if (c.unicode() == u' ' || c.unicode() == u'\n' || c.isSpace()) {
            ++i;
            continue;
        }
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            int j = int(sql.indexOf(u'\n', i));
            // Stops on the line break itself, which the next round skips as whitespace; a comment
            // on the last line runs to the end of the text.
            i = j < 0 ? n : j;
            continue;
        }
        if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const int j = int(sql.indexOf(QLatin1String("*/"), i + 2));
            if (j < 0) {
                throw DatabaseError::oracle(
                    1742, QStringLiteral("ORA-01742: comment not properly terminated"));
            }
            i = j + 2;
            continue;
        }
        // Starts as a symbol of one character; the branches below change the kind or the length
        // where needed.
        SqlToken t{SqlToken::Symbol, {}, sql.mid(leadingStart, i - leadingStart)};
        int j = i + 1;
        if (c == u'\'' || c == u'"') {
            j = endOfQuoted(sql, i, c);
            t.kind = c == u'\'' ? SqlToken::String : SqlToken::Quoted;
        } else if (isWordStart(c)) {
            while (j < n && isWordChar(sql[j])) {
                ++j;
            }
            t.kind = SqlToken::Word;
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && sql[i + 1].isDigit())) {
            while (j < n && (sql[j].isDigit() || sql[j] == u'.')) {
                ++j;
            }
            // An exponent is taken only when a digit follows, after an optional sign. 1e3 is one
            // number, but 12END splits into 12 and the word END.
            if (j < n && (sql[j] == u'e' || sql[j] == u'E')) {
                int k = j + 1;
                if (k < n && (sql[k] == u'+' || sql[k] == u'-')) {
                    ++k;
                }
                if (k < n && sql[k].isDigit()) {
                    j = k;
                    while (j < n && sql[j].isDigit()) {
                        ++j;
                    }
                }
            }
            t.kind = SqlToken::Number;
        } else if (c == u':' && i + 1 < n && (isWordStart(sql[i + 1]) || sql[i + 1].isDigit())) {
            while (j < n && isWordChar(sql[j])) {
                ++j;
            }
            t.kind = SqlToken::Bind;
        } else {
            static const char* const twoChar[] = {"||", "<=", ">=", "<>", "!=", "^=", ":="};
            const QStringView pair = sql.mid(i, 2);
            for (const char* s : twoChar) {
                if (pair == QLatin1String(s)) {
                    j = i + 2;
                }
            }
            // Tested last, so that it overrides the single bracket; with spaces inside, the three
            // characters become three symbols.
            if (sql.mid(i, 3) == QLatin1String("(+)")) {
                j = i + 3;
            }
        }
        t.text = sql.mid(i, j - i);
        // Quoted identifiers are never reserved, so "ORDER" in double quotes can still be a name.
        t.reserved = t.kind == SqlToken::Word && isReservedWord(t.text);
        tokens.push_back(t);
        i = j;
        leadingStart = i;
    }
    // With no token at all this is the whole text, since leadingStart is still 0.
    if (trailing) {
        *trailing = sql.mid(leadingStart);
    }
    return tokens;
}

} // namespace erpdb
