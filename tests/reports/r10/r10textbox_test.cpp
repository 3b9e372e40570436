// R10's values on the demo day stay inside their boxes, as the PDF's word boxes show.
#include "reports/r10/r10report.h"

#include "demodb.h"
#include "enginetestsupport.h"
#include "plantdaysession.h"
#include "session/globallibrary.h"
#include "session/serverroutines.h"
#include "session/settingstext.h"

#include <gtest/gtest.h>

namespace
{

// Takes the form state from a demo day session, sets its three list filters to the same text and
// builds the report before opening the data with those filters. The filled report is then searched
// for words outside their boxes, and the failure message lists each one found.
TEST(R10TextBoxes, noValueCrossesItsBoxOnTheDemoDay)
{
    testdemo::PlantDaySession day;
    r10::R10Data data(day.library.DBXConnection());
    auto state = day.stateOfTheDay<r10::R10FormState>();
    state.listaCamaraFiltro = state.listaLoteFiltro = state.listaProcedenciaFiltro = "<Todas>";
    r10::R10Report report(data, state, day.logo());
    data.openRelatorio(state.filtros);
    const QStringList outside = enginetest::wordsOutsideTheirBoxes(report.ppRelatorio);
    EXPECT_TRUE(outside.isEmpty()) << outside.size() << " words outside:\n"
                                   << outside.join(u'\n').toStdString();
}

} // namespace
