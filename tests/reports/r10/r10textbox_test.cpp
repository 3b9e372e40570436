// R10's values on the demo day stay inside their boxes, as the PDF's word boxes show.
#include "reports/r10/r10report.h"

#include "demodb.h"
#include "enginetestsupport.h"
#include "reportengine/generator.h"
#include "session/globallibrary.h"
#include "session/serverroutines.h"
#include "session/sessionscope.h"
#include "session/settingstext.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

TEST(R10TextBoxes, noValueCrossesItsBoxOnTheDemoDay)
{
    const erpdb::DemoResult& demo = testdemo::plantDay().result;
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
    reportengine::Document doc;
    reportengine::Generator generator;
    ASSERT_EQ(generator.generate(report.ppRelatorio, doc), reportengine::Document::State::Complete);
    QTemporaryDir dir;
    const QString pdf = enginetest::writePdf(doc, dir.path(), QStringLiteral("r10.pdf"));
    const QStringList outside = enginetest::wordsOutsideTheirBoxes(doc, pdf);
    EXPECT_TRUE(outside.isEmpty()) << outside.size() << " words outside:\n"
                                   << outside.join(u'\n').toStdString();
}

} // namespace
