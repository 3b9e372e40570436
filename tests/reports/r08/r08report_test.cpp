#include "reports/r08/r08report.h"

#include "erpdb/demogenerator.h"
#include "reportengine/document.h"
#include "reportengine/generator.h"
#include "reportengine/pdftarget.h"
#include "session/globallibrary.h"
#include "session/serverroutines.h"
#include "session/settingstext.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

TEST(R08Report, RendersTheDemoDay)
{
    QTemporaryDir dir;
    erpdb::DemoOptions options;
    options.date = QDate(2026, 12, 15);
    options.rolePassword = "VORLAUSER2024";
    const erpdb::DemoResult demo = erpdb::generateDemoDatabase(dir.filePath("erp"), options);
    session::TGlobal_Library library;
    session::Global_Library = &library;
    library.Connect(
        session::SettingsText::parse("SERVER NAME=sqlite:" + dir.filePath("erp").toUtf8() +
                                     "\nUSER NAME=QUALIDADE\nPASSWORD=qualidade\nDEFAULT "
                                     "COMPANY=1\nROLE PASSWORD=VORLAUSER2024\n"));
    {
        r08::R08Data data(library.DBXConnection());
        r08::R08FormState state;
        state.filtros.idLinhaProducao = demo.demoLineId;
        state.filtros.dataAbate = demo.demoDate;
        state.listaProcedenciaFiltro = "<Todas>";
        state.listaLoteFiltro = "<Todas>";
        state.ImprimiDataEmissao = true;
        r08::R08Report report(data, state,
                              [&] { return session::LogotipoEmpresa(*library.DBXConnection()); });
        data.openRelatorio(state.filtros);
        reportengine::Document doc;
        reportengine::Generator generator;
        ASSERT_EQ(generator.generate(report.ppRel, doc), reportengine::Document::State::Complete)
            << doc.errorText().toStdString();
        QString error;
        reportengine::PdfTarget pdf(qEnvironmentVariable("R08_PDF", "/tmp/r08-test.pdf"));
        ASSERT_TRUE(pdf.output(doc, &error)) << error.toStdString();
        EXPECT_GT(doc.pageCount(), 2);
    }
    library.DBXConnection()->close();
    session::Global_Library = nullptr;
}

} // namespace
