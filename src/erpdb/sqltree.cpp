/*
 * Nests a flat token list into groups and CASE blocks, and reads dotted names out of the result.
 * All levels of the recursion share one index, so an outer level resumes where the inner one
 * stopped. Nodes keep pointers to the tokens: the vector must outlive the tree and stay unchanged.
 * Unbalanced input throws through failSql.
 */
#include "erpdb/sqltree_p.h"

#include "erpdb/embeddeddb.h"

#include <cstring>

namespace erpdb::detail
{

void failSql(int oracleNumber, const QString& text)
{
    throw DatabaseError::oracle(oracleNumber, text);
}

Seq buildSqlTree(const std::vector<SqlToken>& tokens, size_t& i, const char* closer)
{
    Seq seq;
    while (i < tokens.size()) {
        const SqlToken& t = tokens[i];
        // The closer is left unconsumed for the caller to record. One that does not match falls
        // through: END inside a parenthesis becomes a plain token, ")" inside a CASE is refused
        // below.
        if (closer && ((t.isSymbol(")") && !strcmp(closer, ")")) ||
                       (t.isWord("END") && !strcmp(closer, "END")))) {
            return seq;
        }
        if (t.isSymbol(")")) {
            failSql(933, QStringLiteral("ORA-00933: SQL command not properly ended"));
        }
        Node n;
        n.tok = &t;
        ++i;
        const bool group = t.isSymbol("(");
        const bool caseBlock = t.isWord("CASE");
        if (group || caseBlock) {
            n.type = group ? Node::Group : Node::Case;
            n.children = buildSqlTree(tokens, i, group ? ")" : "END");
            // The inner call ran out of tokens instead of stopping on its closer.
            if (i >= tokens.size()) {
                if (group) {
                    failSql(907, QStringLiteral("ORA-00907: missing right parenthesis"));
                }
                failSql(905, QStringLiteral("ORA-00905: missing keyword"));
            }
            n.close = &tokens[i++];
        }
        seq.push_back(std::move(n));
    }
    return seq;
}

bool isName(const Node& n)
{
    return n.type == Node::Tok &&
           ((n.tok->kind == SqlToken::Word && !n.tok->reserved) || n.tok->kind == SqlToken::Quoted);
}

size_t dottedEnd(const Seq& seq, size_t i)
{
    size_t j = i + 1;
    // A dot counts only with a name behind it: a.b.c from 0 ends at 5, while "a.b." ends at 3.
    while (j + 1 < seq.size() && seq[j].isSymbol(".") && isName(seq[j + 1])) {
        j += 2;
    }
    return j;
}

QString dottedName(const Seq& seq, size_t begin, size_t end)
{
    QString name;
    for (size_t k = begin; k < end; ++k) {
        name += seq[k].tok->kind == SqlToken::Quoted ? seq[k].tok->text.toString()
                                                     : seq[k].tok->upper();
    }
    return name;
}

} // namespace erpdb::detail
