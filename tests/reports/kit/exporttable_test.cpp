// A column table's dates: what a spreadsheet reads as a date, a date and time, or a value as
// the data set holds it.
#include "demodb.h"

#include "reports/kit/exporttable.h"
#include "session/dataset.h"
#include "session/globallibrary.h"
#include "session/settingstext.h"

#include <gtest/gtest.h>

namespace
{

// DIA and BRUTO come from the same SQL expression and differ only in kit::Date, so the test shows
// what that mark does: midnight becomes a plain QDate, while 10:30 keeps its time as a QDateTime.
TEST(ExportTable, DateColumnsAreDatesOrDatesAndTimesAndOthersStayAsRead)
{
    session::TGlobal_Library module;
    module.Connect(session::SettingsText::parse(testdemo::settings(testdemo::folder())));
    session::DataSet set(module.DBXConnection(),
                         QStringLiteral("SELECT TO_DATE('06/05/2024', 'DD/MM/YYYY') AS DIA, "
                                        "TO_DATE('06/05/2024 10:30:00', 'DD/MM/YYYY "
                                        "HH24:MI:SS') AS HORA, NULL AS NENHUM, "
                                        "TO_DATE('06/05/2024', 'DD/MM/YYYY') AS BRUTO FROM DUAL"));
    set.open();
    const kit::ExportColumns columns = {{"Dia", "DIA", kit::Date},
                                        {"Hora", "HORA", kit::Date},
                                        {"Nenhum", "NENHUM", kit::Date},
                                        {"Bruto", "BRUTO"}};
    const QDateTime midnight(QDate(2024, 5, 6), QTime(0, 0));
    ASSERT_EQ(set.field(QStringLiteral("BRUTO")), QVariant(midnight)) << "as the database reads";
    // The expected null is taken from the data set itself, so an empty date column must pass on
    // the value as it was read, its type included.
    const QVector<QVariant> expected{QDate(2024, 5, 6), QDateTime(QDate(2024, 5, 6), QTime(10, 30)),
                                     set.field(QStringLiteral("NENHUM")), midnight};

    EXPECT_EQ(kit::currentValues(set, columns), expected);
    reportengine::DataTable table;
    kit::appendRows(table, set, {}, columns);
    ASSERT_EQ(table.rows.size(), 1);
    EXPECT_EQ(table.rows[0], expected);
    // The types are compared by column as well, because a QDate and a QDateTime at midnight name
    // the same day and only the type tells a date from a date and time.
    for (int c = 0; c < expected.size(); ++c) {
        EXPECT_EQ(table.rows[0][c].typeId(), expected[c].typeId()) << "column " << c;
    }
}

} // namespace
