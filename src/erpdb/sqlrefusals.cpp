/*
 * Walks the node tree of a parsed statement and fails with Oracle's error at the first construct
 * Oracle would reject. checkSeq reads one level and calls itself for the children of bracketed
 * nodes, so sub-queries get the same checks as the outer query. At a FROM it finds where the
 * clause ends and hands that range to checkFromClause, which tracks the table names in scope.
 */
#include "erpdb/sqlrefusals_p.h"

#include <QList>
#include <QPair>
#include <QSet>

namespace erpdb::detail
{

namespace
{

bool endsFromClause(const Node& n)
{
    return n.isWord("WHERE") || n.isWord("GROUP") || n.isWord("ORDER") || n.isWord("HAVING") ||
           n.isWord("CONNECT") || n.isWord("START") || n.isWord("UNION") || n.isWord("INTERSECT") ||
           n.isWord("MINUS") || n.isWord("FETCH") || n.isSymbol(";");
}

bool isJoinWord(const Node& n)
{
    return n.isWord("JOIN") || n.isWord("LEFT") || n.isWord("RIGHT") || n.isWord("INNER") ||
           n.isWord("FULL") || n.isWord("CROSS") || n.isWord("NATURAL") || n.isWord("OUTER");
}

// Qualifiers (a in a.b) used in seq, not looking into sub-queries.
void collectQualifiers(const Seq& seq, size_t begin, size_t end,
                       QList<QPair<QString, QString>>& out)
{
    // A qualifier is a name, a dot and a name. After a match k jumps to the second name, so A.B.C
    // gives only the pair (A, B).
    for (size_t k = begin; k < end; ++k) {
        const Node& n = seq[k];
        if (n.type != Node::Tok) {
            const bool subquery = !n.children.empty() && n.children.front().isWord("SELECT");
            if (!subquery) {
                collectQualifiers(n.children, 0, n.children.size(), out);
            }
            continue;
        }
        if (isName(n) && k + 2 < end && seq[k + 1].isSymbol(".") && isName(seq[k + 2])) {
            out.append({n.tok->upper(), seq[k + 2].tok->upper()});
            k += 2;
        }
    }
}

// The FROM clause seq[begin, end): no AS before an alias, and an ON of a join chain may only
// name tables of its own chain (Oracle rejects one naming a comma-joined table).
void checkFromClause(const Seq& seq, size_t begin, size_t end)
{
    // current holds the aliases of the join chain being read, earlier those of the chains before a
    // comma. In FROM A, B JOIN C ON A.X = C.X the comma moves A to earlier, the chain holds B and
    // C, and the ON fails with "A"."X".
    QSet<QString> earlier, current;
    bool expectTable = true;
    size_t k = begin;
    while (k < end) {
        const Node& n = seq[k];
        if (n.isWord("AS")) {
            failSql(933, QStringLiteral("ORA-00933: SQL command not properly ended"));
        }
        if (n.isSymbol(",")) {
            earlier.unite(current);
            current.clear();
            expectTable = true;
            ++k;
            continue;
        }
        if (expectTable && (isName(n) || n.type == Node::Group)) {
            size_t j = n.type == Node::Group ? k + 1 : dottedEnd(seq, k);
            // Without an alias a table goes by the last part of its name: S.T is known as T, S.T X
            // as X. A bracketed source has no name until an alias follows.
            QString alias = n.type == Node::Group ? QString() : seq[j - 1].tok->upper();
            if (j < end && isName(seq[j])) {
                alias = seq[j].tok->upper();
                ++j;
            }
            if (!alias.isEmpty()) {
                current.insert(alias);
            }
            expectTable = false;
            k = j;
            continue;
        }
        if (n.isWord("JOIN")) {
            expectTable = true;
            ++k;
            continue;
        }
        if (n.isWord("ON")) {
            // The condition runs to the next join word or comma on this level; commas inside a
            // call's brackets sit in child nodes and do not end it.
            size_t j = k + 1;
            while (j < end && !isJoinWord(seq[j]) && !seq[j].isSymbol(",")) {
                ++j;
            }
            QList<QPair<QString, QString>> qualifiers;
            collectQualifiers(seq, k + 1, j, qualifiers);
            for (const auto& q : qualifiers) {
                // A name found in neither set is let through, and one present in both counts as
                // the chain's own.
                if (earlier.contains(q.first) && !current.contains(q.first)) {
                    failSql(904, QStringLiteral("ORA-00904: \"%1\".\"%2\": invalid identifier")
                                     .arg(q.first, q.second));
                }
            }
            k = j;
            continue;
        }
        ++k;
    }
}

void checkSeq(const Seq& seq)
{
    for (size_t k = 0; k < seq.size(); ++k) {
        const Node& n = seq[k];
        if (n.type != Node::Tok) {
            // The tokenizer makes one symbol of (+) only when it has no spaces; ( + ) arrives as a
            // group holding a lone plus, so both shapes are tested.
            if (n.type == Node::Group && n.children.size() == 1 && n.children[0].isSymbol("+")) {
                failSql(1416,
                        QStringLiteral("ORA-01416: the embedded database takes outer joins as "
                                       "LEFT JOIN ... ON, not (+)"));
            }
            checkSeq(n.children);
            continue;
        }
        if (n.isSymbol("(+)")) {
            failSql(1416, QStringLiteral("ORA-01416: the embedded database takes outer joins as "
                                         "LEFT JOIN ... ON, not (+)"));
        }
        // After a dot the word is a column name, as in T.LIMIT, and is allowed.
        const bool afterDot = k > 0 && seq[k - 1].isSymbol(".");
        if (!afterDot && (n.isWord("LIMIT") || n.isWord("OFFSET"))) {
            failSql(933, QStringLiteral("ORA-00933: SQL command not properly ended"));
        }
        if (n.isWord("SELECT")) {
            // Only this level is searched, so a sub-query's FROM does not serve the outer SELECT.
            // Stopping at UNION makes SELECT 1 UNION SELECT 2 FROM DUAL fail on its first half.
            size_t j = k + 1;
            while (j < seq.size() && !seq[j].isWord("FROM") && !seq[j].isWord("UNION") &&
                   !seq[j].isWord("INTERSECT") && !seq[j].isWord("MINUS") &&
                   !seq[j].isSymbol(";")) {
                ++j;
            }
            if (j >= seq.size() || !seq[j].isWord("FROM")) {
                failSql(923, QStringLiteral("ORA-00923: FROM keyword not found where expected"));
            }
        }
        if (n.isWord("FROM")) {
            size_t j = k + 1;
            while (j < seq.size() && !endsFromClause(seq[j])) {
                ++j;
            }
            checkFromClause(seq, k + 1, j);
        }
    }
}

} // namespace

void checkOracleRefusals(const Seq& statement)
{
    checkSeq(statement);
}

} // namespace erpdb::detail
