// Statements as a tree of tokens, parenthesised groups and CASE ... END blocks: what the
// refusal checks and the rewriter of the embedded database walk.
#pragma once

#include "erpdb/sqltokenizer.h"

#include <QString>

#include <vector>

namespace erpdb::detail
{

// A token, a parenthesised group or a CASE ... END block.
struct Node {
    enum Type { Tok, Group, Case };
    Type type = Tok;
    const SqlToken* tok = nullptr;   // the token, '(' or CASE
    const SqlToken* close = nullptr; // ')' or END
    std::vector<Node> children;

    template <size_t N> bool isWord(const char (&w)[N]) const
    {
        return type == Tok && tok->isWord(w);
    }
    template <size_t N> bool isSymbol(const char (&s)[N]) const
    {
        return type == Tok && tok->isSymbol(s);
    }
};
using Seq = std::vector<Node>;

// Throws DatabaseError with an Oracle-like message and Oracle's number for it (ORA-NNNNN; a
// PL/SQL error reaches an Oracle client as ORA-06550).
[[noreturn]] void failSql(int oracleNumber, const QString& text);

// The tree of tokens[i, ...) up to the closer (")" or "END"; none for a whole statement); i
// ends on the closer.
Seq buildSqlTree(const std::vector<SqlToken>& tokens, size_t& i, const char* closer);

// A name: an unreserved word or a quoted identifier.
bool isName(const Node& n);

// End (exclusive) of the dotted name starting at i: a.b.c
size_t dottedEnd(const Seq& seq, size_t i);

// The dotted name seq[begin, end) as one text, unquoted words in upper case.
QString dottedName(const Seq& seq, size_t begin, size_t end);

} // namespace erpdb::detail
