// The settings text the host hands over: parsed lines, key look-up, the role password check.
#include "fuzzcheck.h"

#include "session/error.h"
#include "session/settingstext.h"

#include <QSet>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using session::SettingsText;
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const SettingsText settings = SettingsText::parse(text);

    // Every key of the text answers with the value of the first line that carries it, and no
    // value holds a line end; a key is answered once, whatever case its lines use.
    QSet<QString> seen;
    for (const QString& line : settings.lines()) {
        FUZZ_CHECK(!line.contains(u'\r') && !line.contains(u'\n'), "a line holds a line end");
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) {
            continue;
        }
        const QString key = line.left(eq);
        const std::optional<QString> value = settings.find(key);
        FUZZ_CHECK(value.has_value(), "key of a line not found");
        FUZZ_CHECK(!value->contains(u'\r') && !value->contains(u'\n'), "value holds a line end");
        if (!seen.contains(key.toCaseFolded())) {
            seen.insert(key.toCaseFolded());
            FUZZ_CHECK(*value == line.mid(eq + 1), "first line of a key does not win");
        }
    }
    for (const QString& key : {session::kServerName, session::kUserName, session::kPassword,
                               session::kDefaultCompany, session::kRolePassword}) {
        const QString value = settings.value(key);
        FUZZ_CHECK(!value.contains(u'\r') && !value.contains(u'\n'), "value holds a line end");
    }

    // The role password is spliced into SET ROLE: only a run of [A-Za-z0-9_$#] passes.
    try {
        const QString password = session::rolePasswordFrom(settings);
        FUZZ_CHECK(!password.isEmpty(), "empty role password accepted");
        for (QChar c : password) {
            const char16_t u = c.unicode();
            const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
                            (u >= '0' && u <= '9') || u == '_' || u == '$' || u == '#';
            FUZZ_CHECK(ok, "role password with character U+%04X accepted", unsigned(u));
        }
    } catch (const session::SettingsError&) {
    }
    return 0;
}
