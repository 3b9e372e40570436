/*
 * Checks how the host's settings text is split into KEY=value lines and looked up, and how the
 * role password is picked from it. The lookup rules are a table of cases run through one
 * parameterized test; decoding and missing keys have tests of their own. The role password tests
 * also use an environment variable, which is shared by the whole process, so their fixture clears
 * it around each test.
 */
#include "session/error.h"
#include "session/settingstext.h"

#include <gtest/gtest.h>

#include <cstdlib>

using session::SettingsText;

namespace
{

// One lookup: the text to parse, the key to ask for and the result. The name labels a failure and
// also becomes part of the test's name.
struct SettingsCase {
    const char* name;
    QByteArray text;
    QString key;
    // nullopt means that no line has the key, while an empty string means that the line is there
    // with nothing after the "=". The role password depends on this difference.
    std::optional<QString> expected;
};

class SettingsTextTest : public ::testing::TestWithParam<SettingsCase>
{
};

TEST_P(SettingsTextTest, FindsValue)
{
    const SettingsCase& c = GetParam();
    EXPECT_EQ(SettingsText::parse(c.text).find(c.key), c.expected) << c.name;
}

const QString kServer = QStringLiteral("SERVER NAME");

// Keys match without regard to case but are otherwise taken literally, and values are kept to the
// last space. Only the first "=" divides a line, so "PASSWORD=a=b==c" gives "a=b==c".
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsTextTest,
    ::testing::Values(
        SettingsCase{"lower-case key still matches", "server name=ORCL", kServer,
                     QStringLiteral("ORCL")},
        SettingsCase{"space around = leaves the key unmatched", "SERVER NAME = ORCL", kServer,
                     std::nullopt},
        SettingsCase{"value is not trimmed", "SERVER NAME= ORCL ", kServer,
                     QStringLiteral(" ORCL ")},
        SettingsCase{"password keeps every = after the first", "PASSWORD=a=b==c",
                     QStringLiteral("PASSWORD"), QStringLiteral("a=b==c")},
        SettingsCase{"CR LF lines", "USER NAME=U\r\nSERVER NAME=S\r\n", kServer,
                     QStringLiteral("S")},
        SettingsCase{"lone CR lines", "USER NAME=U\rSERVER NAME=S", kServer, QStringLiteral("S")},
        SettingsCase{"lone LF lines", "USER NAME=U\nSERVER NAME=S", kServer, QStringLiteral("S")},
        SettingsCase{"mixed breaks, no CR left in a value", "A=1\rSERVER NAME=S\r\nB=2\nC=3",
                     kServer, QStringLiteral("S")},
        SettingsCase{"first matching line wins", "SERVER NAME=first\nserver name=second", kServer,
                     QStringLiteral("first")},
        SettingsCase{"line without = is ignored", "SERVER NAME\nSERVER NAME=S", kServer,
                     QStringLiteral("S")},
        SettingsCase{"empty value is present and empty",
                     "DEFAULT COMPANY=", QStringLiteral("DEFAULT COMPANY"), QString()},
        SettingsCase{"missing key", "USER NAME=U", QStringLiteral("DEFAULT COMPANY"), std::nullopt},
        SettingsCase{"8-bit text in the system code page (UTF-8)", "USER NAME=João",
                     QStringLiteral("USER NAME"), QStringLiteral("João")}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter's name and needs
        // each name to be unique, so two case names must not differ in punctuation alone. For
        // example, "missing key" becomes "missing_key".
        std::string n = info.param.name;
        for (char& ch : n) {
            // The cast matters because isalnum is undefined for a negative char, which a non-ASCII
            // letter in a case name would be.
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return n;
    });

// The host hands its settings over in the system's 8-bit code page: UTF-8 on Linux, the ANSI
// code page on Windows (Windows-1252 on the Portuguese systems of the plants and in the tests'
// Wine prefix), where "Ç" is one byte 0xC7.
TEST(SettingsText, ValuesAreReadInTheSystemsCodePage)
{
#ifdef Q_OS_WIN
    const QByteArray text = "USER NAME=CONCEI\xC7\xC3O\r\nPASSWORD=a\xE7\xE3o\r\n";
#else
    // The bytes are spelt out so that the test does not depend on the encoding of this source
    // file. A hex escape runs on as long as hex digits follow; the letters "O" and "o" are none,
    // so they end it.
    const QByteArray text = "USER NAME=CONCEI\xC3\x87\xC3\x83O\r\nPASSWORD=a\xC3\xA7\xC3\xA3o\r\n";
#endif
    const SettingsText settings = SettingsText::parse(text);
    EXPECT_EQ(settings.value(QStringLiteral("USER NAME")), QStringLiteral("CONCEIÇÃO"));
    EXPECT_EQ(settings.value(QStringLiteral("PASSWORD")), QStringLiteral("ação"));
}

TEST(SettingsText, MissingKeyGivesEmptyValue)
{
    // value() folds a missing key and an empty one into the same empty string; find() is needed to
    // tell them apart.
    EXPECT_TRUE(SettingsText::parse("USER NAME=U").value(QStringLiteral("SERVER NAME")).isEmpty());
}

class RolePasswordTest : public ::testing::Test
{
protected:
    // Cleared before the test as well, so a value set in the developer's shell cannot change the
    // result.
    void SetUp() override { qunsetenv("RASTRO_ROLE_PASSWORD"); }
    void TearDown() override { qunsetenv("RASTRO_ROLE_PASSWORD"); }
};

TEST_F(RolePasswordTest, SettingsComeFirst)
{
    // Set although it must not be used: only with both sources present does the result show which
    // one wins.
    qputenv("RASTRO_ROLE_PASSWORD", "FROMENV");
    EXPECT_EQ(session::rolePasswordFrom(SettingsText::parse("role password=Abc_$#9")),
              QStringLiteral("Abc_$#9"));
}

TEST_F(RolePasswordTest, EnvironmentWhenAbsent)
{
    qputenv("RASTRO_ROLE_PASSWORD", "FROMENV");
    EXPECT_EQ(session::rolePasswordFrom(SettingsText::parse("USER NAME=U")),
              QStringLiteral("FROMENV"));
}

TEST_F(RolePasswordTest, EmptyOrUnsafeIsRefused)
{
    qputenv("RASTRO_ROLE_PASSWORD", "FROMENV");
    // Present but empty does not fall back to the environment.
    EXPECT_THROW(session::rolePasswordFrom(SettingsText::parse("ROLE PASSWORD=")), session::Error);
    // With the variable gone and no line in the text there is no source left, which must be an
    // error and not an empty password.
    qunsetenv("RASTRO_ROLE_PASSWORD");
    EXPECT_THROW(session::rolePasswordFrom(SettingsText::parse("USER NAME=U")), session::Error);
    // Each value has one kind of refused character: a space, a semicolon, either quote mark or a
    // letter outside ASCII. The symbols _, $ and # are accepted, as SettingsComeFirst shows.
    for (const char* bad : {"ROLE PASSWORD=a b", "ROLE PASSWORD=x;DROP", "ROLE PASSWORD=x'",
                            "ROLE PASSWORD=x\"y", "ROLE PASSWORD=senhaç"}) {
        EXPECT_THROW(session::rolePasswordFrom(SettingsText::parse(bad)), session::Error) << bad;
    }
}

} // namespace
