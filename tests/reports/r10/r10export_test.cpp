// R10's rows for spreadsheets, written by rastro-report and read back by openpyxl (a reader
// that is not ours) and as CSV text, compared with what plain SQLite reads from the demo tables.
#include "reportrun.h"

#include "demodb.h"
#include "erpfixture.h"
#include "reportengine/generator.h"
#include "reports/r10/r10export.h"
#include "reports/r10/r10report.h"
#include "session/globallibrary.h"
#include "session/sessionscope.h"
#include "session/settingstext.h"
#include "support/plantdayrun.h"
#include "support/testsupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace
{

// One pH reading of the demo day in an active cooling chamber whose half has a pH destination.
struct Reading {
    // This text identifies an opening in the comparisons. The workbook and CSV tests build the
    // same text from the chamber and opening columns, so a change to its format has to be made in
    // all of them.
    QString opening; // "chamber text|opening time as YYYY-MM-DDTHH:MM:SS"
    int lot = 0, seq = 0;
    QString side;
    double ph = 0;
    QString classification; // "<null>" when the animal has none
    // A half without a typification is in neither the list nor the totals, though its reasons are
    // still counted.
    bool typified = false;
    // Set when the animal's final destination, or its lot's where the animal has none, exists. The
    // totals need it; the list does not.
    bool finalDestination = false;
    // The animal's id, under which its reason codes are looked up.
    QString animal;
};

// The day of the demo line straight from the tables, with plain SQLite (not the report's SQL).
struct Day {
    std::vector<Reading> readings;
    // The side label is kept as recorded, so 'A', 'B' and 'AB' are separate entries. A code
    // recorded twice stays in the list twice and counts twice.
    QMap<QString, QMap<QString, QStringList>> reasonCodes; // animal, side label -> codes
    QMap<QString, QString> reasonNames;                    // by code
    bool bySide = false; // the line's company disqualifies each half on its own

    Day(const QString& folder, qint64 line, const QDate& date)
    {
        // The inner join to DPH drops readings without a pH destination. DF and T are left joins,
        // reduced to 1 or 0, so a reading without a final destination or typification is kept and
        // merely marked.
        for (const QString& row : testsupport::sqliteLines(
                 folder,
                 QStringLiteral(
                     "SELECT C.NUMERO_CAMARA || ' - ' || C.DESCRICAO, H.DATA_ABERTURA_CAMARA,\n"
                     "       L.SEQUENCIA, R.SEQUENCIA_ABATE, I.BANDA, I.VALOR_PH,\n"
                     "       R.RESULTADO_CLASSIFICACAO, T.ID_TIPIFICACAO_GADO IS NOT NULL,\n"
                     "       DF.ID_DESTINO_ABATE IS NOT NULL, R.ID_REGISTRO_ABATE\n"
                     "  FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM I\n"
                     "  JOIN VORLA_PEC.HISTORICO_ABERTURA_CAMARA H\n"
                     "    ON H.ID_HISTORICO_ABERTURA_CAMARA = I.ID_HISTORICO_ABERTURA_CAMARA\n"
                     "  JOIN VORLA_MAT.CAMARA C ON C.ID_CAMARA = H.ID_CAMARA\n"
                     "  JOIN VORLA_PEC.REGISTRO_ABATE R ON R.ID_REGISTRO_ABATE = "
                     "I.ID_REGISTRO_ABATE\n"
                     "  JOIN VORLA_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = R.ID_LOTE_ABATE\n"
                     "  JOIN VORLA_PEC.DESTINO_ABATE DPH\n"
                     "    ON DPH.ID_DESTINO_ABATE = IFNULL(R.PROCEDENCIA_PH, L.ID_DESTINO_ABATE)\n"
                     "  LEFT JOIN VORLA_PEC.DESTINO_ABATE DF\n"
                     "    ON DF.ID_DESTINO_ABATE =\n"
                     "       IFNULL(R.PROCEDENCIA_FINAL, L.ID_DESTINO_ABATE)\n"
                     "  LEFT JOIN VORLA_PEC.TIPIFICACAO_GADO T\n"
                     "    ON T.ID_TIPIFICACAO_GADO = R.ID_TIPIFICACAO\n"
                     " WHERE H.ID_LINHA_PRODUCAO = %1 AND date(H.DATA_ABATE) = '%2'\n"
                     "   AND C.ATIVO = 1 AND C.TIPO_CAMARA = 'C'")
                     .arg(line)
                     .arg(date.toString(Qt::ISODate)))) {
            const QStringList c = row.split('|');
            Reading r;
            // The table's "2026-12-15 06:00:00" becomes "2026-12-15T06:00:00", the form in which
            // the exported times are compared.
            r.opening = c[0] + '|' + QString(c[1]).replace(' ', 'T');
            r.lot = c[2].toInt();
            r.seq = c[3].toInt();
            r.side = c[4] == "1" ? "A" : "B";
            r.ph = c[5].toDouble();
            // A null result arrives as the text "<null>", which passes() tests for by name.
            r.classification = c[6];
            r.typified = c[7] == "1";
            r.finalDestination = c[8] == "1";
            r.animal = c[9];
            readings.push_back(r);
        }
        // This reads the pH point's anomalies of every day. That does no harm, since they are
        // looked up only by the animals of the readings above.
        for (const QString& row : testsupport::sqliteLines(
                 folder, "SELECT ID_REGISTRO_ABATE, BANDA, CODIGO_MOTIVO\n"
                         "  FROM VORLA_PEC.HISTORICO_ANOMALIA\n"
                         " WHERE PONTO_CONTROLE = 'PH' AND CODIGO_MOTIVO IS NOT NULL")) {
            const QStringList c = row.split('|');
            reasonCodes[c[0]][c[1]] << c[2];
        }
        for (const QString& row : testsupport::sqliteLines(
                 folder, "SELECT CODIGO, DESCRICAO FROM VORLA_PEC.MOTIVO_DESCLASSIFICACAO")) {
            // Everything after the first bar is taken, so a description that contains a bar itself
            // stays whole.
            reasonNames[row.section('|', 0, 0)] = row.section('|', 1);
        }
        // The left join and IFNULL give 0 for a company without a parameters row, and the halves
        // then use the codes recorded for 'AB'.
        bySide = testsupport::sqliteLines(
                     folder, QStringLiteral("SELECT IFNULL(P.UTILIZA_DESCLASSIFICACAO_BANDA, 0)\n"
                                            "  FROM VORLA_PCP.LINHA_PRODUCAO LP\n"
                                            "  LEFT JOIN VORLA_PEC.PARAMETROS P\n"
                                            "    ON P.CODIGO_EMPRESA = LP.CODIGO_EMPRESA\n"
                                            " WHERE LP.ID_LINHA_PRODUCAO = %1")
                                 .arg(line)) == QStringList{"1"};
    }

    // 0 "Conforme": the animal passed ("EX"); 1 "Não Conforme": it has another result;
    // 2 "Todas": every animal, one without a result too.
    static bool passes(const Reading& r, int situacao)
    {
        switch (situacao) {
        case 0:
            return r.classification == "EX";
        case 1:
            // The test for "<null>" is needed because the missing result is a text here and would
            // otherwise count as different from "EX".
            return r.classification != "EX" && r.classification != "<null>";
        default:
            return true;
        }
    }

    // An opening or a reason gets an entry only when something is counted for it, so there are no
    // zeros. The comparisons with the exported rows, where it would simply be absent, rely on
    // that.
    struct Expected {
        QMap<QString, int> halves;   // by opening: the halves listed (typified)
        QMap<QString, double> phSum; // by opening: their pH summed
        QMap<QString, int> totals;   // by opening: the halves the totals count
        QMap<QString, int> reasons;  // "code|description": occurrences over the run
    };

    Expected expected(int situacao) const
    {
        Expected e;
        for (const Reading& r : readings) {
            // The situation is applied before anything is counted, so it limits the halves, the
            // totals and the reasons alike.
            if (!passes(r, situacao)) {
                continue;
            }
            // Only the list and the totals ask for a typification. The reasons are handled outside
            // this block.
            if (r.typified) {
                ++e.halves[r.opening];
                e.phSum[r.opening] += r.ph;
                // The totals find the half by its final destination, the list by its pH one.
                if (r.finalDestination) {
                    ++e.totals[r.opening];
                }
            }
            for (const QString& code : reasonCodes[r.animal][bySide ? r.side : "AB"]) {
                // A code without a reason row is left out, as it has no description to be listed
                // under.
                if (reasonNames.contains(code)) {
                    ++e.reasons[code + '|' + reasonNames[code]];
                }
            }
        }
        return e;
    }
};

// The tests address columns by their position in this list: 0 chamber, 2 closing, 3 opening, 4 and
// 5 collection times, 6 lot, 7 sequence, 8 side, 11 pH. A column added or moved shifts those
// numbers.
const QStringList kHalvesCaptions{"Câmara",
                                  "Maturação",
                                  "Fechamento",
                                  "Abertura",
                                  "Data Início Coleta",
                                  "Data Final Coleta",
                                  "Lote",
                                  "Seq.",
                                  "Banda",
                                  "Habilitação",
                                  "SISBOV",
                                  "pH",
                                  "Conforme Para",
                                  "Motivo Desclassificação"};
// The opening is column 2 here, not 3 as in the halves, and the quantity is column 4.
const QStringList kTotalsCaptions{"Câmara", "Fechamento", "Abertura", "Status", "Quantidade"};
const QStringList kReasonsCaptions{"Código", "Descrição", "Quantidade"};

class R10Export : public testsupport::PlantDayRun
{
protected:
    int run(const QStringList& extra) { return runReport("R10", extra); }

    static const Day& day()
    {
        // The tables are read once, on first use, and the result is shared by the tests.
        static const Day d(testdemo::plantDay().folder, testdemo::plantDay().result.demoLineId,
                           testdemo::plantDay().result.demoDate);
        return d;
    }
};

QJsonObject cell(const QJsonArray& rows, int row, int column)
{
    // The workbook comes as rows of cells, each an object with the Python type name in "t" and the
    // value in "v". Row 0 holds the captions, so data starts at row 1.
    return rows[row].toArray()[column].toObject();
}

QString text(const QJsonArray& rows, int row, int column)
{
    // Going through a variant turns numbers into text too; asking the JSON value for a string
    // directly would give an empty one for a number.
    return cell(rows, row, column)["v"].toVariant().toString();
}

QString type(const QJsonArray& rows, int row, int column)
{
    return cell(rows, row, column)["t"].toString();
}

using testsupport::captions;

bool isNumber(const QString& pythonType)
{
    // A whole value such as 6 can be read back as an int and 5.8 as a float, so a pH column may
    // hold both types.
    return pythonType == "int" || pythonType == "float";
}

// Each situation gives its own rows, as the printed report does: the halves of every opening
// (numbers and dates as such), the totals per opening and the reasons over the run.
TEST_F(R10Export, WorkbookHoldsTheHalvesTotalsAndReasonsOfTheSituationChosen)
{
    const Day& d = day();
    // The three situations differ only when the day has an animal of each kind.
    const auto has = [&](auto pred) {
        return std::any_of(d.readings.begin(), d.readings.end(), pred);
    };
    ASSERT_TRUE(has([](const Reading& r) { return r.typified && r.classification == "EX"; }));
    ASSERT_TRUE(has([](const Reading& r) { return r.typified && r.classification == "<null>"; }));
    ASSERT_TRUE(has([](const Reading& r) { return r.typified && r.classification == "NE"; }));
    ASSERT_TRUE(has([](const Reading& r) { return r.typified && !r.finalDestination; }) ||
                has([](const Reading& r) { return !r.typified; }))
        << "the list and the totals count the same halves on this day";

    const struct {
        const char* name;
        int situacao;
    } situations[] = {{"Conforme", 0}, {"Não Conforme", 1}, {"Todas", 2}};
    for (const auto& s : situations) {
        SCOPED_TRACE(s.name);
        // Each situation writes a file of its own, so a run cannot be checked against the workbook
        // of the one before.
        const QString xlsx = dir->filePath(QStringLiteral("r10-%1.xlsx").arg(s.situacao));
        ASSERT_EQ(run({"--xlsx", xlsx, "--situacao", QString::number(s.situacao)}),
                  reportrun::Written)
            << err.toStdString();
        EXPECT_EQ(out.trimmed(), xlsx) << "only the workbook was asked for";
        const Day::Expected e = d.expected(s.situacao);
        // The expected figures must not be empty, or an export without rows would match them.
        ASSERT_FALSE(e.halves.isEmpty());
        ASSERT_FALSE(e.totals.isEmpty());
        ASSERT_FALSE(e.reasons.isEmpty()) << "every situation meets a reason on this day";

        const QJsonObject book = testsupport::readXlsx(xlsx);
        // The keys of a JSON object come sorted by name, so this checks which sheets there are and
        // not their order in the workbook.
        EXPECT_EQ(book.keys(), (QStringList{"Meias-carcaças", "Motivo Desclassificações",
                                            "Total de Meias Carcaças"}));

        const QJsonArray halves = book["Meias-carcaças"].toArray();
        ASSERT_GT(halves.size(), 1);
        EXPECT_EQ(captions(halves), kHalvesCaptions);
        QMap<QString, int> listed;
        QMap<QString, double> phSum;
        // In the report's order: openings by chamber text, each opening's halves together and
        // by lot, sequence and side.
        QStringList openingsSeen;
        std::tuple<QString, int, int, QString> previous;
        for (int r = 1; r < halves.size(); ++r) {
            SCOPED_TRACE(QString("row %1").arg(r).toStdString());
            ASSERT_EQ(type(halves, r, 3), "datetime") << "the opening time";
            // A chamber still open has no closing time nor collection end.
            for (const int c : {2, 4, 5}) {
                EXPECT_TRUE(type(halves, r, c) == "datetime" || type(halves, r, c) == "NoneType")
                    << kHalvesCaptions[c].toStdString();
            }
            EXPECT_EQ(type(halves, r, 6), "int");
            EXPECT_EQ(type(halves, r, 7), "int");
            EXPECT_TRUE(isNumber(type(halves, r, 11)))
                << "pH " << type(halves, r, 11).toStdString();
            // The opening time is read back in ISO form with a 'T', so together with the chamber
            // text it equals Reading::opening.
            const QString opening = text(halves, r, 0) + '|' + text(halves, r, 3);
            ++listed[opening];
            phSum[opening] += cell(halves, r, 11)["v"].toDouble();
            // A change of opening starts a new group. If that opening was seen before, its halves
            // are split into two groups and the check fails.
            if (openingsSeen.isEmpty() || openingsSeen.last() != opening) {
                EXPECT_FALSE(openingsSeen.contains(opening)) << "the opening's halves are apart";
                if (!openingsSeen.isEmpty()) {
                    // Equal chamber texts are allowed, because a chamber opened twice has two
                    // groups that follow each other.
                    EXPECT_LE(openingsSeen.last().section('|', 0, 0), text(halves, r, 0));
                }
                openingsSeen << opening;
                // The emptied tuple sorts before any real key, so the first half of the new
                // opening passes the comparison below.
                previous = {};
            }
            const std::tuple<QString, int, int, QString> key{
                opening, cell(halves, r, 6)["v"].toInt(), cell(halves, r, 7)["v"].toInt(),
                text(halves, r, 8)};
            // Within a group the opening is equal, so lot, sequence and side decide, the first two
            // as numbers. The comparison is strict, so the same half listed twice fails as well.
            EXPECT_LT(previous, key);
            previous = key;
        }
        EXPECT_EQ(listed, e.halves);
        // The keys must agree before the loop, because looking up a missing opening in phSum would
        // quietly add it with 0.
        ASSERT_EQ(phSum.keys(), e.phSum.keys());
        for (auto it = e.phSum.begin(); it != e.phSum.end(); ++it) {
            // The sums are added in different orders, so they may differ in the last digits of a
            // double.
            EXPECT_NEAR(phSum[it.key()], it.value(), 1e-6) << it.key().toStdString();
        }

        const QJsonArray totals = book["Total de Meias Carcaças"].toArray();
        ASSERT_GT(totals.size(), 1);
        EXPECT_EQ(captions(totals), kTotalsCaptions);
        QMap<QString, int> counted;
        for (int r = 1; r < totals.size(); ++r) {
            ASSERT_EQ(type(totals, r, 4), "int") << "row " << r;
            // An opening can have several rows, one for each status, and they are added up to its
            // number of halves.
            counted[text(totals, r, 0) + '|' + text(totals, r, 2)] +=
                cell(totals, r, 4)["v"].toInt();
        }
        EXPECT_EQ(counted, e.totals);

        const QJsonArray reasons = book["Motivo Desclassificações"].toArray();
        // The caption row alone must be there, since captions() reads row 0. The number of reasons
        // is settled by the comparison at the end.
        ASSERT_GE(reasons.size(), 1);
        EXPECT_EQ(captions(reasons), kReasonsCaptions);
        QMap<QString, int> perReason;
        for (int r = 1; r < reasons.size(); ++r) {
            ASSERT_EQ(type(reasons, r, 2), "int") << "row " << r;
            // The value is assigned and not added, because the summary should have one row for
            // each reason; a reason split over two rows would then show up as a wrong count.
            perReason[text(reasons, r, 0) + '|' + text(reasons, r, 1)] =
                cell(reasons, r, 2)["v"].toInt();
        }
        EXPECT_EQ(perReason, e.reasons);
    }
}

// The CSV holds the same halves for a pt_BR spreadsheet, then the two other tables each after
// an empty line and its name; the PDF asked for is written too.
TEST_F(R10Export, CsvIsForPtBrSpreadsheetsAndHoldsTheSameHalves)
{
    const QString csv = dir->filePath("r10.csv");
    const QString pdf = dir->filePath("r10.pdf");
    ASSERT_EQ(run({"--csv", csv, "--pdf", pdf, "--situacao", "1"}), reportrun::Written)
        << err.toStdString();
    // The written files are printed with the PDF first, although the CSV comes first on the
    // command line.
    EXPECT_EQ(out.split('\n', Qt::SkipEmptyParts), (QStringList{pdf, csv}));
    EXPECT_TRUE(QFile::exists(pdf));
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "UTF-8 with a byte order mark";
    // The three bytes of the mark are skipped, or they would become part of the first caption.
    // Lines end in CR LF.
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split("\r\n");
    ASSERT_GT(lines.size(), 2);
    EXPECT_EQ(lines[0], kHalvesCaptions.join(';'));

    const QRegularExpression decimalComma("^\\d+(,\\d+)?$");
    QMap<QString, int> listed;
    int fractions = 0;
    int l = 1;
    // The first empty line ends the halves. l is declared outside the loop because the checks of
    // the other two tables go on from there.
    for (; l < lines.size() && !lines[l].isEmpty(); ++l) {
        const QStringList fields = lines[l].split(';');
        ASSERT_EQ(fields.size(), kHalvesCaptions.size()) << lines[l].toStdString();
        const QDateTime opened = QDateTime::fromString(fields[3], "dd/MM/yyyy HH:mm:ss");
        ASSERT_TRUE(opened.isValid()) << fields[3].toStdString();
        // "5,8" and "6" match, while "5.8" does not: a decimal point would not be read as a number
        // in a pt_BR spreadsheet.
        EXPECT_TRUE(decimalComma.match(fields[11]).hasMatch()) << fields[11].toStdString();
        // Adds 1 for a pH with a comma. Without at least one, the pattern above would also accept
        // a file that had lost its decimals.
        fractions += fields[11].contains(',');
        // The day-first time is put back into ISO form to give the same opening text as the
        // expected data.
        ++listed[fields[0] + '|' + opened.toString("yyyy-MM-ddTHH:mm:ss")];
    }
    EXPECT_GT(fractions, 0) << "some pH has decimals";
    EXPECT_EQ(listed, day().expected(1).halves);

    // The order is part of the check: the totals come before the reasons.
    for (const auto& [name, header] :
         {std::pair{QString("Total de Meias Carcaças"), kTotalsCaptions},
          std::pair{QString("Motivo Desclassificações"), kReasonsCaptions}}) {
        // The next three lines are read by index, so they have to exist: the empty line, the name
        // and the captions.
        ASSERT_LT(l + 2, lines.size()) << name.toStdString();
        EXPECT_EQ(lines[l], "");
        EXPECT_EQ(lines[l + 1], name);
        EXPECT_EQ(lines[l + 2], header.join(';'));
        // The empty body is intended: the loop only moves l past the table's rows to the next
        // empty line or the end. The rows themselves are compared in the workbook test.
        for (l += 3; l < lines.size() && !lines[l].isEmpty(); ++l) {
        }
    }
}

// A pt_BR spreadsheet must neither run nor convert what the CSV holds: the SISBOV and the list
// of reason codes ("9,16" would become the number 9.16) are quoted text in every row.
TEST_F(R10Export, IdentifiersAreQuotedTextInTheCsv)
{
    const QString csv = dir->filePath("r10-ids.csv");
    ASSERT_EQ(run({"--csv", csv}), reportrun::Written) << err.toStdString();
    const QStringList lines = testsupport::readText(csv).split("\r\n");
    const QStringList header = lines[0].split(';');
    const int sisbov = int(header.indexOf("SISBOV"));
    const int reasons = int(header.indexOf("Motivo Desclassificação"));
    ASSERT_GE(sisbov, 0);
    ASSERT_GE(reasons, 0);
    int rows = 0, lists = 0;
    for (int l = 1; l < lines.size() && !lines[l].isEmpty(); ++l, ++rows) {
        const QStringList fields = lines[l].split(';');
        ASSERT_EQ(fields.size(), header.size()) << lines[l].toStdString();
        for (const int c : {sisbov, reasons}) {
            EXPECT_TRUE(fields[c].startsWith('"') && fields[c].endsWith('"') &&
                        fields[c].size() >= 2)
                << "row " << l << ": " << lines[l].toStdString();
        }
        lists += fields[reasons].contains(',');
    }
    EXPECT_GT(rows, 0);
    EXPECT_GT(lists, 0) << "the day has halves with more than one reason";
}

// Another report of the session (R08 writes the same legend keys) may have rewritten the
// reason keys since R10 printed; the exported summary is still that of R10's run, and the main
// data set is left on its row for the band that reads it.
TEST_F(R10Export, ReasonsAreOfTheRunAfterAnotherReportRewroteTheirKeys)
{
    session::SessionScope scope;
    scope.module().Connect(
        session::SettingsText::parse(testdemo::settings(testdemo::plantDay().folder)));
    r10::R10Data data(scope.module().DBXConnection());
    r10::R10FormState state;
    r10::R10Filtros& filtros = state.filtros;
    filtros.idLinhaProducao = demo.demoLineId;
    filtros.dataAbate = demo.demoDate;
    filtros.situacao = r10::NaoConforme;
    r10::R10Report report(data, state, [] { return std::optional<QImage>(); });
    data.openRelatorio(filtros);
    ASSERT_GT(data.cds_Relatorio.rowCount(), 2);
    reportengine::Document doc;
    ASSERT_EQ(reportengine::Generator().generate(report.ppRelatorio, doc),
              reportengine::Document::State::Complete);
    data.cds_Relatorio.setCurrentRow(2);
    for (int i = 0; i < 50; ++i) { // as if every half had reason 1
        data.InsereClausulaQuantidade(6, "1", 1);
    }

    ASSERT_TRUE(report.rows());
    const QList<reportengine::DataTable> tables = report.rows()->tables();
    ASSERT_EQ(tables.size(), 3);
    EXPECT_EQ(data.cds_Relatorio.currentRow(), 2);
    const Day::Expected e = day().expected(1);
    QMap<QString, int> perReason;
    for (const QVector<QVariant>& row : tables[2].rows) {
        perReason[row[0].toString() + '|' + row[1].toString()] = row[2].toInt();
    }
    EXPECT_EQ(perReason, e.reasons);
    QMap<QString, int> listed;
    for (const QVector<QVariant>& row : tables[0].rows) {
        listed[row[0].toString() + '|' + row[3].toDateTime().toString("yyyy-MM-ddTHH:mm:ss")]++;
    }
    EXPECT_EQ(listed, e.halves);
}

} // namespace
