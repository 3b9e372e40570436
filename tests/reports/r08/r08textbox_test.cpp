// R08's texts on the demo day stay inside their boxes, as the PDF's word boxes show.
#include "reports/r08/r08report.h"

#include "demodb.h"
#include "enginetestsupport.h"
#include "reports/r08/r08data.h"
#include "session/globallibrary.h"
#include "session/serverroutines.h"
#include "session/sessionscope.h"
#include "session/settingstext.h"

#include <gtest/gtest.h>

namespace
{

TEST(R08TextBoxes, noTextCrossesItsBoxOnTheDemoDay)
{
    const demodata::DemoResult& demo = testdemo::plantDay().result;
    session::SessionScope scope;
    session::TGlobal_Library& library = scope.module();
    library.Connect(session::SettingsText::parse(testdemo::settings(testdemo::plantDay().folder)));
    r08::R08Data data(library.DBXConnection());
    r08::R08FormState state;
    state.filtros.idLinhaProducao = demo.demoLineId;
    state.filtros.dataAbate = demo.demoDate;
    r08::R08Report report(data, state,
                          [&] { return session::LogotipoEmpresa(*library.DBXConnection()); });
    data.openRelatorio(state.filtros);
    const QStringList outside = enginetest::wordsOutsideTheirBoxes(report.ppRel);
    EXPECT_TRUE(outside.isEmpty()) << outside.size() << " words outside:\n"
                                   << outside.join(u'\n').toStdString();
}

} // namespace
