// Splits Oracle SQL into tokens so that rewrites never touch string literals, quoted
// identifiers or comments.
#pragma once

#include <QString>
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
    QString text;
    QString leading; // whitespace and comments before the token, kept verbatim

    bool isWord(const char* upper) const;
    bool isSymbol(const char* s) const { return kind == Symbol && text == QLatin1String(s); }
    QString upper() const { return text.toUpper(); }
};

// Tokenizes sql; the trailing whitespace and comments come back in trailing.
// Throws DatabaseError on an unterminated literal, quoted identifier or comment.
std::vector<SqlToken> tokenizeSql(const QString& sql, QString* trailing = nullptr);

} // namespace erpdb
