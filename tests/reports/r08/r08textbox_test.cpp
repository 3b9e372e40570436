// R08's texts on the demo day stay inside their boxes, as the PDF's word boxes show.
#include "reports/r08/r08report.h"

#include "demodb.h"
#include "enginetestsupport.h"
#include "plantdaysession.h"
#include "reports/r08/r08data.h"
#include "session/globallibrary.h"
#include "session/serverroutines.h"
#include "session/settingstext.h"

#include <gtest/gtest.h>

namespace
{

TEST(R08TextBoxes, noTextCrossesItsBoxOnTheDemoDay)
{
    testdemo::PlantDaySession day;
    r08::R08Data data(day.library.DBXConnection());
    const auto state = day.stateOfTheDay<r08::R08FormState>();
    r08::R08Report report(data, state, day.logo());
    data.openRelatorio(state.filtros);
    const QStringList outside = enginetest::wordsOutsideTheirBoxes(report.ppRel);
    EXPECT_TRUE(outside.isEmpty()) << outside.size() << " words outside:\n"
                                   << outside.join(u'\n').toStdString();
}

} // namespace
