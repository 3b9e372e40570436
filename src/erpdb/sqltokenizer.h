// Splits Oracle SQL into tokens so that rewrites never touch string literals, quoted
// identifiers or comments.
#pragma once

#include <QString>
#include <QStringView>
#include <cstring>
#include <vector>

namespace erpdb
{

struct SqlToken {
    enum Kind {
        Word,   // identifier or keyword, unquoted
        Quoted, // "quoted identifier", quotes included
        String, // 'string literal', quotes included
        Number, // 12, 5.8, .5, 1e3
        Bind,   // :name
        Symbol, // operators and punctuation: ( ) , . || <= >= <> != ; * / + - = < > (+)
    };
    Kind kind;
    QStringView text;      // views into the statement's text, which outlives the tokens
    QStringView leading;   // whitespace and comments before the token, kept verbatim
    bool reserved = false; // a word that never starts an operand (SELECT, FROM, AND, ...)

    template <size_t N> bool isWord(const char (&upper)[N]) const
    {
        return kind == Word && text.size() == qsizetype(N - 1) &&
               text.compare(QLatin1String(upper, N - 1), Qt::CaseInsensitive) == 0;
    }
    template <size_t N> bool isSymbol(const char (&s)[N]) const
    {
        return kind == Symbol && text == QLatin1String(s, N - 1);
    }
    QString upper() const { return kind == Word ? text.toString().toUpper() : text.toString(); }
};

// Tokenizes sql; the trailing whitespace and comments come back in trailing.
// Throws DatabaseError on an unterminated literal, quoted identifier or comment.
std::vector<SqlToken> tokenizeSql(QStringView sql, QStringView* trailing = nullptr);

} // namespace erpdb
