// R10's values on the demo day stay inside their boxes, as the PDF's word boxes show.
#include "reports/r10/r10report.h"

#include "demodb.h"
#include "enginetestsupport.h"
#include "session/globallibrary.h"
#include "session/serverroutines.h"
#include "session/sessionscope.h"
#include "session/settingstext.h"

#include <gtest/gtest.h>

namespace
{

TEST(R10TextBoxes, noValueCrossesItsBoxOnTheDemoDay)
{
    const demodata::DemoResult& demo = testdemo::plantDay().result;
    session::SessionScope scope;
    session::TGlobal_Library& library = scope.module();
    library.Connect(session::SettingsText::parse(testdemo::settings(testdemo::plantDay().folder)));
    r10::R10Data data(library.DBXConnection());
    r10::R10FormState state;
    state.filtros.idLinhaProducao = demo.demoLineId;
    state.filtros.dataAbate = demo.demoDate;
    state.listaCamaraFiltro = state.listaLoteFiltro = state.listaProcedenciaFiltro = "<Todas>";
    r10::R10Report report(data, state,
                          [&] { return session::LogotipoEmpresa(*library.DBXConnection()); });
    data.openRelatorio(state.filtros);
    const QStringList outside = enginetest::wordsOutsideTheirBoxes(report.ppRelatorio);
    EXPECT_TRUE(outside.isEmpty()) << outside.size() << " words outside:\n"
                                   << outside.join(u'\n').toStdString();
}

} // namespace
