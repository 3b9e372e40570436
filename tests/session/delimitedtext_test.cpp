/*
 * Pins how splitDelimitedText cuts a text into items and which texts StrToInt takes as whole
 * numbers. Both tests run over small tables; the number test also fixes the exact error message.
 */
#include "session/delimitedtext.h"
#include "session/error.h"

#include <gtest/gtest.h>

#include <string_view>

namespace
{

TEST(DelimitedText, SplitsLikeTheErpsStringLists)
{
    const struct {
        const char* name;
        // A string_view with an explicit length carries the embedded NULs, where a plain char
        // pointer would end at the first one. All 12 characters of the longest NUL row therefore
        // reach the splitter, which must stop by itself after UE.
        std::string_view text;
        QStringList items;
    } cases[] = {
        {"comma and blank", "12, 15", {"12", "15"}},
        {"blank alone", "12 15", {"12", "15"}},
        {"two commas and a trailing comma", "12,,15,", {"12", "", "15", ""}},
        {"leading blanks and tabs", " \t12,15", {"12", "15"}},
        {"blank inside a code gives two items", "UE,CH X", {"UE", "CH", "X"}},
        {"quoted item keeps its blanks and doubled quotes", "\"a b\"\"c\",d", {"a b\"c", "d"}},
        {"empty text", "", {}},
        {"a NUL ends the text, also after a blank",
         std::string_view("12,UE \0,15\0X", 12),
         {"12", "UE"}},
        {"a NUL right after a delimiter", std::string_view(",12,\0", 5), {"", "12", ""}},
        {"a NUL first gives nothing", std::string_view("\0 12", 4), {}},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text.data(), qsizetype(c.text.size()));
        EXPECT_EQ(session::splitDelimitedText(text), c.items) << c.name;
    }
}

TEST(DelimitedText, WholeNumbers)
{
    EXPECT_EQ(session::StrToInt("42"), 42);
    EXPECT_EQ(session::StrToInt("  -7"), -7);
    EXPECT_EQ(session::StrToInt("+3"), 3);
    // Leading blanks are accepted above, trailing ones are not. The last text is a number too
    // large for a 32-bit int.
    for (const char* bad : {"42 ", "4a", "", " ", "1.5", "-", "99999999999"}) {
        try {
            session::StrToInt(bad);
            ADD_FAILURE() << "accepted '" << bad << "'";
        } catch (const session::Error& e) {
            EXPECT_EQ(std::string(e.what()),
                      "'" + std::string(bad) + "' is not a valid integer value");
        }
    }
}

} // namespace
