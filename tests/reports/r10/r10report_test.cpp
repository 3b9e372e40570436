// The R10 template generated from the data sets on the demo day, checked on the document.
#include "reports/r10/r10report.h"

#include "demodb.h"
#include "erpfixture.h"
#include "reportengine/document.h"
#include "reportengine/generator.h"
#include "reportengine/pdftarget.h"
#include "session/dbconnection.h"
#include "session/globallibrary.h"
#include "session/serverroutines.h"
#include "session/sessionscope.h"
#include "session/settingstext.h"
#include "smallplant.h"
#include "support/qtprint.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <memory>

namespace
{

using reportengine::Document;
using reportengine::DrawOp;

// Each test gets its own session, data sets and report on the demo plant. A derived fixture swaps
// the database by overriding settings() and then replaces the filters in its own SetUp.
class R10ReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The virtual settings() is called here and not in a constructor, so a derived override
        // runs, and runs after the derived class's members exist.
        library.Connect(session::SettingsText::parse(settings()));
        // The observer sees the SQL text of the connection's statements and counts those that
        // clear legend keys. It captures this, as the logo callback below does, so both counters
        // live in the fixture.
        library.DBXConnection()->statementObserver = [this](const QString& sql) {
            if (sql.contains("DELETE VORLA.CLAUSULA_IN")) {
                ++keyClears;
            }
        };
        data = std::make_unique<r10::R10Data>(library.DBXConnection());
        state.filtros.idLinhaProducao = testdemo::plantDay().result.demoLineId;
        state.filtros.dataAbate = testdemo::plantDay().result.demoDate;
        state.listaCamaraFiltro = state.listaLoteFiltro = state.listaProcedenciaFiltro = "<Todas>";
        // The report gets the data and the form state as they are here, while tests change state
        // afterwards and expect the next generation to follow it. Counting inside the logo
        // callback shows how often the report asks for the image.
        report = std::make_unique<r10::R10Report>(*data, state, [this] {
            ++logoReads;
            return session::LogotipoEmpresa(*library.DBXConnection());
        });
    }
    virtual QByteArray settings() { return testdemo::settings(testdemo::plantDay().folder); }
    void TearDown() override
    {
        // The report works on the data, so it goes first. Doing this here and not in the
        // destructor also matters for derived fixtures: their database member is destroyed before
        // the members of this class, and at this point it still exists.
        report.reset();
        data.reset();
    }
    // Opens the main data set afresh and runs the template into doc, so a test can call it
    // repeatedly with the same report. It has to return void because ASSERT_EQ leaves the function
    // with a plain return.
    void generate(Document& doc)
    {
        data->openRelatorio(state.filtros);
        reportengine::Generator generator;
        ASSERT_EQ(generator.generate(report->ppRelatorio, doc), Document::State::Complete)
            << doc.errorText().toStdString();
    }
    // The first drawing of the named element, from page `from` on; null when there is none.
    static const DrawOp* first(const Document& doc, const QString& name, int from = 0)
    {
        // Pages are searched in ascending order and the first hit on the earliest page wins. The
        // pointer comes from the document's own lookup, so callers keep doc alive while they use
        // it.
        for (int p = from; p < doc.pageCount(); ++p) {
            const auto ops = doc.find(p, name);
            if (!ops.empty()) {
                return ops.front();
            }
        }
        return nullptr;
    }
    static int count(const Document& doc, const QString& name)
    {
        // Counts drawings and not pages: three on one page and two on the next give 5.
        int n = 0;
        for (int p = 0; p < doc.pageCount(); ++p) {
            n += int(doc.find(p, name).size());
        }
        return n;
    }

    session::SessionScope scope;
    session::TGlobal_Library& library = scope.module();
    std::unique_ptr<r10::R10Data> data;
    r10::R10FormState state;
    std::unique_ptr<r10::R10Report> report;
    // Neither counter is reset between generations, so a test that generates twice compares
    // running totals.
    int logoReads = 0;
    int keyClears = 0;
};

TEST_F(R10ReportTest, ElementsStandWhereTheirTablesPlaceThem)
{
    Document doc;
    generate(doc);
    // Band origins on the page (mm): the margins are 6.35, the page header 47.6 high, the
    // opening header 21.7 (the demo's first opening has fewer than eight lots), the list's
    // column header 7.1; the footer ends at the bottom margin. Sub-reports that follow the
    // list are placed from their first element.
    const double m = 6.35, header = m + 47.6, list = header + 21.7, row = list + 7.1;
    // The page is 210 mm high and the footer band 22.5 mm, so the footer starts at 210 - 6.35 -
    // 22.5 = 181.15. The second list column starts at 6.35 + 142.748 = 149.098.
    const double footer = 210 - m - 22.5, second = m + 142.748;
    const DrawOp* totals = first(doc, "ppShape6");
    const DrawOp* sum = first(doc, "ppShape9");
    const DrawOp* legend = first(doc, "ppShape10");
    const DrawOp* reasons = first(doc, "ppShape14");
    // The four shapes are the anchors for the band positions below, so a missing one must stop the
    // test before it is dereferenced.
    ASSERT_TRUE(totals && sum && legend && reasons);
    // These bands have no fixed place, as they follow a list of varying length. Each top is the
    // anchor's drawn y minus its own offset in the table, for example 6.9 for ppShape6. The y
    // check of an anchor itself therefore holds by construction, and what is really tested is
    // where the other elements stand relative to it.
    const double totalsTop = totals->y - 6.9, sumTop = sum->y, legendTop = legend->y - 3.4,
                 reasonsTop = reasons->y - 7.1;
    // This ties two of the measured tops together: the legend's band must start 9.3 mm below the
    // top of the sum line, which the table alone could not show.
    EXPECT_NEAR(legendTop, sumTop + 9.3, 0.1) << "the legend stands in the totals' summary";

    // The expected place on the page is the band origin plus the element's offset. For ppLabel9
    // that is 6.35 + 275.7 = 282.05 across and 6.35 + 41.8 = 48.15 down.
    const struct {
        const char* name;
        double x, y, left, top, width; // band origin, then the table's place; width < 0: any
    } cases[] = {
        // page header
        {"ppShape1", m, m, 0.0, 17.7, 284.3},
        {"ppLabel1", m, m, 186.3, 11.1, 97.4},
        {"ppLabel2", m, m, 2.1, 18.8, 24.9},
        {"ppDBText1", m, m, 28.0, 18.8, 105.3},
        {"ppLabel3", m, m, 5.3, 22.8, 21.7},
        {"ppDBText2", m, m, 28.0, 22.8, 27.0},
        {"ppLabel4", m, m, 10.9, 26.7, 16.1},
        {"ppLblProcedencia", m, m, 28.0, 26.7, -1},
        {"ppLabel5", m, m, 19.9, 30.7, 6.8},
        {"ppLblLote", m, m, 28.0, 30.7, -1},
        {"ppLabel6", m, m, 15.9, 34.4, 11.1},
        {"ppLblCamara", m, m, 28.0, 34.4, -1},
        {"ppLabel8", m, m, 14.3, 38.1, 12.7},
        {"ppDBText3", m, m, 28.0, 38.1, 27.0},
        {"ppShape2", m, m, 273.6, 41.0, 10.6},
        {"ppLabel9", m, m, 275.7, 41.8, 7.1},
        // opening header
        {"ppShape3", m, header, 0.0, 0.0, 284.3},
        {"ppShape4", m, header, 0.3, 0.3, 244.5},
        {"ppLabel10", m, header, 4.0, 0.8, -1},
        {"ppDBText5", m, header, 17.5, 0.8, 79.4},
        {"ppShape5", m, header, 243.7, 0.0, 40.5},
        {"ppDBText6", m, header, 244.5, 0.5, 38.6},
        {"ppLabel11", m, header, 7.1, 5.8, 19.3},
        {"ppDBText7", m, header, 27.3, 5.8, 40.5},
        {"ppLabel12", m, header, 12.2, 9.8, 14.3},
        {"ppDBText8", m, header, 27.3, 9.8, 40.5},
        {"ppLabel13", m, header, 0.8, 13.5, 26.2},
        {"ppDBText9", m, header, 27.3, 13.5, 40.5},
        {"ppLabel14", m, header, 0.0, 17.2, 26.5},
        {"ppDBText10", m, header, 27.3, 17.2, 40.5},
        {"ppLabel15", m, header, 69.6, 16.9, -1},
        {"ppDBText11", m, header, 87.8, 16.9, 17.5},
        {"ppLabel16", m, header, 196.3, 13.0, -1},
        {"ppDBText12", m, header, 245.8, 13.0, 17.5},
        {"ppLabel17", m, header, 196.3, 16.9, -1},
        // the lot grid: first cell of the block at 231.5, 16.4
        {"ppDBText13", m + 231.5, header + 16.4, 3.81 + 0.8, 0.8, 3.2},
        // the half-carcass list: header and first row of the first column
        {"ppShapeCabecalho1", m, list, 0.0, 0.0, 6.9},
        {"ppLabelCabecalho1", m, list, 0.0, 3.7, 6.9},
        {"ppShapeCabecalho2", m, list, 6.6, 0.0, 8.2},
        {"ppShapeCabecalho3", m, list, 14.6, 0.0, 8.7},
        {"ppShapeCabecalho4", m, list, 23.0, 0.0, 15.9},
        {"ppShapeCabecalho5", m, list, 38.6, 0.0, 19.8},
        {"ppShapeCabecalho6", m, list, 58.2, 0.0, 8.5},
        {"ppLabelCabecalho6", m, list, 58.2, 3.7, 8.5},
        {"ppShapeCabecalho7", m, list, 66.4, 0.0, 55.8},
        {"ppLabelCabecalho7", m, list, 66.4, 3.7, 55.8},
        {"ppShapeCabecalho8", m, list, 122.0, 0.0, 19.6},
        {"ppLabelMotivo1", m, list, 122.0, 1.1, 19.6},
        {"ppLabelMotivo2", m, list, 122.0, 3.7, 19.6},
        {"ppShapeLinha1", m, row, 0.0, 0.0, 6.9},
        {"ppShapeLinha2", m, row, 6.6, 0.0, 8.2},
        {"ppShapeLinha3", m, row, 14.6, 0.0, 8.7},
        {"ppShapeLinha4", m, row, 23.0, 0.0, 15.9},
        {"ppShapeLinha5", m, row, 38.6, 0.0, 19.8},
        {"ppShapeLinha6", m, row, 58.2, 0.0, 8.5},
        {"ppDBTextLinha6", m, row, 58.2, 0.2, 8.5},
        {"ppRegionConformePara", m, row, 66.4, 0.0, 55.8},
        {"ppShape18", m, row, 66.4, 0.0, 55.8},
        {"ppShapeLinha8", m, row, 122.0, 0.0, 19.6},
        // totals
        {"ppShape6", m, totalsTop, 0.0, 6.9, 63.2},
        {"ppLabel18", m, totalsTop, 1.9, 8.2, -1},
        {"ppShape7", m, totalsTop, 0.0, 13.0, 41.8},
        {"ppShape8", m, totalsTop, 41.5, 13.0, 21.7},
        {"ppLabel19", m, totalsTop, 1.9, 14.0, -1},
        {"ppLabel20", m, totalsTop, 45.8, 14.3, 12.6},
        {"ppLine1", m, totalsTop + 18.0, 0.0, 0.0, 0.0},
        {"ppLine2", m, totalsTop + 18.0, 41.5, 0.0, 0.0},
        {"ppLine3", m, totalsTop + 18.0, 63.0, 0.0, 0.0},
        {"ppDBText14", m, totalsTop + 18.0, 1.9, 0.3, 36.5},
        {"ppDBText15", m, totalsTop + 18.0, 46.3, 0.3, 12.2},
        {"ppShape9", m, sumTop, 0.0, 0.0, 63.2},
        {"ppLine4", m, sumTop, 41.5, 0.0, 0.0},
        {"ppDBCalc1", m, sumTop, 46.3, 0.5, 12.2},
        // pH legend
        {"ppShape10", m, legendTop, 0.0, 3.4, 104.0},
        {"ppLabel21", m, legendTop, 1.3, 4.2, -1},
        {"ppShape11", m, legendTop, 0.0, 8.2, 72.5},
        {"ppShape12", m, legendTop, 72.2, 8.2, 31.8},
        {"ppLabel22", m, legendTop, 1.3, 9.3, -1},
        {"ppDBText16", m, legendTop, 74.6, 9.3, 27.5},
        {"ppShape13", m, legendTop + 13.2, 0.0, 0.0, 104.0},
        {"ppDBText17", m, legendTop + 13.2, 1.3, 0.3, 69.6},
        {"ppLine5", m, legendTop + 13.2, 72.2, 0.0, 0.0},
        {"ppDBText18", m, legendTop + 13.2, 74.6, 0.3, 27.5},
        // disqualification summary
        {"ppLabel23", m, reasonsTop, 0.5, 1.9, -1},
        {"ppShape14", m, reasonsTop, 0.3, 7.1, 166.2},
        {"ppLine6", m, reasonsTop, 14.3, 7.1, 0.0},
        {"ppLine7", m, reasonsTop, 148.4, 7.1, 0.0},
        {"ppLabel24", m, reasonsTop, 1.3, 9.8, 11.1},
        {"ppLabel25", m, reasonsTop, 16.7, 9.8, -1},
        {"ppLabel26", m, reasonsTop, 150.0, 10.1, 14.6},
        {"ppShape15", m, reasonsTop + 14.6, 0.3, 0.0, 14.5},
        {"ppShape16", m, reasonsTop + 14.6, 14.3, 0.0, 134.4},
        {"ppShape17", m, reasonsTop + 14.6, 148.4, 0.0, 18.0},
        {"ppDBText19", m, reasonsTop + 14.6, 1.6, 0.5, 10.8},
        {"ppDBText20", m, reasonsTop + 14.6, 16.7, 0.5, 128.9},
        {"ppDBText21", m, reasonsTop + 14.6, 151.6, 0.5, 11.4},
        // page footer
        {"ppLine8", m, footer, 3.4, 13.0, 58.7},
        {"ppLabel28", m, footer, 13.5, 13.5, 38.6},
        {"ppLine9", m, footer, 112.7, 13.0, 58.7},
        {"ppLabel29", m, footer, 122.8, 13.5, 38.6},
        {"ppLine10", m, footer, 224.6, 13.0, 58.7},
        {"ppLabel30", m, footer, 234.7, 13.5, 38.6},
        {"ppLine11", m, footer, 0.0, 19.05, 284.3},
        {"ppLabel31", m, footer, 0.8, 19.3, -1},
        {"ppLabel32", m, footer, 104.5, 19.3, -1},
        {"ppDBText22", m, footer, 116.7, 19.3, 51.1},
    };
    for (const auto& c : cases) {
        // Since the first drawing in the document is taken, an element of a repeating band is
        // checked at its first occurrence. That is why the list entries use the first column and
        // the first row as their origin.
        const DrawOp* op = first(doc, c.name);
        ASSERT_NE(op, nullptr) << c.name;
        EXPECT_NEAR(op->x, c.x + c.left, 0.1) << c.name;
        EXPECT_NEAR(op->y, c.y + c.top, 0.1) << c.name;
        // A width of 0.0 is still checked, which holds the vertical lines to no horizontal extent.
        // A negative width skips the check, for texts whose drawn width depends on their content.
        if (c.width >= 0) {
            EXPECT_NEAR(op->w, c.width, 0.1) << c.name;
        }
    }
    // The logo keeps its aspect ratio, centred in its box of 45.0 x 16.4 mm at 0.0, 1.1.
    const DrawOp* logo = first(doc, "ppImage1");
    // The size of the logo depends on the image, so its centre is tested instead of its corner:
    // 6.35 + 22.5 = 28.85 across and 6.35 + 1.1 + 8.2 = 15.65 down.
    ASSERT_NE(logo, nullptr);
    EXPECT_NEAR(logo->x + logo->w / 2, m + 22.5, 0.1);
    EXPECT_NEAR(logo->y + logo->h / 2, m + 1.1 + 8.2, 0.1);
    // The centre alone would also be right for a logo larger than its box, so the drawn rectangle
    // must lie inside the box too, with 0.1 mm of tolerance on each side.
    EXPECT_TRUE(
        QRectF(m, m + 1.1, 45.0, 16.4).adjusted(-0.1, -0.1, 0.1, 0.1).contains(logo->rect()));
    // The second column of the list starts 142.748 mm to the right of the first.
    const auto headers = doc.find(0, "ppShapeCabecalho1");
    // The column header is drawn once per column, so two drawings on the first page mean two
    // columns. The size must be certain before headers[1] is read.
    ASSERT_EQ(headers.size(), 2u) << "the first opening's list fills two columns";
    EXPECT_NEAR(headers[1]->x, second, 0.1);
    // Right edges kept: the federal inspection text and the page number grow leftwards.
    const DrawOp* sif = first(doc, "ppDBText4");
    ASSERT_NE(sif, nullptr);
    // The left edge moves with the length of the text, so x + w is compared: 6.35 + 271.5 =
    // 277.85.
    EXPECT_NEAR(sif->x + sif->w, m + 271.5, 0.1);
    EXPECT_NEAR(sif->y, m + 42.3, 0.1);
    const DrawOp* pageNumber = first(doc, "ppSystemVariable2");
    ASSERT_NE(pageNumber, nullptr);
    // The right edge is the box's left plus its width, 268.6 + 11.1 = 279.7 from the margin, or
    // 286.05 on the page.
    EXPECT_NEAR(pageNumber->x + pageNumber->w, m + 268.6 + 11.1, 0.1);
    EXPECT_EQ(pageNumber->align, reportengine::Alignment::Right)
        << "right-aligned, so it grows leftwards";
}

TEST_F(R10ReportTest, EachOpeningHasItsOwnPageHeaderListAndTotals)
{
    Document doc;
    generate(doc);
    // The row count is read after generating because generate() is what opens the main data set.
    const int openings = data->cds_Relatorio.rowCount();
    // Equality also rules out a header repeated on the pages where a long list continues, as each
    // repeat would add one to the count.
    EXPECT_EQ(count(doc, "ppDBText5"), openings) << "one opening header per main row";
    EXPECT_EQ(count(doc, "ppShape6"), openings) << "one totals block per opening";
    // Every header starts a page: right under the page header.
    for (int p = 0; p < doc.pageCount(); ++p) {
        for (const DrawOp* op : doc.find(p, "ppShape3")) {
            // ppShape3 sits at the very top of its band, so its y is the band's y. A header
            // printed below another opening's rows would have a larger value than 53.95.
            EXPECT_NEAR(op->y, 6.35 + 47.6, 0.1) << "page " << p + 1;
        }
    }
    // Every header is followed on its page by its list's column header.
    for (int p = 0; p < doc.pageCount(); ++p) {
        if (!doc.find(p, "ppShape3").empty()) {
            EXPECT_FALSE(doc.find(p, "ppShapeCabecalho1").empty())
                << "page " << p + 1 << " holds a header without its list";
        }
    }
    // Page indexes start at 0, so pageCount() - 1 is the last page.
    EXPECT_FALSE(doc.find(doc.pageCount() - 1, "ppShape14").empty())
        << "the disqualification summary closes the report";
    // R10_PDF=file keeps the document for a look.
    if (qEnvironmentVariableIsSet("R10_PDF")) {
        // The variable holds the path of the PDF to write. A failed write is reported with the
        // target's error text but does not stop the test.
        QString error;
        EXPECT_TRUE(reportengine::PdfTarget(qEnvironmentVariable("R10_PDF")).output(doc, &error))
            << error.toStdString();
    }
}

TEST_F(R10ReportTest, LegendKeysAreBuiltOnceAndTheLogoLoadsOnce)
{
    Document doc;
    generate(doc);
    // Two statements per run, whatever the number of openings. Building the legend again for each
    // opening would make this count grow with the main rows.
    EXPECT_EQ(keyClears, 2) << "keys 5 and 6 cleared once each per generation";
    Document again;
    // The second run uses the same report object with a new document, which is what lets the
    // totals tell work done per generation from work done per report.
    generate(again);
    EXPECT_EQ(keyClears, 4);
    EXPECT_EQ(logoReads, 1) << "a second run keeps the logo";
    // One read is not enough by itself: the kept image must also be drawn in the second document.
    EXPECT_FALSE(again.find(0, "ppImage1").empty());
}

TEST_F(R10ReportTest, StatusCellIsRedWithWhiteTextExactlyWhenTheHalfHasReasons)
{
    Document doc;
    generate(doc);
    int red = 0, white = 0;
    for (int p = 0; p < doc.pageCount(); ++p) {
        const auto cells = doc.find(p, "ppShape18");
        const auto texts = doc.find(p, "ppDBText24");
        const auto reasons = doc.find(p, "ppDBTextLinha8");
        // The three lists are matched by position, so entry k of each has to belong to the same
        // row. This needs a drawing of the reasons text even where it is blank, and equal sizes
        // also keep the indexing below within bounds.
        ASSERT_EQ(cells.size(), reasons.size());
        ASSERT_EQ(cells.size(), texts.size());
        for (size_t k = 0; k < cells.size(); ++k) {
            // Trimming makes a text of blanks count as no reason, the same as an empty one.
            const bool has = !reasons[k]->text.trimmed().isEmpty();
            // A drawing carries a reference to its style, and the document resolves it. Shapes and
            // texts are looked up through separate calls, so the fill comes from the cell and the
            // ink from the text inside it.
            const QRgb fill = doc.shapeStyleAt(cells[k]->style).fill;
            const QRgb ink = doc.textStyleAt(texts[k]->style).color;
            EXPECT_EQ(fill, has ? qRgb(255, 0, 0) : qRgb(255, 255, 255))
                << "page " << p + 1 << " row " << k;
            EXPECT_EQ(ink, has ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
            (has ? red : white)++;
        }
    }
    // The loop would also pass on a document without rows, or with rows of one kind only. Both
    // counts must be above zero for the two colour cases to have been tested.
    EXPECT_GT(red, 0);
    EXPECT_GT(white, 0);
}

TEST_F(R10ReportTest, EmissionDateFollowsTheCompanySetting)
{
    // Both values run through the same report, so the setting has to be read at generation and not
    // when the report is built.
    for (const bool on : {false, true}) {
        state.ImprimiDataEmissao = on;
        Document doc;
        generate(doc);
        // The label and the date stand once on each page when switched on: a document of four
        // pages gives 4, and 0 when off.
        EXPECT_EQ(count(doc, "ppLabel7"), on ? doc.pageCount() : 0);
        EXPECT_EQ(count(doc, "ppSystemVariable1"), on ? doc.pageCount() : 0);
    }
}

// A small plant whose opening 7 holds nine lots, and one half whose status is a long text.
class R10ReportFixture : public R10ReportTest
{
protected:
    // Building the rows and loading them happens inside settings(), because the base SetUp asks
    // for the settings just before it connects. The database is thus filled before the first
    // query.
    QByteArray settings() override
    {
        // The small plant's statements come first, since the rows added below refer to records
        // they do not create, such as opening 7 and order 100.
        QStringList rows = testsupport::smallPlant();
        // Each pass adds one lot with one animal and one half in opening 7. For k = 1 that is lot
        // 1001 with sequence 2 and animal 11 with tag B11; for k = 8 it is lot 1008 with sequence
        // 9. A marker such as %1 is replaced wherever it occurs, so one arg() fills several
        // columns.
        for (int k = 1; k <= 8; ++k) {
            rows << QString(
                        "INSERT INTO VORLA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, "
                        "SEQUENCIA, DATA, ID_DESTINO_ABATE) VALUES (%1, 100, %2, "
                        "'2026-12-15 00:00:00', 3)")
                        .arg(1000 + k)
                        .arg(1 + k)
                 << QString("INSERT INTO VORLA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, "
                            "ID_LOTE_ABATE, CODIGO_EMPRESA, DATA_ABATE, SEQUENCIA_ABATE, "
                            "NUMERO_BRINCO, RESULTADO_CLASSIFICACAO, ID_TIPIFICACAO, "
                            "ID_ENDERECO_ALMOXARIFADO) VALUES (%1, %2, 1, '2026-12-15 00:00:00', "
                            "%1, 'B%1', 'EX', 1, 11)")
                        .arg(10 + k)
                        .arg(1000 + k)
                 << QString("INSERT INTO VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM "
                            "(ID_HISTORICO_ABERTURA_CAMARA_ITEM, ID_HISTORICO_ABERTURA_CAMARA, "
                            "ID_REGISTRO_ABATE, BANDA, VALOR_PH, ID_DESTINO_ABATE) VALUES (%1, 7, "
                            "%1, 1, 5.7, 1)")
                        .arg(10 + k);
        }
        // The long status text is a new classification, and the update gives it to animal 1. The
        // insert stands before the update so that id 7 exists when it is referred to.
        rows
            << "INSERT INTO VORLA_PEC.TIPIFICACAO_GADO (ID_TIPIFICACAO_GADO, GRAXARIA, "
               "MOTIVO_DESCLASSIFICACAO) VALUES (7, 1, 'Carcaça destinada à graxaria por "
               "contusões extensas no traseiro e no dianteiro, conforme laudo da inspeção')"
            << "UPDATE VORLA_PEC.REGISTRO_ABATE SET ID_TIPIFICACAO = 7 WHERE ID_REGISTRO_ABATE = 1";
        fixture.load(rows);
        return fixture.settings();
    }
    void SetUp() override
    {
        // The base SetUp must run first: it connects and sets the filters to the demo plant's line
        // and day, which are then replaced by those of the small plant.
        R10ReportTest::SetUp();
        state.filtros.idLinhaProducao = 10;
        state.filtros.dataAbate = QDate(2026, 12, 15);
    }
    testsupport::ErpFixture fixture;
};

TEST_F(R10ReportFixture, LotGridWrapsPastSevenLotsAndTheStatusCellGrowsWithItsText)
{
    Document doc;
    generate(doc);
    // Nine lots: seven in the first row of the grid, two in a second row 4.8 mm lower, and
    // the opening header grows with it.
    const auto lots = doc.find(0, "ppDBText13");
    // The lots are indexed up to 8 below, so the count has to be certain first.
    ASSERT_EQ(lots.size(), 9u);
    const double top = lots[0]->y;
    for (size_t k = 0; k < lots.size(); ++k) {
        // Indexes 0 to 6 form the first row of the grid, and 7 and 8 the second.
        EXPECT_NEAR(lots[k]->y, top + (k < 7 ? 0 : 4.8), 0.1) << "lot " << k + 1;
        // The remainder by 7 gives the column, so the eighth lot stands under the first and the
        // ninth under the second.
        EXPECT_NEAR(lots[k]->x, lots[k % 7]->x, 0.1) << "lot " << k + 1;
        // The cells show the lots' sequence numbers, and their order in the document is the order
        // in the grid: 1 to 9.
        EXPECT_EQ(lots[k]->text, QString::number(k + 1));
    }
    const double header = 6.35 + 47.6;
    const DrawOp* frame = first(doc, "ppShape3");
    ASSERT_NE(frame, nullptr);
    // Two grid rows make the header 16.4 + 2 * 4.8 = 26.0 mm high, against 21.7 when the lots fit
    // in one row.
    EXPECT_NEAR(frame->h, 16.4 + 2 * 4.8, 0.1) << "the frame follows the header's growth";
    const DrawOp* listHeader = first(doc, "ppShapeCabecalho1");
    ASSERT_NE(listHeader, nullptr);
    // The list moves down with the header, to 53.95 + 26.0 = 79.95 mm.
    EXPECT_NEAR(listHeader->y, header + 16.4 + 2 * 4.8, 0.1);

    // Both halves of the first animal carry the long status: their cells grow, the other
    // boxes of the row keep 3.2 mm, and the next row starts under the grown cell.
    const auto regions = doc.find(0, "ppRegionConformePara");
    const auto cells = doc.find(0, "ppShape18");
    const auto boxes = doc.find(0, "ppShapeLinha1");
    // Rows 0 to 3 are read below. Rows 0 and 1 are the two halves with the long status, and row 2
    // is the first one with a short status.
    ASSERT_GE(regions.size(), 4u);
    ASSERT_EQ(cells.size(), regions.size());
    ASSERT_EQ(boxes.size(), regions.size());
    // A row with a short status advances the list by 3.7 mm, so a cell clearly above that height
    // has really stretched and forces the next row down.
    EXPECT_GT(regions[0]->h, 3.7 + 0.5);
    EXPECT_NEAR(cells[0]->h, regions[0]->h, 0.1);
    EXPECT_NEAR(boxes[0]->h, 3.2, 0.1);
    // Below a grown cell the next row starts right at the cell's bottom edge, with no extra gap.
    EXPECT_NEAR(boxes[1]->y, boxes[0]->y + regions[0]->h, 0.1);
    EXPECT_NEAR(regions[2]->h, 3.2, 0.1) << "a short status keeps the cell's height";
    EXPECT_NEAR(boxes[2]->y, boxes[1]->y + regions[1]->h, 0.1);
    // A cell of 3.2 mm still advances the list by 3.7, so the row's own height applies as long as
    // the cell does not exceed it.
    EXPECT_NEAR(boxes[3]->y, boxes[2]->y + 3.7, 0.1);
}

} // namespace

namespace
{

// The small plant above with reason "codes" at the pH point that are blanks and control
// characters only (side A of animal 2), beside a real code (side B of animal 1).
class R10BlankCodes : public R10ReportFixture
{
protected:
    QByteArray settings() override
    {
        // The call to the parent loads the plant, and it has to come first because the anomalies
        // below refer to animals 1 and 2. The second load adds to the same database, so the
        // settings already obtained stay in use.
        const QByteArray settings = R10ReportFixture::settings();
        // SQL's char() is used because 9 is a tab and 13 a carriage return: the stored code is
        // blank, tab, blank, carriage return, and no visible character.
        fixture.load({"INSERT INTO VORLA_PEC.HISTORICO_ANOMALIA (ID_HISTORICO_ANOMALIA, "
                      "ID_REGISTRO_ABATE, PONTO_CONTROLE, RESULTADO_CLASSIFICACAO, BANDA, "
                      "CODIGO_MOTIVO) VALUES (30, 2, 'PH', 'NR', 'A', ' ' || char(9) || ' ' || "
                      "char(13)), (31, 1, 'PH', 'NR', 'B', 15)"});
        return settings;
    }
};

// Codes are what is left after blanks and control characters: a text of those alone is no
// reason, and the status cell stays white with black text; a real code turns it red.
TEST_F(R10BlankCodes, StatusCellStaysWhiteForReasonsOfBlanksAndControlCharactersOnly)
{
    Document doc;
    generate(doc);
    struct Row {
        QString half; // lot|sequence|side
        bool red;
    };
    // Side A of animal 1 has no reason although side B of the same animal has one, so the colour
    // must follow the half and not the animal. The third row is the half with the blank codes.
    const Row rows[] = {{"1|1|A", false}, {"1|1|B", true}, {"1|2|A", false}};
    QStringList found;
    for (int p = 0; p < doc.pageCount(); ++p) {
        const auto cells = doc.find(p, "ppShape18");
        const auto texts = doc.find(p, "ppDBText24");
        const auto lots = doc.find(p, "ppDBTextLinha1");
        const auto sequences = doc.find(p, "ppDBTextLinha2");
        const auto sides = doc.find(p, "ppDBTextLinha3");
        ASSERT_EQ(cells.size(), lots.size());
        for (size_t k = 0; k < cells.size(); ++k) {
            // The key is put together from the texts drawn in the row, so a half is found wherever
            // the layout has placed it.
            const QString half = lots[k]->text + '|' + sequences[k]->text + '|' + sides[k]->text;
            for (const Row& r : rows) {
                if (r.half != half) {
                    continue;
                }
                // Each match is recorded, because the colour checks run for matching rows alone
                // and would pass silently if none were found.
                found << half;
                EXPECT_EQ(doc.shapeStyleAt(cells[k]->style).fill,
                          r.red ? qRgb(255, 0, 0) : qRgb(255, 255, 255))
                    << half.toStdString();
                EXPECT_EQ(doc.textStyleAt(texts[k]->style).color,
                          r.red ? qRgb(255, 255, 255) : qRgb(0, 0, 0))
                    << half.toStdString();
            }
        }
    }
    // One entry for each of the three halves is expected. On a failure the joined list shows which
    // ones were drawn.
    EXPECT_EQ(found.size(), 3) << found.join(", ").toStdString();
    // The blank codes reach the row as they are.
    data->openRelatorio(state.filtros);
    // The data sets are opened again and read directly, without the report in between.
    data->openRelatorioItem(state.filtros);
    bool blankCodes = false;
    for (data->cds_RelatorioItem.first(); !data->cds_RelatorioItem.eof();
         data->cds_RelatorioItem.next()) {
        const QString codes = data->cds_RelatorioItem.field("ANOMALIAS").toString();
        // A field that is not empty but trims to nothing holds the blank codes. Without this check
        // the cell could be white simply because the codes had been lost before they reached the
        // report.
        blankCodes = blankCodes || (!codes.isEmpty() && codes.trimmed().isEmpty());
    }
    EXPECT_TRUE(blankCodes);
}

} // namespace

namespace
{

// Opening 7 of the small plant with 59 halves: more rows than the 2 x 26 under its header,
// fewer than the 2 x 32 of a page without one.
class R10LongList : public R10ReportTest
{
protected:
    // The loop adds animals 10 to 65, which is 56 halves, and the small plant supplies the other 3
    // of the 59. The new animals share lot 1000, so the lot grid does not grow and the header
    // keeps its usual height.
    QByteArray settings() override
    {
        QStringList rows = testsupport::smallPlant();
        for (int k = 10; k < 66; ++k) {
            rows << QString("INSERT INTO VORLA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, "
                            "ID_LOTE_ABATE, CODIGO_EMPRESA, DATA_ABATE, SEQUENCIA_ABATE, "
                            "NUMERO_BRINCO, RESULTADO_CLASSIFICACAO, ID_TIPIFICACAO, "
                            "ID_ENDERECO_ALMOXARIFADO) VALUES (%1, 1000, 1, '2026-12-15 00:00:00', "
                            "%1, 'B%1', 'EX', 1, 11)")
                        .arg(k)
                 << QString("INSERT INTO VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM "
                            "(ID_HISTORICO_ABERTURA_CAMARA_ITEM, ID_HISTORICO_ABERTURA_CAMARA, "
                            "ID_REGISTRO_ABATE, BANDA, VALOR_PH, ID_DESTINO_ABATE) VALUES (%1, 7, "
                            "%1, 1, 5.7, 1)")
                        .arg(k);
        }
        fixture.load(rows);
        return fixture.settings();
    }
    void SetUp() override
    {
        // As in the other small-plant fixture, the filters are replaced after the base SetUp,
        // which would otherwise overwrite them with the demo plant's.
        R10ReportTest::SetUp();
        state.filtros.idLinhaProducao = 10;
        state.filtros.dataAbate = QDate(2026, 12, 15);
    }
    testsupport::ErpFixture fixture;
};

TEST_F(R10LongList, AListTooLongForTheRoomUnderItsHeaderStartsThere)
{
    Document doc;
    generate(doc);
    // Every page with an opening header holds its list's column header and first rows right
    // under it, and the rows of the opening add up over its pages.
    const double listTop = 6.35 + 47.6 + 21.7;
    int headers = 0;
    for (int p = 0; p < doc.pageCount(); ++p) {
        const auto heading = doc.find(p, "ppShape3");
        // Pages without an opening header, such as those continuing a list, are skipped; the
        // checks below concern the start of a list.
        if (heading.empty()) {
            continue;
        }
        ++headers;
        const auto columnHeaders = doc.find(p, "ppShapeCabecalho1");
        // This must stop the test, since front() below needs at least one column header.
        ASSERT_FALSE(columnHeaders.empty()) << "page " << p + 1 << " holds its header alone";
        EXPECT_NEAR(columnHeaders.front()->y, listTop, 0.1) << "page " << p + 1;
        // A column header with no rows under it would still leave the opening's header standing
        // alone, so rows are required on the same page.
        EXPECT_FALSE(doc.find(p, "ppDBTextLinha2").empty()) << "page " << p + 1;
    }
    // Counting the headers shows that none is missing and none is repeated on a continuation page.
    EXPECT_EQ(headers, data->cds_Relatorio.rowCount());
    // Opening 7 (chamber 10) comes first: 26 rows in each column under its header, the other
    // 7 on the next page.
    ASSERT_GE(doc.pageCount(), 2);
    // The rows begin at 75.65 + 7.1 = 82.75 mm and the footer at 181.15, which leaves 98.4 mm. At
    // 3.7 mm a row that is 26 whole rows, and two columns hold 52.
    EXPECT_EQ(doc.find(0, "ppDBTextLinha2").size(), 52u);
    // Seven rows and no more: the next opening starts on a page of its own, so none of its rows
    // can follow here although there is room for them.
    EXPECT_EQ(doc.find(1, "ppDBTextLinha2").size(), 59u - 52u);
}

} // namespace
