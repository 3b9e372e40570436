// The data sets of R10 on the demo day and on small fixtures, against queries of their own.
#include "reports/r10/r10data.h"

#include "demodb.h"
#include "erpfixture.h"
#include "reports/r10/r10keys.h"
#include "session/clausulain.h"
#include "session/dbconnection.h"
#include "session/globallibrary.h"
#include "session/sessionscope.h"
#include "session/settingstext.h"
#include "session/sqlstatement.h"
#include "smallplant.h"
#include "support/qtprint.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <memory>

namespace
{

using r10::Key;
using r10::R10Data;
using r10::R10Filtros;

// A session on a database folder and R10's data sets over it.
class R10Session
{
public:
    // The connection must be open before R10Data is built, since R10Data takes it from library.
    // The data sets open nothing by themselves here: each test calls the open methods it needs.
    explicit R10Session(const QByteArray& settings)
    {
        library.Connect(session::SettingsText::parse(settings));
        data = std::make_unique<R10Data>(library.DBXConnection());
    }
    // The data sets work over the connection that library hands out, so they go before scope. The
    // order of the members gives the same sequence; the reset spells it out.
    ~R10Session() { data.reset(); }
    // Rows of a one-off query on the session's connection, as "a|b" lines ("<null>").
    QStringList lines(const QString& sql, const QVariantMap& binds = {})
    {
        // The query runs on the same connection as the data sets, so it sees the key rows they
        // write to VORLA.CLAUSULA_IN. Binds are named without their colon.
        QSqlDatabase db = library.DBXConnection()->database();
        return testsupport::queryLines(db, sql, binds);
    }
    // A data set's rows as "a|b" lines of the named fields.
    static QStringList rows(session::DataSet& ds, const QStringList& fields)
    {
        // Walking the rows leaves ds past its last row. A caller that then opens something
        // depending on the current row has to call first() again. A null field comes out as empty
        // text here, not as "<null>" as in lines().
        QStringList out;
        for (ds.first(); !ds.eof(); ds.next()) {
            QStringList cells;
            for (const QString& f : fields) {
                cells << ds.field(f).toString();
            }
            out << cells.join('|');
        }
        return out;
    }

    // These three are declared in the order they depend on each other: library refers into scope,
    // and data needs the connection of library. Reordering them would bind library to a scope not
    // yet built.
    session::SessionScope scope;
    session::TGlobal_Library& library = scope.module();
    std::unique_ptr<R10Data> data;
};

QByteArray fixtureSettings(const testsupport::ErpFixture& fixture)
{
    return fixture.settings();
}

// Spells a null the way lines() does, so that rows built by hand from fields can be compared with
// rows of a query.
QString text(const QVariant& v)
{
    return v.isNull() ? QString("<null>") : v.toString();
}

// Takes the list by value, so the caller keeps its order. It serves comparisons where the query
// has no ORDER BY and only the content counts, duplicates included.
QStringList sorted(QStringList list)
{
    std::sort(list.begin(), list.end());
    return list;
}

// Runs on the demo day's folder, with line and date taken from the result of building it. The
// situation is left at its default, which the first test expects to print as "Todas".
class R10DemoData : public ::testing::Test
{
protected:
    R10DemoData() : s(testdemo::settings(testdemo::plantDay().folder))
    {
        filtros.idLinhaProducao = testdemo::plantDay().result.demoLineId;
        filtros.dataAbate = testdemo::plantDay().result.demoDate;
    }
    // Binds :LINHA and :DATA for the check queries. The line is a parameter because one test asks
    // for a line other than the demo one.
    QVariantMap day(int line) const
    {
        return {{"LINHA", double(line)}, {"DATA", testdemo::plantDay().result.demoDate}};
    }

    R10Session s;
    R10Filtros filtros;
};

// Openings of a line and date in active cooling chambers with at least one reading, ordered as
// the report prints them; with the chamber's readings over those openings.
const char* const kOpenings =
    "SELECT H.ID_HISTORICO_ABERTURA_CAMARA, C.NUMERO_CAMARA || ' - ' || C.DESCRICAO,\n"
    "       H.DATA_ABERTURA_CAMARA, H.DATA_FECHAMENTO_CAMARA,\n"
    "       (SELECT COUNT(*) FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM I2,\n"
    "               VORLA_PEC.HISTORICO_ABERTURA_CAMARA H2\n"
    "         WHERE I2.ID_HISTORICO_ABERTURA_CAMARA = H2.ID_HISTORICO_ABERTURA_CAMARA\n"
    "           AND H2.ID_CAMARA = H.ID_CAMARA AND H2.ID_LINHA_PRODUCAO = :LINHA\n"
    "           AND H2.DATA_ABATE = :DATA)\n"
    "  FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA H, VORLA_MAT.CAMARA C\n"
    " WHERE C.ID_CAMARA = H.ID_CAMARA AND C.ATIVO = 1 AND C.TIPO_CAMARA = 'C'\n"
    "   AND H.ID_LINHA_PRODUCAO = :LINHA AND H.DATA_ABATE = :DATA\n"
    "   AND EXISTS (SELECT 1 FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM I\n"
    "                WHERE I.ID_HISTORICO_ABERTURA_CAMARA = H.ID_HISTORICO_ABERTURA_CAMARA)";

TEST_F(R10DemoData, OneMainRowPerChamberOpeningInChamberThenOpeningOrder)
{
    struct Opening {
        QString id, chamber;
        QDateTime opened, closed;
        double heads;
    };
    std::vector<Opening> expected;
    // The query counts the readings of the chamber over its openings of that line and day, not
    // those of one opening, so a chamber opened twice shows the same heads on both rows. Two
    // halves make one head, hence the division: 3 readings give 1.5. An opening without closing
    // time yields "<null>", which does not parse and leaves closed invalid.
    for (const QString& line : s.lines(kOpenings, day(filtros.idLinhaProducao))) {
        const QStringList c = line.split('|');
        expected.push_back({c[0], c[1], QDateTime::fromString(c[2], Qt::ISODate),
                            QDateTime::fromString(c[3], Qt::ISODate), c[4].toDouble() / 2});
    }
    // The query has no ORDER BY, so the expected order is set here. The chamber compares as text,
    // which puts "10 - ..." before "2 - ...". The opening time decides between openings of one
    // chamber, and the id, also as text, breaks what ties remain.
    std::sort(expected.begin(), expected.end(), [](const Opening& a, const Opening& b) {
        return std::tie(a.chamber, a.opened, a.id) < std::tie(b.chamber, b.opened, b.id);
    });
    ASSERT_GE(expected.size(), 10u);

    s.data->openRelatorio(filtros);
    session::DataSet& main = s.data->cds_Relatorio;
    // An ASSERT, because the loop below indexes expected by row number without checking it. With
    // more rows than expected it would read past the end.
    ASSERT_EQ(main.rowCount(), int(expected.size()));
    QStringList chambers;
    int row = 0;
    for (main.first(); !main.eof(); main.next(), ++row) {
        const Opening& e = expected[size_t(row)];
        EXPECT_EQ(main.field("ID_HISTORICO_ABERTURA_CAMARA").toString(), e.id);
        EXPECT_EQ(main.field("DESCRICAO_CAMARA").toString(), e.chamber);
        EXPECT_DOUBLE_EQ(main.field("TOTAL_CABECAS_CAMARA").toDouble(), e.heads)
            << e.chamber.toStdString();
        // Hours between opening and closing, hh:mm; blank while the chamber is still open.
        QString hours;
        // Whole minutes, seconds dropped, and hours that run past 24 instead of wrapping. Opened
        // at 08:00:00 and closed the next day at 10:05:40 is 93940 s, so 1565 minutes, so "26:05".
        if (e.closed.isValid()) {
            const qint64 minutes = e.opened.secsTo(e.closed) / 60;
            hours = QString("%1:%2")
                        .arg(minutes / 60, 2, 10, QChar('0'))
                        .arg(minutes % 60, 2, 10, QChar('0'));
        }
        EXPECT_EQ(main.field("TOTAL_HORAS").toString(), hours) << e.chamber.toStdString();
        EXPECT_EQ(main.field("SITUACAO_FILTRO").toString(), "Todas");
        EXPECT_EQ(main.field("USUARIO").toString(), "QUALIDADE");
        chambers << e.chamber;
    }
    // removeDuplicates returns how many entries it took out: 1 means one chamber appears twice and
    // no other repeats. It also leaves the list with first occurrences, which the position check
    // below then uses.
    EXPECT_EQ(chambers.removeDuplicates(), 1) << "the demo day has one chamber opened twice";
    EXPECT_LT(chambers.indexOf(QRegularExpression("^10 - .*")),
              chambers.indexOf(QRegularExpression("^2 - .*")))
        << "chambers sort as text: 10 before 2";
}

// The halves of every opening of a line, by lot, sequence, side and pH, and the totals'
// sum, against the readings of the opening with a typification.
void expectListsMatchTheReadings(R10Session& s, R10Filtros filtros, const QVariantMap& day)
{
    // The readings query has no condition on the classification, so the report must be opened
    // without one too. filtros is a copy, and the caller's situation stays as it was.
    filtros.situacao = r10::Todas;
    s.data->openRelatorio(filtros);
    session::DataSet& main = s.data->cds_Relatorio;
    ASSERT_FALSE(main.isEmpty());
    for (main.first(); !main.eof(); main.next()) {
        // The detail data sets follow the current row of cds_Relatorio: openRelatorioItem gets no
        // opening id, only the filters. The check query is bound to the id of that same row.
        const QVariantMap opening{{"ID", main.field("ID_HISTORICO_ABERTURA_CAMARA")}};
        const QStringList readings = s.lines(
            "SELECT L.SEQUENCIA, R.SEQUENCIA_ABATE, CASE I.BANDA WHEN 1 THEN 'A' ELSE 'B' END,\n"
            "       TO_CHAR(I.VALOR_PH, 'FM90D00')\n"
            "  FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM I, VORLA_PEC.REGISTRO_ABATE R,\n"
            "       VORLA_PEC.LOTE_ABATE L, VORLA_PEC.TIPIFICACAO_GADO T\n"
            " WHERE I.ID_HISTORICO_ABERTURA_CAMARA = :ID AND R.ID_REGISTRO_ABATE = "
            "I.ID_REGISTRO_ABATE\n"
            "   AND L.ID_LOTE_ABATE = R.ID_LOTE_ABATE AND T.ID_TIPIFICACAO_GADO = "
            "R.ID_TIPIFICACAO",
            opening);
        // This call also refreshes CDS_Total for the opening, which is why the totals are read
        // further down without an open call of their own.
        s.data->openRelatorioItem(filtros);
        QStringList listed;
        session::DataSet& items = s.data->cds_RelatorioItem;
        for (items.first(); !items.eof(); items.next()) {
            // Writes a half the way the query does, with two decimals and a decimal comma: lot 1,
            // sequence 2, side A and pH 5.5 become "1|2|A|5,50". Both sides then compare as plain
            // text.
            listed << QString("%1|%2|%3|%4")
                          .arg(items.field("LOTE").toString(), items.field("SEQUENCIAL").toString(),
                               items.field("BANDA").toString())
                          .arg(items.field("VALOR_PH").toDouble(), 0, 'f', 2)
                          .replace('.', ',');
        }
        const QString chamber = main.field("DESCRICAO_CAMARA").toString();
        EXPECT_FALSE(listed.isEmpty()) << chamber.toStdString();
        // Content first, regardless of order, since the query does not sort. The order of the list
        // is checked separately below.
        EXPECT_EQ(sorted(listed), sorted(readings)) << chamber.toStdString();
        QStringList ordered = listed;
        // Lot and sequence compare as numbers, so lot 9 comes before lot 10. Sorting the lines as
        // text would put them the other way round and demand an order the report does not have.
        std::sort(ordered.begin(), ordered.end(), [](const QString& a, const QString& b) {
            const QStringList x = a.split('|'), y = b.split('|');
            return std::make_tuple(x[0].toInt(), x[1].toInt(), x[2]) <
                   std::make_tuple(y[0].toInt(), y[1].toInt(), y[2]);
        });
        EXPECT_EQ(listed, ordered) << "the list runs by lot, sequence and side";

        double sum = 0;
        // QTDE_TOTAL repeats the opening's whole count on each row of the totals, while QUANTIDADE
        // is the share of that row. The first must equal the typified readings on its own, the
        // second only when summed.
        for (s.data->CDS_Total.first(); !s.data->CDS_Total.eof(); s.data->CDS_Total.next()) {
            sum += s.data->CDS_Total.field("QUANTIDADE").toDouble();
            EXPECT_EQ(s.data->CDS_Total.field("QTDE_TOTAL").toDouble(),
                      s.lines("SELECT COUNT(*) FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM I, "
                              "VORLA_PEC.REGISTRO_ABATE R WHERE R.ID_REGISTRO_ABATE = "
                              "I.ID_REGISTRO_ABATE AND R.ID_TIPIFICACAO IS NOT NULL AND "
                              "I.ID_HISTORICO_ABERTURA_CAMARA = :ID",
                              opening)
                          .value(0)
                          .toDouble());
        }
        EXPECT_EQ(sum, readings.size()) << chamber.toStdString();
    }
    Q_UNUSED(day);
}

TEST_F(R10DemoData, EveryOpeningListsItsReadingsAndTotalsAddUp)
{
    expectListsMatchTheReadings(s, filtros, day(filtros.idLinhaProducao));
}

TEST_F(R10DemoData, ALineWhoseCompanyHasNoParametersListsItsHalves)
{
    ASSERT_TRUE(s.lines("SELECT 1 FROM VORLA_PCP.LINHA_PRODUCAO L, VORLA_PEC.PARAMETROS P\n"
                        " WHERE L.ID_LINHA_PRODUCAO = 6 AND P.CODIGO_EMPRESA = L.CODIGO_EMPRESA")
                    .isEmpty());
    filtros.idLinhaProducao = 6;
    expectListsMatchTheReadings(s, filtros, day(6));
}

TEST_F(R10DemoData, SituationChoosesByClassification)
{
    // Half counts of the run per situation, the unclassified ones only under "Todas".
    auto halves = [&](int situacao) {
        // Changes the fixture's filters, so openRelatorio must run again for each situation. The
        // sum is over the openings this run returns, with the item list reopened on each of them.
        filtros.situacao = r10::Situacao(situacao);
        s.data->openRelatorio(filtros);
        int n = 0;
        for (s.data->cds_Relatorio.first(); !s.data->cds_Relatorio.eof();
             s.data->cds_Relatorio.next()) {
            s.data->openRelatorioItem(filtros);
            n += s.data->cds_RelatorioItem.rowCount();
        }
        return n;
    };
    // The condition on ID_TIPIFICACAO matches the item list, which leaves out animals without a
    // typification. The text ends in a line break so that a further "AND ..." can be appended
    // directly.
    const QString readingsBy =
        "SELECT COUNT(*) FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM I,\n"
        "       VORLA_PEC.HISTORICO_ABERTURA_CAMARA H, VORLA_PEC.REGISTRO_ABATE R,\n"
        "       VORLA_MAT.CAMARA C\n"
        " WHERE H.ID_HISTORICO_ABERTURA_CAMARA = "
        "I.ID_HISTORICO_ABERTURA_CAMARA\n"
        "   AND C.ID_CAMARA = H.ID_CAMARA AND C.ATIVO = 1 AND C.TIPO_CAMARA = 'C'\n"
        "   AND R.ID_REGISTRO_ABATE = I.ID_REGISTRO_ABATE\n"
        "   AND R.ID_TIPIFICACAO IS NOT NULL\n"
        "   AND H.ID_LINHA_PRODUCAO = :LINHA AND H.DATA_ABATE = :DATA\n";
    const auto count = [&](const QString& condition) {
        return s.lines(readingsBy + condition, day(filtros.idLinhaProducao)).value(0).toInt();
    };
    const int conforme = count("AND R.RESULTADO_CLASSIFICACAO = 'EX'");
    // In SQL a null is neither equal to 'EX' nor different from it, so unclassified animals fall
    // out of both counts. That is why the count without a condition must exceed the sum of the
    // two.
    const int naoConforme = count("AND R.RESULTADO_CLASSIFICACAO <> 'EX'");
    const int todas = count("");
    EXPECT_GT(conforme, 0);
    EXPECT_GT(naoConforme, 0);
    EXPECT_GT(todas, conforme + naoConforme) << "the demo day has unclassified animals";
    // The numbers are the values of r10::Situacao as the lambda casts them: 0 takes the 'EX'
    // animals, 1 those with another result, 2 leaves the classification out.
    EXPECT_EQ(halves(0), conforme);
    EXPECT_EQ(halves(1), naoConforme);
    EXPECT_EQ(halves(2), todas);
}

TEST_F(R10DemoData, LegendKeysCountEveryHalfAndEveryReasonOfTheRun)
{
    // Fills the key lists for the whole run from the filters, without the main data set being
    // open. Key 5 gets the destinations and key 6 the reasons, and the rest of the test reads what
    // this call wrote.
    s.data->CarregaLegendas(filtros);
    const QVariantMap d = day(filtros.idLinhaProducao);
    // Key 5: one row per reading of the run, by its pH destination.
    EXPECT_EQ(sorted(s.lines("SELECT CARACTER, NUMERO FROM VORLA.CLAUSULA_IN WHERE CHAVE = 5")),
              sorted(s.lines("SELECT D.SIGLA, 1\n"
                             "  FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM I,\n"
                             "       VORLA_PEC.HISTORICO_ABERTURA_CAMARA H,\n"
                             "       VORLA_PEC.REGISTRO_ABATE R, VORLA_PEC.LOTE_ABATE L,\n"
                             "       VORLA_PEC.DESTINO_ABATE D, VORLA_MAT.CAMARA C\n"
                             " WHERE H.ID_HISTORICO_ABERTURA_CAMARA = "
                             "I.ID_HISTORICO_ABERTURA_CAMARA\n"
                             "   AND R.ID_REGISTRO_ABATE = I.ID_REGISTRO_ABATE\n"
                             "   AND L.ID_LOTE_ABATE = R.ID_LOTE_ABATE\n"
                             "   AND D.ID_DESTINO_ABATE = COALESCE(R.PROCEDENCIA_PH, "
                             "L.ID_DESTINO_ABATE)\n"
                             "   AND C.ID_CAMARA = H.ID_CAMARA AND C.ATIVO = 1 AND "
                             "C.TIPO_CAMARA = 'C'\n"
                             "   AND H.ID_LINHA_PRODUCAO = :LINHA AND H.DATA_ABATE = :DATA",
                             d)));
    // The summary: per known reason, the anomalies recorded at the pH point for the side of
    // each reading (the demo line's company disqualifies by side).
    const QStringList expected =
        s.lines("SELECT M.CODIGO, M.DESCRICAO, COUNT(*)\n"
                "  FROM VORLA_PEC.HISTORICO_ANOMALIA A, VORLA_PEC.MOTIVO_DESCLASSIFICACAO M,\n"
                "       VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM I,\n"
                "       VORLA_PEC.HISTORICO_ABERTURA_CAMARA H, VORLA_MAT.CAMARA C\n"
                " WHERE A.PONTO_CONTROLE = 'PH' AND M.CODIGO = A.CODIGO_MOTIVO\n"
                "   AND A.ID_REGISTRO_ABATE = I.ID_REGISTRO_ABATE\n"
                "   AND A.BANDA = CASE I.BANDA WHEN 1 THEN 'A' ELSE 'B' END\n"
                "   AND H.ID_HISTORICO_ABERTURA_CAMARA = I.ID_HISTORICO_ABERTURA_CAMARA\n"
                "   AND C.ID_CAMARA = H.ID_CAMARA AND C.ATIVO = 1 AND C.TIPO_CAMARA = 'C'\n"
                "   AND H.ID_LINHA_PRODUCAO = :LINHA AND H.DATA_ABATE = :DATA\n"
                " GROUP BY M.CODIGO, M.DESCRICAO ORDER BY M.CODIGO",
                d);
    // Two empty lists would be equal, so the demo day has to have reasons for the comparison to
    // mean something.
    ASSERT_FALSE(expected.isEmpty());
    // Takes no filters: it counts the reason rows that CarregaLegendas left under key 6, and so
    // has to come after it.
    s.data->openLegendaAnomalias();
    EXPECT_EQ(R10Session::rows(s.data->cdsLegendaAnomalias, {"CODIGO", "DESCRICAO", "QTDE"}),
              expected);
}

TEST_F(R10DemoData, LegendListsTheRangesOfTheDestinationsMetInTheOpening)
{
    s.data->openRelatorio(filtros);
    // openLegenda needs two things in place: the destinations under key 5, written here once for
    // the run, and a current row in cds_Relatorio, which the loop moves.
    s.data->CarregaLegendas(filtros);
    session::DataSet& main = s.data->cds_Relatorio;
    // Every opening's legend is compared below: the demo day has openings, and legends.
    ASSERT_FALSE(main.isEmpty());
    int legendRows = 0;
    for (main.first(); !main.eof(); main.next()) {
        s.data->openLegenda();
        // An opening with maturation is judged by the *_MATURADO pair of bounds, the others by the
        // plain pair. The choice runs through the query, the caption and the range text, so all
        // three have to switch together.
        const bool maturation = main.field("MATURACAO").toInt() == 1;
        // The column names go in through arg() because a bind can carry a value but not a name.
        // DISTINCT folds the many readings that share a destination into one legend row.
        const QStringList expected = s.lines(
            QString("SELECT DISTINCT A.CLASSIFICACAO_RASTREABILIDADE, A.SIGLA || ' - ' || "
                    "A.DESCRICAO, A.%1, A.%2\n"
                    "  FROM VORLA_PEC.DESTINO_ABATE A, VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM I\n"
                    " WHERE I.ID_DESTINO_ABATE = A.ID_DESTINO_ABATE\n"
                    "   AND I.ID_HISTORICO_ABERTURA_CAMARA = :ID\n"
                    "   AND A.CLASSIFICACAO_RASTREABILIDADE IS NOT NULL\n"
                    "   AND A.SIGLA IN (SELECT CARACTER FROM VORLA.CLAUSULA_IN WHERE CHAVE = 5)\n"
                    " ORDER BY 1")
                .arg(maturation ? "MINIMO_PH_MATURADO" : "MINIMO_PH",
                     maturation ? "LIMITE_PH_MATURADO" : "LIMITE_PH"),
            {{"ID", main.field("ID_HISTORICO_ABERTURA_CAMARA")}});
        QStringList legend;
        session::DataSet& l = s.data->CDS_Legenda;
        for (l.first(); !l.eof(); l.next()) {
            EXPECT_EQ(l.field("DESCRICAO_PH").toString(),
                      maturation ? "pH Aceito Maturacao" : "pH Aceito");
            // The range text from the bounds there are, written with a decimal comma.
            const QVariant lo = l.field(maturation ? "MINIMO_PH_MATURADO" : "MINIMO_PH");
            const QVariant hi = l.field(maturation ? "LIMITE_PH_MATURADO" : "LIMITE_PH");
            auto num = [](const QVariant& v) {
                return QString::number(v.toDouble(), 'f', 2).replace('.', ',');
            };
            QString range;
            // Either bound may be missing. With 5.4 and 6 the text is ">= 5,40 E <= 6,00", with
            // only the upper one "<= 6,00", and with neither it stays empty.
            if (!lo.isNull() && !hi.isNull()) {
                range = ">= " + num(lo) + " E <= " + num(hi);
            } else if (!lo.isNull()) {
                range = ">= " + num(lo);
            } else if (!hi.isNull()) {
                range = "<= " + num(hi);
            }
            EXPECT_EQ(l.field("PH").toString(), range);
            // The bounds go through text() so that a missing one reads "<null>", as it does in the
            // expected rows.
            legend << QStringList{l.field("CLASSIFICACAO_RASTREABILIDADE").toString(),
                                  l.field("DESCRICAO").toString(), text(lo), text(hi)}
                          .join('|');
        }
        EXPECT_EQ(legend, expected) << main.field("DESCRICAO_CAMARA").toString().toStdString();
        legendRows += legend.size();
    }
    // Counts over the openings, so that a day where each legend came out empty, and equal to an
    // empty expectation, does not pass.
    EXPECT_GT(legendRows, 0);
}

// --- small fixtures ----------------------------------------------------------------------

class R10Fixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The base data come first; a test then loads its own changes on top, and opens its
        // R10Session after them.
        fixture.load(testsupport::smallPlant());
        filtros.idLinhaProducao = 10;
        filtros.dataAbate = QDate(2026, 12, 15);
    }
    testsupport::ErpFixture fixture;
    R10Filtros filtros;
};

TEST_F(R10Fixture, TwoChambersSharingADescriptionCountTheirHeadsApart)
{
    // Both chambers get the same description and differ only in number and id. If heads were
    // grouped by description, the five readings would run together and both rows would show 2.5.
    fixture.load({"UPDATE VORLA_MAT.CAMARA SET DESCRICAO = 'Câmara' WHERE ID_CAMARA IN (1, 2)"});
    R10Session s(fixtureSettings(fixture));
    s.data->openRelatorio(filtros);
    // Chamber 10 holds three readings, chamber 2 two.
    EXPECT_EQ(R10Session::rows(s.data->cds_Relatorio, {"ID_HISTORICO_ABERTURA_CAMARA",
                                                       "DESCRICAO_CAMARA", "TOTAL_CABECAS_CAMARA"}),
              QStringList({"7|10 - Câmara|1.5", "8|2 - Câmara|1"}));
}

TEST_F(R10Fixture, HalvesOfACompanyWithoutParametersAreListedAsTheWholeCarcass)
{
    // Animal 1 gets reason 15 for the whole carcass and reason 12 for side A. Reading by half
    // would show 12 on side A, so a 15 on both halves proves that the 'AB' row was taken.
    fixture.load({"DELETE FROM VORLA_PEC.PARAMETROS WHERE CODIGO_EMPRESA = 1",
                  "INSERT INTO VORLA_PEC.HISTORICO_ANOMALIA (ID_HISTORICO_ANOMALIA, "
                  "ID_REGISTRO_ABATE, PONTO_CONTROLE, RESULTADO_CLASSIFICACAO, BANDA, "
                  "CODIGO_MOTIVO) VALUES (20, 1, 'PH', 'NE', 'AB', 15), "
                  "(21, 1, 'PH', 'NE', 'A', 12)",
                  "INSERT INTO VORLA_PEC.REGISTRO_ABATE_DESTINO VALUES (1, 'AB', 1)"});
    R10Session s(fixtureSettings(fixture));
    s.data->openRelatorio(filtros);
    // openRelatorio leaves the data set on its first row, so the opening can be read, and its
    // items opened, without a call to first().
    ASSERT_EQ(s.data->cds_Relatorio.field("ID_HISTORICO_ABERTURA_CAMARA").toInt(), 7);
    EXPECT_TRUE(s.data->cds_Relatorio.field("OBSERVACAO_CHECAGEM_PH").isNull());
    s.data->openRelatorioItem(filtros);
    // Without a parameters row the routines read the whole carcass ('AB'): both halves of
    // animal 1 carry its 'AB' anomaly and destination, not those of side A.
    EXPECT_EQ(R10Session::rows(s.data->cds_RelatorioItem,
                               {"LOTE", "SEQUENCIAL", "BANDA", "VALOR_PH", "STATUS", "ANOMALIAS"}),
              QStringList({"1|1|A|5.8|UE|15", "1|1|B|6.1|UE|15", "1|2|A|5.5||"}));
}

TEST_F(R10Fixture, CarregaLegendasSplitsReasonListsAsTheErpDoes)
{
    R10Session s(fixtureSettings(fixture));
    const struct {
        const char* name;
        QVariant anomalias;
        QStringList key6;    // CARACTER of the key-6 rows, sorted ("<null>" for an empty item)
        QStringList summary; // the disqualification summary's rows
    } cases[] = {
        {"comma and blank", "12, 15", {"12", "15"}, {"12|Contaminação|1", "15|Hematoma|1"}},
        {"blank alone", "12 15", {"12", "15"}, {"12|Contaminação|1", "15|Hematoma|1"}},
        {"quoted item", "\"12\",15", {"12", "15"}, {"12|Contaminação|1", "15|Hematoma|1"}},
        {"empty items",
         "12,,15,",
         {"12", "15", "<null>", "<null>"},
         {"12|Contaminação|1", "15|Hematoma|1"}},
        {"a code twice counts twice", "12,12", {"12", "12"}, {"12|Contaminação|2"}},
        {"a code without a reason row", "99", {"99"}, {}},
        {"no reasons", QVariant(QMetaType::fromType<QString>()), {}, {}},
    };
    for (const auto& c : cases) {
        // The cases share one session and the key rows stay in the table between them. Without
        // clearing keys 5 and 6, a case would count the rows of those before it.
        session::LimpaClausulaIn(*s.library.DBXConnection(), r10::number(Key::LegendDestinations));
        session::LimpaClausulaIn(*s.library.DBXConnection(), r10::number(Key::LegendReasons));
        // Writes one row under key 5 for the destination and one under key 6 for each item of the
        // list. "12,,15," has four items, two of them empty, so four rows, two with a null code.
        s.data->insereLegendas("UE", c.anomalias);
        EXPECT_EQ(s.lines("SELECT CARACTER, NUMERO FROM VORLA.CLAUSULA_IN WHERE CHAVE = 5"),
                  QStringList{"UE|1"})
            << c.name;
        QStringList key6;
        for (const QString& row :
             s.lines("SELECT NVL(CARACTER, '<null>'), NUMERO FROM VORLA.CLAUSULA_IN WHERE CHAVE "
                     "= 6")) {
            // A repeated code is not added up into one row: "12,12" gives two rows of 1, and the
            // summary makes the 2 out of them.
            EXPECT_TRUE(row.endsWith("|1")) << c.name;
            key6 << row.section('|', 0, 0);
        }
        // In a text sort "<" comes after the digits, which is why the expected lists have "<null>"
        // at their end.
        EXPECT_EQ(sorted(key6), c.key6) << c.name;
        s.data->openLegendaAnomalias();
        // The summary keeps codes that have a reason row, so the null items and code 99 are in key
        // 6 but not here.
        EXPECT_EQ(R10Session::rows(s.data->cdsLegendaAnomalias, {"CODIGO", "DESCRICAO", "QTDE"}),
                  c.summary)
            << c.name;
    }
}

TEST_F(R10Fixture, FiltersReadTheirKeysAndTheTotalsGoByTheFinalDestination)
{
    // Animal 2 was checked against UE at the pH point and ends up for CH.
    fixture.load({"UPDATE VORLA_PEC.REGISTRO_ABATE SET PROCEDENCIA_PH = 1, PROCEDENCIA_FINAL = 2 "
                  "WHERE ID_REGISTRO_ABATE = 2"});
    R10Session s(fixtureSettings(fixture));
    session::DbConnection& c = *s.library.DBXConnection();
    const QStringList opening = {"ID_HISTORICO_ABERTURA_CAMARA"};

    // The key list is written first and the flag then makes openRelatorio read it. The list holds
    // the chamber's code, 102, and neither its number nor its id.
    session::InsereClausulaIn(c, r10::number(Key::Chambers), qint32(102));
    filtros.filtrarCamara = 1;
    s.data->openRelatorio(filtros);
    EXPECT_EQ(R10Session::rows(s.data->cds_Relatorio, opening), QStringList{"8"})
        << "chamber code 102 is chamber 2";
    // The key rows stay in the table; with the flag at 0 they no longer restrict the run. Left on,
    // this filter would also hold for the lot and destination checks below.
    filtros.filtrarCamara = 0;

    session::InsereClausulaIn(c, r10::number(Key::Lots), qint32(2));
    filtros.filtrarLote = 1;
    s.data->openRelatorio(filtros);
    EXPECT_TRUE(s.data->cds_Relatorio.isEmpty()) << "no lot 2 on the day";
    filtros.filtrarLote = 0;

    session::InsereClausulaIn(c, r10::number(Key::Destinations), QString("UE"));
    filtros.filtrarProcedencia = 1;
    s.data->openRelatorio(filtros);
    ASSERT_EQ(R10Session::rows(s.data->cds_Relatorio, opening), QStringList{"7"});
    // rows() above has run the main data set to its end. Back on opening 7, the item list and the
    // lots have a row to go by.
    s.data->cds_Relatorio.first();
    s.data->openRelatorioItem(filtros);
    s.data->openLotes(filtros);
    EXPECT_EQ(R10Session::rows(s.data->cds_RelatorioItem, {"LOTE", "SEQUENCIAL", "BANDA"}),
              QStringList{"1|2|A"})
        << "the list goes by the pH destination";
    EXPECT_EQ(R10Session::rows(s.data->cds_lotes, {"LOTE"}), QStringList{"1"});
    EXPECT_TRUE(s.data->CDS_Total.isEmpty()) << "the totals go by the final destination";
}

// A half read twice alike in the opening (the same pH, side and destination: a reading sent
// twice) is one half in the opening's totals, not two.
TEST_F(R10Fixture, AHalfReadTwiceAlikeCountsOnceInTheTotals)
{
    // Repeats side A of animal 1 in opening 7 under a new item id, with the same pH and
    // destination.
    fixture.load(
        {"INSERT INTO VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM "
         "(ID_HISTORICO_ABERTURA_CAMARA_ITEM, ID_HISTORICO_ABERTURA_CAMARA, "
         "ID_REGISTRO_ABATE, BANDA, VALOR_PH, ID_DESTINO_ABATE) VALUES (6, 7, 1, 1, 5.8, 1)"});
    R10Session s(fixtureSettings(fixture));
    s.data->openRelatorio(filtros);
    ASSERT_EQ(s.data->cds_Relatorio.field("ID_HISTORICO_ABERTURA_CAMARA").toInt(), 7);
    s.data->openRelatorioItem(filtros);
    // Opening 7 reads animal 1's two halves (side A twice) and animal 2's side A.
    const QVariantMap opening{{"ID", 7}};
    // Makes sure the repeated row is really stored: with 3 rows here, the test would pass without
    // having a duplicate to fold.
    ASSERT_EQ(s.lines("SELECT COUNT(*) FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM "
                      "WHERE ID_HISTORICO_ABERTURA_CAMARA = :ID",
                      opening),
              QStringList{"4"});
    // Takes a half as the pair of animal and side, so the four rows give three: 1/A, 1/B and 2/A.
    const QStringList halves = s.lines(
        "SELECT COUNT(*) FROM (SELECT DISTINCT ID_REGISTRO_ABATE, BANDA FROM "
        "VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM WHERE ID_HISTORICO_ABERTURA_CAMARA = :ID) "
        "X",
        opening);
    double counted = 0;
    for (s.data->CDS_Total.first(); !s.data->CDS_Total.eof(); s.data->CDS_Total.next()) {
        counted += s.data->CDS_Total.field("QUANTIDADE").toDouble();
        EXPECT_EQ(s.data->CDS_Total.field("QTDE_TOTAL").toDouble(), halves.value(0).toDouble());
    }
    EXPECT_EQ(counted, halves.value(0).toDouble());
    // The fixed number pins the result independently of the query above. A 4 would mean that the
    // repeated reading was counted.
    EXPECT_EQ(counted, 3);
}

// A database that refuses some key-list rows: a reason code "15", or any destination.
void refuse(R10Session& s, const QString& condition)
{
    // A temporary trigger exists only for the connection that creates it, so it has to be made
    // through the session under test, and it goes when that connection closes. The condition is
    // SQL over NEW. ABORT fails the one insert and keeps rows stored by earlier statements.
    QSqlQuery q(s.library.DBXConnection()->database());
    ASSERT_TRUE(q.exec("CREATE TEMP TRIGGER refuse BEFORE INSERT ON CLAUSULA_IN WHEN " + condition +
                       " BEGIN SELECT RAISE(ABORT, 'ORA-12899: value too large for column'); "
                       "END"))
        << q.lastError().text().toStdString();
}

// Reasons 15 and 12 found at the pH point on side A of animal 1: the run's reason keys.
const char kPhReasons[] = "INSERT INTO VORLA_PEC.HISTORICO_ANOMALIA (ID_HISTORICO_ANOMALIA, "
                          "ID_REGISTRO_ABATE, PONTO_CONTROLE, RESULTADO_CLASSIFICACAO, BANDA, "
                          "CODIGO_MOTIVO) VALUES (20, 1, 'PH', 'NE', 'A', 15), "
                          "(21, 1, 'PH', 'NE', 'A', 12)";

TEST_F(R10Fixture, ARefusedReasonCodeIsLeftOutAndTheRunGoesOn)
{
    // Reason 15 has the lower id of the two, 20 against 21. The refusal therefore meets it first,
    // and finding 12 afterwards shows that the loop carried on.
    fixture.load({kPhReasons});
    R10Session s(fixtureSettings(fixture));
    refuse(s, "NEW.CHAVE = 6 AND NEW.CARACTER = '15'");
    s.data->CarregaLegendas(filtros);
    s.data->openLegendaAnomalias();
    // The five readings of the small plant, three in one chamber and two in the other, each keep
    // their destination row although a reason was refused.
    EXPECT_EQ(s.lines("SELECT COUNT(*) FROM VORLA.CLAUSULA_IN WHERE CHAVE = 5"), QStringList{"5"});
    EXPECT_TRUE(
        s.lines("SELECT 1 FROM VORLA.CLAUSULA_IN WHERE CHAVE = 6 AND CARACTER = '15'").isEmpty());
    // The run went on past the refused code: the reason after it is there.
    EXPECT_EQ(s.lines("SELECT CARACTER FROM VORLA.CLAUSULA_IN WHERE CHAVE = 6"), QStringList{"12"});
}

// An I/O failure of the database, not a refusal of the row: SQLite's own code for a disk
// that cannot be read.
void failReadingTheDisk(sqlite3_context* ctx, int, sqlite3_value**)
{
    // The order matters: sqlite3_result_error sets the code to the general SQLITE_ERROR, so the
    // specific code has to be set after the message. The -1 tells SQLite to read the message up to
    // its terminating zero.
    sqlite3_result_error(ctx, "disk I/O error", -1);
    sqlite3_result_error_code(ctx, SQLITE_IOERR_READ);
}

TEST_F(R10Fixture, ReasonKeysSwallowedAFailingDatabase)
{
    fixture.load({kPhReasons});
    R10Session s(fixtureSettings(fixture));
    QSqlDatabase db = s.library.DBXConnection()->database();
    // Qt wraps the driver's handle in a QVariant that holds a sqlite3*. constData points at that
    // pointer, not at the database, hence the cast to a pointer to pointer and the dereference.
    sqlite3* handle = *static_cast<sqlite3* const*>(db.driver()->handle().constData());
    // The function belongs to this one connection and takes no arguments. It has to be registered
    // before the trigger that calls it fires.
    ASSERT_EQ(sqlite3_create_function_v2(handle, "TEST_FAIL_READING", 0, SQLITE_UTF8, nullptr,
                                         failReadingTheDisk, nullptr, nullptr, nullptr),
              SQLITE_OK);
    QSqlQuery q(db);
    // Limited to key 6, so the destination rows under key 5 go in as usual and the failure strikes
    // at a reason code, the place where a refused row would be skipped.
    ASSERT_TRUE(q.exec("CREATE TEMP TRIGGER fail_reading BEFORE INSERT ON CLAUSULA_IN WHEN "
                       "NEW.CHAVE = 6 BEGIN SELECT TEST_FAIL_READING(); END"))
        << q.lastError().text().toStdString();
    // CarregaLegendas has to let this error out. refusedRow() is what tells the two cases apart:
    // false for a failing database, which ends the run, so that a summary with missing reasons is
    // not taken for a complete one.
    try {
        s.data->CarregaLegendas(filtros);
        FAIL() << "a database that fails must stop the run, not lose the reason codes";
    } catch (const session::DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("disk I/O error"), std::string::npos) << e.what();
        EXPECT_FALSE(e.refusedRow());
    }
}

TEST_F(R10Fixture, ARefusedDestinationStopsTheLegendKeysWithItsText)
{
    R10Session s(fixtureSettings(fixture));
    // Matches a destination row whatever its code, so the first one of the run already fails.
    refuse(s, "NEW.CHAVE = 5");
    // Unlike a refused reason, a refused destination is not skipped. The exception must carry the
    // database's own text, so the check looks for the ORA code from the trigger and leaves the
    // exception's type open.
    try {
        s.data->CarregaLegendas(filtros);
        FAIL() << "a key-5 insert that fails must stop the run";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("ORA-12899"), std::string::npos) << e.what();
    }
}

} // namespace
