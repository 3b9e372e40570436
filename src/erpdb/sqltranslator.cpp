// The translation of one statement: token-level rewrites of whole statements, then the
// refusal checks and the rewriter on its tree.
#include "erpdb/sqltranslator.h"

#include "erpdb/sqlrefusals_p.h"
#include "erpdb/sqlrewriter_p.h"
#include "erpdb/sqltokenizer.h"

namespace erpdb
{

using namespace detail;

QString flatRoutineName(const QString& dottedName)
{
    return dottedName.toUpper().replace(u'.', QLatin1String("__"));
}

QString translateOracleSql(const QString& sql, const QStringList& routines)
{
    // Holds the text the tokenizer hands back apart from the tokens; it is appended unchanged to
    // the rewritten statement.
    QStringView trailing;
    std::vector<SqlToken> tokens = tokenizeSql(sql, &trailing);
    if (tokens.empty()) {
        failSql(900, QStringLiteral("ORA-00900: invalid SQL statement"));
    }
    if (tokens[0].isWord("SET") && tokens.size() > 1 && tokens[1].isWord("ROLE")) {
        return setRoleCall(tokens);
    }
    if (tokens[0].isWord("BEGIN")) {
        tokens = anonymousBlockCall(std::move(tokens), routines);
        // The block's tokens have been replaced, so the text that trailed the block must not
        // follow the call.
        trailing = {};
    }
    // Oracle accepts DELETE without FROM, SQLite does not: DELETE T becomes DELETE FROM T.
    if (tokens[0].isWord("DELETE") && tokens.size() > 1 && !tokens[1].isWord("FROM")) {
        tokens.insert(tokens.begin() + 1, SqlToken{SqlToken::Word, u"FROM", u" ", true});
    }
    size_t i = 0;
    // The nodes point into tokens, so every insertion or replacement must come before this line.
    const Seq root = buildSqlTree(tokens, i, nullptr);
    // Refusals are judged on Oracle's own wording, before the rewriter produces any SQLite text.
    checkOracleRefusals(root);
    return rewriteForSqlite(root, routines, sql.size() + sql.size() / 4) + trailing.toString();
}

} // namespace erpdb
