// A data set's cursor put back after work that walks its rows, also when that work fails.
#include "demodb.h"

#include "reports/kit/cursorguard.h"
#include "session/dataset.h"
#include "session/globallibrary.h"
#include "session/settingstext.h"

#include <gtest/gtest.h>

namespace
{

class CursorGuardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        module.Connect(session::SettingsText::parse(testdemo::settings(testdemo::folder())));
        companies.setSql(
            QStringLiteral("SELECT CODIGO_EMPRESA FROM VORLA_FIS.EMPRESA ORDER BY CODIGO_EMPRESA"));
        companies.open();
        ASSERT_GE(companies.rowCount(), 3);
    }
    // The walk of a band handler: every row from the current one, then a query of its own.
    void walkThenQuery(const QString& sql)
    {
        const kit::CursorGuard back(companies);
        for (; !companies.eof(); companies.next()) {
        }
        session::DataSet other(module.DBXConnection(), sql);
        other.open();
    }
    session::TGlobal_Library module;
    session::DataSet companies{module.DBXConnection()};
};

TEST_F(CursorGuardTest, PutsTheCursorBackAfterAWalkAndAfterAFailedQuery)
{
    struct Case {
        const char* name;
        int row; // where the cursor is before the walk; rowCount() is past the end
        const char* sql;
        bool fails;
    };
    const int end = companies.rowCount();
    const Case cases[] = {
        {"walk, query ran", 1, "SELECT 1 AS X FROM DUAL", false},
        {"walk, query failed", 2, "SELECT NADA FROM DUAL", true},
        // Past the end must stay past the end, not come back as the first row.
        {"past the end, query failed", end, "SELECT NADA FROM DUAL", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        companies.setCurrentRow(c.row);
        const int before = companies.currentRow();
        if (c.fails) {
            EXPECT_ANY_THROW(walkThenQuery(QString::fromLatin1(c.sql)));
        } else {
            walkThenQuery(QString::fromLatin1(c.sql));
        }
        EXPECT_EQ(companies.currentRow(), before);
    }
}

TEST_F(CursorGuardTest, LeavesADataSetClosedMeanwhileClosed)
{
    {
        const kit::CursorGuard back(companies);
        companies.close();
    }
    EXPECT_FALSE(companies.isOpen());
}

} // namespace
