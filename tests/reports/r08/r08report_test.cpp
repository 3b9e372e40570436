// The template generated straight from the data sets, without the form.
#include "reports/r08/r08report.h"

#include "demodb.h"
#include "reportengine/document.h"
#include "reportengine/generator.h"
#include "reportengine/pdftarget.h"
#include "session/dbconnection.h"
#include "session/globallibrary.h"
#include "session/sessionscope.h"
#include "session/serverroutines.h"
#include "session/settingstext.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

TEST(R08Report, TheChamberListOfTwoMainRowsPrintsOnceAndTheLogoLoadsOnce)
{
    const erpdb::DemoResult& demo = testdemo::plantDay().result;
    session::SessionScope scope;
    session::TGlobal_Library& library = scope.module();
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
        // One chamber heading per chamber, in the data's order, while a chamber opened twice
        // has two main rows.
        QStringList chambers;
        const int numero = data.cds_Relatorio.fieldIndex(QStringLiteral("NUMERO_CAMARA"));
        const int camara = data.cds_Relatorio.fieldIndex(QStringLiteral("CAMARA"));
        for (int row = 0; row < data.cds_Relatorio.rowCount(); ++row) {
            if (row == 0 || data.cds_Relatorio.value(row, numero) !=
                                data.cds_Relatorio.value(row - 1, numero)) {
                chambers << data.cds_Relatorio.value(row, camara).toString();
            }
        }
        EXPECT_LT(chambers.size(), data.cds_Relatorio.rowCount())
            << "the demo day has a chamber opened twice";
        QStringList headings;
        for (int p = 0; p < doc.pageCount(); ++p) {
            for (const reportengine::DrawOp* op : doc.find(p, "ppDBText20")) {
                headings << op->text;
            }
        }
        EXPECT_EQ(headings, chambers);
        EXPECT_FALSE(doc.find(0, "ppImage2").empty()) << "the company logo is printed";

        reportengine::Document again;
        ASSERT_EQ(generator.generate(report.ppRel, again), reportengine::Document::State::Complete);
        EXPECT_EQ(logoReads, 1) << "a second run keeps the logo";
        EXPECT_EQ(again.pageCount(), doc.pageCount());

        QTemporaryDir dir;
        const QString pdf = qEnvironmentVariable("R08_PDF", dir.filePath("r08.pdf"));
        QString error;
        ASSERT_TRUE(reportengine::PdfTarget(pdf).output(doc, &error)) << error.toStdString();
        // The PDF holds the document's pages, each with its chamber headings.
        QProcess text;
        text.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        ASSERT_TRUE(text.waitForFinished(60000));
        QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(u'\f');
        if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) {
            pages.removeLast();
        }
        ASSERT_EQ(pages.size(), doc.pageCount());
        for (int p = 0; p < doc.pageCount(); ++p) {
            EXPECT_TRUE(pages[p].contains(QStringLiteral("Mapeamento de Câmaras"))) << "page " << p;
            for (const reportengine::DrawOp* op : doc.find(p, "ppDBText20")) {
                EXPECT_TRUE(pages[p].contains(QStringLiteral("Câmara: ") + op->text))
                    << "page " << p << ": " << op->text.toStdString();
            }
        }
    }
}

// The chamber heading's texts in their fonts, and the page footer's rule along the footer's top.
TEST(R08Report, HeadingFontsAndTheFooterRule)
{
    const erpdb::DemoResult& demo = testdemo::plantDay().result;
    session::SessionScope scope;
    session::TGlobal_Library& library = scope.module();
    library.Connect(session::SettingsText::parse(testdemo::settings(testdemo::plantDay().folder)));
    r08::R08Data data(library.DBXConnection());
    r08::R08FormState state;
    state.filtros.idLinhaProducao = demo.demoLineId;
    state.filtros.dataAbate = demo.demoDate;
    r08::R08Report report(data, state, [] { return std::optional<QImage>(); });
    data.openRelatorio(state.filtros);
    reportengine::Document doc;
    reportengine::Generator generator;
    ASSERT_EQ(generator.generate(report.ppRel, doc), reportengine::Document::State::Complete)
        << doc.errorText().toStdString();
    const struct {
        const char* name;
        double size;
        bool bold;
    } fonts[] = {{"ppLabel24", 8, true},   {"ppDBText20", 8, true}, {"ppDBText19", 8, true},
                 {"ppLabel26", 8, true},   {"ppDBText22", 8, true}, {"ppLabel18", 8, true},
                 {"ppDBText17", 8, false}, {"ppLabel19", 8, true}};
    for (const auto& f : fonts) {
        const auto ops = doc.find(0, f.name);
        ASSERT_FALSE(ops.empty()) << f.name;
        const QFont font = doc.textStyleAt(ops.front()->style).font;
        EXPECT_EQ(font.pointSizeF(), f.size) << f.name;
        EXPECT_EQ(font.bold(), f.bold) << f.name;
    }
    // The footer band (7.938 mm) ends at the bottom margin; its rule runs along its top.
    const double footerTop = 210 - 6.35 - 7.938;
    for (int p = 0; p < doc.pageCount(); ++p) {
        const auto rule = doc.find(p, "ppLine1");
        ASSERT_EQ(rule.size(), 1u) << "page " << p + 1;
        EXPECT_NEAR(rule.front()->y, footerTop, 0.01) << "page " << p + 1;
        EXPECT_NEAR(rule.front()->w, 284.3, 0.01);
    }
}

} // namespace
