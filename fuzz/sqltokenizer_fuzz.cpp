// The SQL tokenizer: the tokens and what lies between them give back the statement.
#include "fuzzcheck.h"

#include "erpdb/embeddeddb.h"
#include "erpdb/sqltokenizer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Decodes the input as UTF-8, tokenizes it and joins each token's leading text, its own text and
// finally the trailing rest. The result must equal the decoded string, not the raw bytes, since
// decoding replaces malformed sequences. A refusal ends the run early, provided its message starts
// with ORA-.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using erpdb::SqlToken;
    const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringView trailing;
    std::vector<SqlToken> tokens;
    try {
        tokens = erpdb::tokenizeSql(sql, &trailing);
    } catch (const erpdb::DatabaseError& e) {
        FUZZ_CHECK(std::strncmp(e.what(), "ORA-", 4) == 0, "refusal without ORA-: %s", e.what());
        return 0;
    }
    QString joined;
    for (const SqlToken& t : tokens) {
        // Must come before front() and back(), which need a non-empty view.
        FUZZ_CHECK(!t.text.isEmpty(), "empty token");
        joined += t.leading;
        joined += t.text;
        const QChar first = t.text.front();
        const QChar last = t.text.back();
        switch (t.kind) {
        case SqlToken::String:
            // The size test matters because a lone quote would be both first and last character.
            FUZZ_CHECK(t.text.size() >= 2 && first == u'\'' && last == u'\'', "bad literal");
            break;
        case SqlToken::Quoted:
            FUZZ_CHECK(t.text.size() >= 2 && first == u'"' && last == u'"', "bad quoted name");
            break;
        case SqlToken::Bind:
            FUZZ_CHECK(first == u':' && t.text.size() >= 2, "bad bind");
            break;
        default:
            break;
        }
        // Blanks belong between tokens, never inside an unquoted one.
        if (t.kind != SqlToken::String && t.kind != SqlToken::Quoted) {
            for (QChar c : t.text) {
                FUZZ_CHECK(!c.isSpace(), "blank inside a token");
            }
        }
    }
    // Text after the last token belongs to no token's leading part, so it is added here.
    joined += trailing;
    FUZZ_CHECK(joined == sql, "tokens joined do not give the statement back");
    return 0;
}
