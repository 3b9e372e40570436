// The template generated straight from the data sets, without the form.
#include "reports/r08/r08report.h"

#include "demodb.h"
#include "reportengine/document.h"
#include "reportengine/generator.h"
#include "reportengine/pdftarget.h"
#include "session/dbconnection.h"
#include "session/globallibrary.h"
#include "session/serverroutines.h"
#include "session/settingstext.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

TEST(R08Report, TheChamberListOfTwoMainRowsPrintsOnceAndTheLogoLoadsOnce)
{
    const erpdb::DemoResult& demo = testdemo::plantDay().result;
    session::TGlobal_Library library;
    session::Global_Library = &library;
    library.Connect(session::SettingsText::parse(testdemo::settings(testdemo::plantDay().folder)));
    {
        r08::R08Data data(library.DBXConnection());
        r08::R08FormState state;
        state.filtros.idLinhaProducao = demo.demoLineId;
        state.filtros.dataAbate = demo.demoDate;
        int logoReads = 0;
        r08::R08Report report(data, state, [&] {
            ++logoReads;
            return session::LogotipoEmpresa(*library.DBXConnection());
        });
        data.openRelatorio(state.filtros);
        reportengine::Document doc;
        reportengine::Generator generator;
        ASSERT_EQ(generator.generate(report.ppRel, doc), reportengine::Document::State::Complete)
            << doc.errorText().toStdString();
        // One chamber heading per chamber, while a chamber opened twice has two main rows.
        int headings = 0;
        for (int p = 0; p < doc.pageCount(); ++p) {
            headings += int(doc.find(p, "ppDBText20").size());
        }
        EXPECT_LT(headings, data.cds_Relatorio.rowCount())
            << "the demo day has a chamber opened twice";
        EXPECT_FALSE(doc.find(0, "ppImage2").empty()) << "the company logo is printed";

        reportengine::Document again;
        ASSERT_EQ(generator.generate(report.ppRel, again), reportengine::Document::State::Complete);
        EXPECT_EQ(logoReads, 1) << "a second run keeps the logo";
        EXPECT_EQ(again.pageCount(), doc.pageCount());

        QTemporaryDir dir;
        const QString pdf = qEnvironmentVariable("R08_PDF", dir.filePath("r08.pdf"));
        QString error;
        ASSERT_TRUE(reportengine::PdfTarget(pdf).output(doc, &error)) << error.toStdString();
        EXPECT_TRUE(QFileInfo(pdf).size() > 0);
    }
    library.DBXConnection()->close();
    session::Global_Library = nullptr;
}

} // namespace
