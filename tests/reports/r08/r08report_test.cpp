// The template generated straight from the data sets, without the form.
#include "reports/r08/r08report.h"

#include "demodb.h"
#include "erpfixture.h"
#include "reportengine/document.h"
#include "reportengine/generator.h"
#include "reportengine/pdftarget.h"
#include "session/dbconnection.h"
#include "session/globallibrary.h"
#include "session/serverroutines.h"
#include "session/settingstext.h"
#include "smallplant.h"
#include "support/pdfread.h"
#include "support/plantdaysession.h"
#include "support/qtprint.h"

#include <QMap>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace
{

TEST(R08Report, TheChamberListOfTwoMainRowsPrintsOnceAndTheLogoLoadsOnce)
{
    testdemo::PlantDaySession day;
    session::TGlobal_Library& library = day.library;
    {
        r08::R08Data data(library.DBXConnection());
        const auto state = day.stateOfTheDay<r08::R08FormState>();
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
        const QStringList pages = testsupport::pdfPagesText(pdf);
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
    testdemo::PlantDaySession day;
    r08::R08Data data(day.library.DBXConnection());
    const auto state = day.stateOfTheDay<r08::R08FormState>();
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

TEST(R08ReportSmallPlant, AChamberWhoseLotsHaveNoClassificationPrintsNoLotNumber)
{
    // Chamber 20 holds only a half of animal 3, whose classification is still empty: its lot
    // is not among the chamber's lots, while chamber 10, printed before it, lists lot 1.
    testsupport::ErpFixture fixture;
    fixture.load(testsupport::smallPlant());
    fixture.load({"UPDATE VORLA_MAT.CAMARA SET NUMERO_CAMARA = 20 WHERE ID_CAMARA = 2"});
    session::SessionScope scope;
    session::TGlobal_Library& library = scope.module();
    library.Connect(session::SettingsText::parse(fixture.settings()));
    r08::R08Data data(library.DBXConnection());
    r08::R08FormState state;
    state.filtros.idLinhaProducao = 10;
    state.filtros.dataAbate = QDate(2026, 12, 15);
    r08::R08Report report(data, state, [] { return std::optional<QImage>(); });
    data.openRelatorio(state.filtros);
    reportengine::Document doc;
    reportengine::Generator generator;
    ASSERT_EQ(generator.generate(report.ppRel, doc), reportengine::Document::State::Complete)
        << doc.errorText().toStdString();
    struct Expected {
        const char* camara;
        const char* total;
        QStringList lots;
        int halves;
    };
    const Expected expected[] = {{"10 - Câmara Dez", "5", {"1"}, 5},
                                 {"20 - Câmara Dois", "1", {}, 1}};
    ASSERT_EQ(doc.pageCount(), 3) << "two chambers and the summary";
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(expected[p].camara);
        ASSERT_EQ(doc.find(p, "ppDBText20").size(), 1u);
        EXPECT_EQ(doc.find(p, "ppDBText20").front()->text, expected[p].camara);
        ASSERT_EQ(doc.find(p, "ppDBText17").size(), 1u);
        EXPECT_EQ(doc.find(p, "ppDBText17").front()->text, expected[p].total);
        QStringList lots;
        for (const reportengine::DrawOp* op : doc.find(p, "ppDBText3")) {
            lots << op->text;
        }
        EXPECT_EQ(lots, expected[p].lots);
        EXPECT_EQ(int(doc.find(p, "ppDBText25").size()), expected[p].halves);
    }
}

// Two days of the plant where one chamber's list fills its first column and the chamber was
// opened a second time, the lots carry a time of day, one lot of the demo day is dated the day
// before (its chamber then has a list for each day), and a few halves hang in another
// company's chamber of the same number, which closes between the two closings of the first.
class R08ReportRuling : public ::testing::Test
{
protected:
    // The day as the SQL text needs it. It must stay equal to options.date below and to the filter
    // date of the test, or the updates would match no rows of the reported day.
    static constexpr const char* kDay = "2026-12-15";

    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        folder = new QString(dir->filePath("erp"));
        demodata::DemoOptions options;
        options.date = QDate(2026, 12, 15);
        options.days = 2;
        options.rolePassword = QString::fromLatin1(testdemo::kRolePassword);
        demodata::generateDemoDatabase(*folder, options);
        // Codes are company * 100 + number: 101 and 201 are both chamber 1.
        const QString line = "SELECT ID_ORDEM_COMPRA_GADO FROM VORLA_PEC.ORDEM_COMPRA_GADO "
                             "WHERE ID_LINHA_PRODUCAO = 1";
        auto chamber = [](int code) {
            return QString("(SELECT ID_CAMARA FROM VORLA_MAT.CAMARA WHERE CODIGO_CAMARA = %1)")
                .arg(code);
        };
        auto address = [&](int code) {
            return QString("(SELECT MIN(ID_ENDERECO_ALMOXARIFADO) FROM "
                           "VORLA_MAT.ENDERECO_ALMOXARIFADO WHERE ID_CAMARA = %1)")
                .arg(chamber(code));
        };
        auto animalsIn = [&](const QString& alias, const QString& chambers) {
            return QString("%1.DATA_ABATE = '%2 00:00:00' AND %1.ID_LOTE_ABATE IN (SELECT "
                           "ID_LOTE_ABATE FROM VORLA_PEC.LOTE_ABATE WHERE ID_ORDEM_COMPRA_GADO "
                           "IN (%3)) AND %1.ID_ENDERECO_ALMOXARIFADO IN (SELECT "
                           "ID_ENDERECO_ALMOXARIFADO FROM VORLA_MAT.ENDERECO_ALMOXARIFADO E "
                           "JOIN VORLA_MAT.CAMARA C ON C.ID_CAMARA = E.ID_CAMARA WHERE "
                           "C.CODIGO_CAMARA IN (%4))")
                .arg(alias, kDay, line, chambers);
        };
        testsupport::loadInto(
            *folder,
            {// Chamber 1 takes the first 30 animals of chambers 1 and 2, both halves: 60 rows.
             QString("UPDATE VORLA_PEC.REGISTRO_ABATE SET ID_ENDERECO_ALMOXARIFADO_B = NULL, "
                     "ID_ENDERECO_ALMOXARIFADO = CASE WHEN (SELECT COUNT(*) FROM "
                     "VORLA_PEC.REGISTRO_ABATE R2 WHERE %1 AND R2.SEQUENCIA_ABATE < "
                     "REGISTRO_ABATE.SEQUENCIA_ABATE) < 30 THEN %2 ELSE %3 END WHERE %4")
                 .arg(animalsIn("R2", "101, 102"), address(101), address(102),
                      animalsIn("REGISTRO_ABATE", "101, 102")),
             // ...and is opened a second time, closing three hours later.
             QString("INSERT INTO VORLA_PEC.HISTORICO_ABERTURA_CAMARA SELECT (SELECT "
                     "MAX(ID_HISTORICO_ABERTURA_CAMARA) + 1 FROM "
                     "VORLA_PEC.HISTORICO_ABERTURA_CAMARA), ID_CAMARA, ID_LINHA_PRODUCAO, "
                     "DATA_ABATE, DATA_ABERTURA_CAMARA, datetime(DATA_FECHAMENTO_CAMARA, "
                     "'+3 hours'), DATA_INICIO_COLETA, DATA_FIM_COLETA, MATURACAO, "
                     "ID_ENTIDADE_FUNCIONARIO FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA WHERE "
                     "ID_CAMARA = %1 AND DATA_ABATE = '%2 00:00:00'")
                 .arg(chamber(101), kDay),
             // The other company's chamber 1 closes between the two closings of this one.
             QString("UPDATE VORLA_PEC.HISTORICO_ABERTURA_CAMARA SET DATA_FECHAMENTO_CAMARA = "
                     "(SELECT datetime(MIN(H.DATA_FECHAMENTO_CAMARA), '+1 hours') FROM "
                     "VORLA_PEC.HISTORICO_ABERTURA_CAMARA H WHERE H.ID_CAMARA = %1 AND "
                     "H.DATA_ABATE = '%3 00:00:00') WHERE ID_CAMARA = %2 AND DATA_ABATE = "
                     "'%3 00:00:00'")
                 .arg(chamber(101), chamber(201), kDay),
             // Every lot of the day gets a time of its own.
             QString("UPDATE VORLA_PEC.LOTE_ABATE SET DATA = substr(DATA, 1, 11) || "
                     "substr('0' || (5 + SEQUENCIA %% 12), -2) || ':' || "
                     "substr('0' || (SEQUENCIA %% 60), -2) || ':00' WHERE "
                     "ID_ORDEM_COMPRA_GADO IN (%1) AND DATA = '%2 00:00:00'")
                 .arg(line, kDay)
                 .replace("%%", "%"),
             // The lot of chamber 5's first animal was registered the day before.
             QString("UPDATE VORLA_PEC.LOTE_ABATE SET DATA = '2026-12-14 09:30:00' WHERE "
                     "ID_LOTE_ABATE = (SELECT R.ID_LOTE_ABATE FROM VORLA_PEC.REGISTRO_ABATE R "
                     "WHERE %1 ORDER BY R.SEQUENCIA_ABATE LIMIT 1)")
                 .arg(animalsIn("R", "105")),
             // Five animals of chamber 6 hang in the other company's chamber 1.
             QString("UPDATE VORLA_PEC.REGISTRO_ABATE SET ID_ENDERECO_ALMOXARIFADO = %1, "
                     "ID_ENDERECO_ALMOXARIFADO_B = NULL WHERE ID_REGISTRO_ABATE IN (SELECT "
                     "R.ID_REGISTRO_ABATE FROM VORLA_PEC.REGISTRO_ABATE R WHERE %2 ORDER BY "
                     "R.SEQUENCIA_ABATE LIMIT 5)")
                 .arg(address(201), animalsIn("R", "106"))});
    }
    static void TearDownTestSuite()
    {
        delete folder;
        delete dir;
    }

    // Holds both what was read from the pages and what the tables call for, so the two can be
    // compared field by field. The days are filled on the expected side alone.
    struct Heading {
        QString camara;
        int total = 0;
        QStringList lots;
        QStringList halves; // "lot|sequence|side", as listed
        QSet<QString> days; // expected: the slaughter days its halves come from
    };

    // What each chamber heading must show, from the tables: the chambers the day's halves of
    // the line reach, by number then id; under each, the halves of the line in that chamber
    // slaughtered on any day its lots are dated, and the lots of those with a classification.
    static QList<Heading> expectedHeadings()
    {
        // Returns number, id, heading text and lot day. Both halves of an animal count, the second
        // falling back to the first one's address when it has none. A chamber whose lots carry two
        // dates comes back as two rows, kept together by the ordering.
        const QString reach = QString(R"(
SELECT DISTINCT C.NUMERO_CAMARA, C.ID_CAMARA, C.NUMERO_CAMARA || ' - ' || C.DESCRICAO,
       substr(L.DATA, 1, 10)
  FROM (SELECT R.ID_LOTE_ABATE, R.CODIGO_EMPRESA, R.DATA_ABATE, R.ID_ENDERECO_ALMOXARIFADO A
          FROM VORLA_PEC.REGISTRO_ABATE R
        UNION ALL
        SELECT R.ID_LOTE_ABATE, R.CODIGO_EMPRESA, R.DATA_ABATE,
               COALESCE(R.ID_ENDERECO_ALMOXARIFADO_B, R.ID_ENDERECO_ALMOXARIFADO)
          FROM VORLA_PEC.REGISTRO_ABATE R) H
  JOIN VORLA_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = H.ID_LOTE_ABATE
  JOIN VORLA_PEC.ORDEM_COMPRA_GADO OC ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO
  JOIN VORLA_MAT.ENDERECO_ALMOXARIFADO E ON E.ID_ENDERECO_ALMOXARIFADO = H.A
  JOIN VORLA_MAT.CAMARA C ON C.ID_CAMARA = E.ID_CAMARA
 WHERE OC.ID_LINHA_PRODUCAO = 1 AND OC.CODIGO_EMPRESA = 1 AND H.DATA_ABATE = '%1 00:00:00'
   AND C.ATIVO = 1 AND C.TIPO_CAMARA = 'C'
 ORDER BY C.NUMERO_CAMARA, C.ID_CAMARA)")
                                  .arg(kDay);
        // With UTILIZA_DESCLASSIFICACAO_BANDA at 1 an animal gives two rows, A and B, each with
        // its own address and typification; otherwise it gives one row marked AB. The inner join
        // on the typification drops halves without one. No date is filtered here, as the days
        // allowed differ by chamber.
        const QString halves = R"(
SELECT E.ID_CAMARA, substr(H.DATA_ABATE, 1, 10), L.SEQUENCIA, H.SEQUENCIA_ABATE, H.LADO,
       H.RESULTADO_CLASSIFICACAO
  FROM (SELECT R.*, R.ID_ENDERECO_ALMOXARIFADO A, R.ID_TIPIFICACAO T,
               CASE WHEN P.UTILIZA_DESCLASSIFICACAO_BANDA = 1 THEN 'A' ELSE 'AB' END LADO
          FROM VORLA_PEC.REGISTRO_ABATE R
          LEFT JOIN VORLA_PEC.PARAMETROS P ON P.CODIGO_EMPRESA = R.CODIGO_EMPRESA
        UNION ALL
        SELECT R.*, COALESCE(R.ID_ENDERECO_ALMOXARIFADO_B, R.ID_ENDERECO_ALMOXARIFADO),
               R.ID_TIPIFICACAO_B, 'B'
          FROM VORLA_PEC.REGISTRO_ABATE R
          JOIN VORLA_PEC.PARAMETROS P ON P.CODIGO_EMPRESA = R.CODIGO_EMPRESA
         WHERE P.UTILIZA_DESCLASSIFICACAO_BANDA = 1) H
  JOIN VORLA_PEC.TIPIFICACAO_GADO T ON T.ID_TIPIFICACAO_GADO = H.T
  JOIN VORLA_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = H.ID_LOTE_ABATE
  JOIN VORLA_PEC.ORDEM_COMPRA_GADO OC ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO
  JOIN VORLA_MAT.ENDERECO_ALMOXARIFADO E ON E.ID_ENDERECO_ALMOXARIFADO = H.A
 WHERE OC.ID_LINHA_PRODUCAO = 1 AND H.CODIGO_EMPRESA = 1
 ORDER BY L.SEQUENCIA, H.SEQUENCIA_ABATE, H.LADO)";
        QList<Heading> out;
        QList<QString> ids;
        QMap<QString, QSet<QString>> days;
        for (const QString& row : testsupport::sqliteLines(*folder, reach)) {
            const QStringList c = row.split('|');
            if (ids.isEmpty() || ids.back() != c[1]) {
                ids << c[1];
                out.push_back({c[2], 0, {}, {}, {}});
            }
            days[c[1]] << c[3];
        }
        const QStringList rows = testsupport::sqliteLines(*folder, halves);
        for (int k = 0; k < ids.size(); ++k) {
            Heading& h = out[k];
            QSet<int> lots;
            for (const QString& row : rows) {
                const QStringList c = row.split('|');
                if (c[0] == ids[k] && days[ids[k]].contains(c[1])) {
                    h.halves << c[2] + '|' + c[3] + '|' + c[4];
                    h.days << c[1];
                    if (c[5] != "<null>") {
                        lots << c[2].toInt();
                    }
                }
            }
            h.total = h.halves.size();
            QList<int> sortedLots(lots.begin(), lots.end());
            std::sort(sortedLots.begin(), sortedLots.end());
            for (int lot : sortedLots) {
                h.lots << QString::number(lot);
            }
        }
        return out;
    }

    static QTemporaryDir* dir;
    static QString* folder;

    // A session on the two days, R08's data sets on it, and the filters of the demo day's line.
    void SetUp() override
    {
        library.Connect(session::SettingsText::parse(testdemo::settings(*folder)));
        data = std::make_unique<r08::R08Data>(library.DBXConnection());
        filtros.idLinhaProducao = 1;
        filtros.dataAbate = QDate(2026, 12, 15);
    }
    void TearDown() override { data.reset(); }
    session::SessionScope scope;
    session::TGlobal_Library& library = scope.module();
    std::unique_ptr<r08::R08Data> data;
    r08::R08Filtros filtros;
};

QTemporaryDir* R08ReportRuling::dir = nullptr;
QString* R08ReportRuling::folder = nullptr;

TEST_F(R08ReportRuling, AChamberWalkEndedByADatabaseErrorLeavesTheMainDataSetOnItsRow)
{
    data->openRelatorio(filtros);
    session::DataSet& main = data->cds_Relatorio;
    // The first row of a chamber whose rows name two lists: the walk moves to the second.
    int first = -1;
    for (int row = 0; row < main.rowCount() && first < 0; ++row) {
        main.setCurrentRow(row);
        const QVariant camara = main.field("ID_CAMARA");
        QSet<QString> keys;
        for (int r = row; r < main.rowCount(); ++r) {
            main.setCurrentRow(r);
            if (main.field("ID_CAMARA") != camara) {
                break;
            }
            keys.insert(data->listaKey(filtros));
        }
        if (keys.size() > 1) {
            first = row;
        }
    }
    ASSERT_GE(first, 0) << "chamber 5 has a list for each of two days";
    // Takes every parameter the lots' query is given, and fails when run.
    data->cds_lotes.setSql(
        "SELECT NADA FROM DUAL WHERE :ID_CAMARA = :ID_LINHA_PRODUCAO AND :DATA_ABATE IS NULL "
        "AND :filtrarProcedencia = :FILTRARLOTE");
    main.setCurrentRow(first);
    EXPECT_ANY_THROW(data->openCamaraInteira(filtros));
    EXPECT_EQ(main.currentRow(), first);
}

TEST_F(R08ReportRuling, EachHeadingListsEveryHalfOfItsChamberOnceWithItsTotalAndNoBlankPage)
{
    r08::R08FormState state;
    state.filtros = filtros;
    r08::R08Report report(*data, state, [] { return std::optional<QImage>(); });
    data->openRelatorio(state.filtros);
    reportengine::Document doc;
    reportengine::Generator generator;
    ASSERT_EQ(generator.generate(report.ppRel, doc), reportengine::Document::State::Complete)
        << doc.errorText().toStdString();

    // The headings as printed, each with what its pages list (a heading starts a page).
    QSet<QString> frame;
    for (auto kind : {reportengine::BandKind::PageHeader, reportengine::BandKind::PageFooter}) {
        for (const auto& e : report.ppRel.bandIfAny(kind)->elements) {
            frame << e->name;
        }
    }
    QList<Heading> printed;
    QList<int> headingPages;
    bool secondColumnOfChamber1 = false;
    for (int p = 0; p < doc.pageCount(); ++p) {
        bool blank = true;
        for (const reportengine::DrawOp& op : doc.page(p).ops) {
            blank = blank && frame.contains(doc.nameAt(op.name));
        }
        EXPECT_FALSE(blank) << "page " << p + 1 << " holds only the page header and footer";
        const auto heading = doc.find(p, "ppDBText20");
        if (!heading.empty()) {
            Heading h;
            h.camara = heading.front()->text;
            const auto total = doc.find(p, "ppDBText17");
            h.total = total.empty() ? 0 : total.front()->text.toInt();
            for (const reportengine::DrawOp* op : doc.find(p, "ppDBText3")) {
                h.lots << op->text;
            }
            printed << h;
            headingPages << p;
        }
        if (printed.isEmpty()) {
            continue;
        }
        const auto lots = doc.find(p, "ppDBText23");
        const auto sequences = doc.find(p, "ppDBText25");
        const auto sides = doc.find(p, "ppDBText7");
        ASSERT_EQ(lots.size(), sequences.size());
        ASSERT_EQ(sides.size(), sequences.size());
        for (size_t k = 0; k < sequences.size(); ++k) {
            printed.back().halves << lots[k]->text + '|' + sequences[k]->text + '|' +
                                         sides[k]->text;
            secondColumnOfChamber1 =
                secondColumnOfChamber1 || (printed.size() == 1 && sequences[k]->x > 6.35 + 145);
        }
    }

    const QList<Heading> expected = expectedHeadings();
    // The fixture holds what it is meant to: chamber 1's list fills its first column and has
    // more than one main row; two headings share the number 1; a chamber lists two days.
    ASSERT_TRUE(secondColumnOfChamber1);
    const int chamber1 =
        testsupport::sqliteLines(*folder,
                                 "SELECT ID_CAMARA FROM VORLA_MAT.CAMARA WHERE CODIGO_CAMARA = 101")
            .value(0)
            .toInt();
    int mainRowsOfChamber1 = 0;
    for (data->cds_Relatorio.first(); !data->cds_Relatorio.eof(); data->cds_Relatorio.next()) {
        mainRowsOfChamber1 += data->cds_Relatorio.field("ID_CAMARA").toInt() == chamber1;
    }
    ASSERT_GE(mainRowsOfChamber1, 4) << "two openings times lots of several times";
    ASSERT_GE(expected.size(), 3);
    ASSERT_EQ(expected[0].camara, expected[1].camara);
    ASSERT_TRUE(std::any_of(expected.begin(), expected.end(),
                            [](const Heading& h) { return h.days.size() == 2; }));

    QStringList printedNames, expectedNames;
    for (const Heading& h : printed) {
        printedNames << h.camara;
    }
    for (const Heading& h : expected) {
        expectedNames << h.camara;
    }
    ASSERT_EQ(printedNames, expectedNames);
    // The preview's outline names each chamber as its heading reads: the first group node of
    // each heading's page (the lots' nodes, "Lote n", follow it).
    QStringList outline;
    for (int page : headingPages) {
        for (const reportengine::OutlineEntry& e : doc.outline()) {
            if (e.level == 0 && e.page == page) {
                outline << e.text;
                break;
            }
        }
    }
    EXPECT_EQ(outline, expectedNames);
    // Under each chamber's node, the nodes of the lots its list holds ("Lote n"); after the
    // last chamber the summary's node, on the summary's page.
    QList<QSet<QString>> lotNodes;
    const std::vector<reportengine::OutlineEntry>& entries = doc.outline();
    ASSERT_FALSE(entries.empty());
    for (size_t i = 0; i + 1 < entries.size(); ++i) {
        const reportengine::OutlineEntry& e = entries[i];
        ASSERT_TRUE(e.level == 0 || e.level == 1) << e.text.toStdString();
        if (e.level == 0) {
            lotNodes.append(QSet<QString>());
        } else {
            ASSERT_FALSE(lotNodes.isEmpty()) << "a lot before any chamber";
            lotNodes.back() << e.text;
        }
    }
    ASSERT_EQ(lotNodes.size(), expected.size());
    for (int k = 0; k < expected.size(); ++k) {
        QSet<QString> lots;
        for (const QString& half : expected[k].halves) {
            lots << QStringLiteral("Lote %1").arg(half.section('|', 0, 0));
        }
        EXPECT_EQ(lotNodes[k], lots) << expected[k].camara.toStdString();
    }
    EXPECT_EQ(entries.back().level, 0);
    EXPECT_EQ(entries.back().text, QStringLiteral("Resumo"));
    EXPECT_FALSE(doc.find(entries.back().page, "ppDBText32").empty()) << "a summary row";
    for (int k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE(QString("heading %1: %2").arg(k + 1).arg(expected[k].camara).toStdString());
        // The lists of two days come in no set order: compared as sets, each half once.
        QStringList listed = printed[k].halves;
        std::sort(listed.begin(), listed.end());
        QStringList halves = expected[k].halves;
        std::sort(halves.begin(), halves.end());
        EXPECT_EQ(listed, halves);
        EXPECT_EQ(printed[k].total, expected[k].total);
        EXPECT_EQ(printed[k].lots, expected[k].lots);
    }
}

} // namespace
