// The global search dialog on the embedded demo database, driven with real keys and clicks.
#include "lookupdemo.h"

#include "lookup/globalsearch.h"
#include "session/dataset.h"
#include "session/error.h"
#include "session/globallibrary.h"
#include "session/sqlstatement.h"
#include "support/messagerecorder.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

using lookup::pgSingle;
using lookup::pgWordSearch;
using lookup::TF_PesquisaGlobal7;
using lookuptest::whenShown;
using testsupport::MessageRecorder;

namespace
{

// The tests pass column numbers into this list to Open, counted from 1. The first number picks the
// column whose value is returned (1 gives a SIGLA such as "UE", 2 a DESCRICAO), and the second
// picks the field preselected in ComboBox1. With 3 as the third number, ComboBox2 starts on
// "Contendo".
const QString kDestinos = QStringLiteral(
    "SELECT SIGLA, DESCRICAO, ATIVO FROM VORLA_PEC.DESTINO_ABATE WHERE TIPO_DESTINO = 'P'");

// Open does not return until the dialog has closed, so each test first hands whenShown a script
// that acts on the visible dialog, and only then calls Open and checks what it returned.
class GlobalSearchTest : public ::testing::Test
{
protected:
    // Types text into the search box, replacing what it held, and presses Enter there.
    void searchFor(const QString& text)
    {
        dialog.Word_Search->setFocus();
        dialog.Word_Search->selectAll();
        // Typing an empty text would send no key and leave the selected old value in place, so
        // Delete clears it instead.
        if (text.isEmpty()) {
            QTest::keyClick(dialog.Word_Search, Qt::Key_Delete);
        } else {
            lookuptest::typeText(dialog.Word_Search, text);
        }
        // Enter in the search box runs the search, and when exactly one row matches it also
        // confirms that row and closes the dialog. A script that calls this may therefore find the
        // dialog already confirmed afterwards.
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
    }
    void clickTitle(int column)
    {
        // The click has to go to the header's viewport, in the viewport's coordinates. The x is
        // the middle of the section: one that starts at 100 and is 60 wide is clicked at 130.
        QHeaderView* header = dialog.DBGrid1->horizontalHeader();
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }
    // Reads the data set and not the grid, so the values come in the order the statement returned
    // them. That is how the tests see an ORDER BY take effect.
    QStringList column(int field) const
    {
        QStringList values;
        for (int row = 0; row < dialog.dataSet().rowCount(); ++row) {
            values.append(dialog.dataSet().value(row, field).toString());
        }
        return values;
    }
    // These five lines are the statement before any search or ordering. The where marker is at
    // index 3 and the order marker at 4. A search puts its WHERE line at index 4, between the two,
    // and an ORDER BY line goes after the last one. That is why the tests read
    // statementLines().at(4) for the condition and last() for the order.
    QStringList baseLines(const QString& sql) const
    {
        return {"SELECT * FROM (", sql, ")", lookup::kWhereMarker, lookup::kOrderMarker};
    }

    // Members are destroyed in reverse order, so the dialog goes first and the session last. Keep
    // the session declared ahead of the dialog, whose queries run on the session's database.
    lookuptest::DemoSession session;
    MessageRecorder messages;
    TF_PesquisaGlobal7 dialog;
};

TEST_F(GlobalSearchTest, OpensOrderedWithTheDefaultsAndCancelGivesNull)
{
    // Copied while the dialog is up and compared after Open has returned.
    QStringList linesShown;
    whenShown(&dialog, [&] {
        linesShown = dialog.statementLines();
        EXPECT_EQ(column(0), QStringList({"AS", "CH", "CN", "EG", "HL", "IR", "MI", "RU", "UE"}));
        EXPECT_EQ(dialog.ComboBox1->count(), 3);
        EXPECT_EQ(dialog.ComboBox1->currentText(), QStringLiteral("DESCRICAO"));
        EXPECT_EQ(dialog.ComboBox2->currentText(), QStringLiteral("Contendo"));
        EXPECT_TRUE(dialog.Word_Search->hasFocus());
        EXPECT_TRUE(dialog.Panel1->isVisible());
        EXPECT_EQ(dialog.Tag, 1);
        QTest::keyClick(dialog.Word_Search, Qt::Key_Escape);
    });
    // The blanks around SIGLA check that the order field is trimmed before it is quoted: the
    // expected line is ORDER BY "SIGLA".
    const QVariant result =
        dialog.Open(kDestinos, 1, 2, 3, pgWordSearch, QStringLiteral(" SIGLA "));
    EXPECT_TRUE(result.isNull());
    QStringList expected = baseLines(kDestinos);
    expected.append(QStringLiteral("ORDER BY \"SIGLA\""));
    EXPECT_EQ(linesShown, expected);
    EXPECT_FALSE(dialog.dataSet().isOpen());
}

TEST_F(GlobalSearchTest, SearchTitleClickAndSingleMatch)
{
    whenShown(&dialog, [&] {
        // Three rows hold "ia": the dialog stays open on the first, the focus in the search box.
        searchFor(QStringLiteral("ia"));
        QStringList expected = baseLines(kDestinos);
        // Index 4 lies between the two markers, so the order marker moves to index 5. The typed
        // "ia" appears in upper case because the column is wrapped in Upper.
        expected.insert(4, QStringLiteral("WHERE Upper(\"DESCRICAO\") LIKE '%IA%' "));
        EXPECT_EQ(dialog.statementLines(), expected);
        EXPECT_EQ(column(0), QStringList({"UE", "RU", "AS"}));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.Word_Search->hasFocus());
        EXPECT_EQ(dialog.DBGrid1->currentIndex().row(), 0);

        // Ordering by a title must keep the search in force: the same three rows come back, now
        // sorted by SIGLA, with the WHERE line still in the statement.
        clickTitle(0);
        expected.append(QStringLiteral("ORDER BY \"SIGLA\""));
        EXPECT_EQ(dialog.statementLines(), expected);
        EXPECT_EQ(column(0), QStringList({"AS", "RU", "UE"}));

        // Accented letters are converted as the database converts the column.
        searchFor(QStringLiteral("união"));
    });
    // The script presses nothing after typing "união". Only one row matches, so the search itself
    // confirms it and Open returns its SIGLA.
    EXPECT_EQ(dialog.Open(kDestinos, 1, 2, 3, pgWordSearch, QString()), QVariant("UE"));
    EXPECT_EQ(dialog.statementLines().at(4),
              QStringLiteral("WHERE Upper(\"DESCRICAO\") LIKE '%UNIÃO%' "));
    EXPECT_EQ(dialog.statementLines().last(), QStringLiteral("ORDER BY \"SIGLA\""))
        << "an ORDER BY line stays in force across searches";
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(GlobalSearchTest, CaseOptions)
{
    struct Case {
        const char* name;
        // A pointer to member lets each table row name the radio button to click on the fixture's
        // dialog.
        QRadioButton* TF_PesquisaGlobal7::*radio;
        QString typed;
        QString whereLine;
        QVariant result; // null: no row, the dialog stays open
    };
    const Case cases[] = {
        {"lower case", &TF_PesquisaGlobal7::RadioMinuscula, "RÚSSIA",
         "WHERE Lower(\"DESCRICAO\") LIKE '%rússia%' ", "RU"},
        {"identical finds no lower-case text", &TF_PesquisaGlobal7::RadioIdentico, "rússia",
         "WHERE \"DESCRICAO\" LIKE '%rússia%' ", QVariant()},
        {"identical as typed", &TF_PesquisaGlobal7::RadioIdentico, "Rússia",
         "WHERE \"DESCRICAO\" LIKE '%Rússia%' ", "RU"},
    };
    for (const Case& c : cases) {
        // whenShown sets this to tell whether the script left the dialog open. It must be true
        // just for the case that finds no row, since the other two confirm their single match.
        bool leftOpen = false;
        bool gridFocused = false;
        whenShown(
            &dialog,
            [&] {
                QTest::mouseClick(dialog.*c.radio, Qt::LeftButton);
                searchFor(c.typed);
                gridFocused = dialog.DBGrid1->hasFocus();
            },
            &leftOpen);
        const QVariant result = dialog.Open(kDestinos, 1, 2, 3, pgWordSearch, QString());
        EXPECT_EQ(dialog.statementLines().at(4), c.whereLine) << c.name;
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(leftOpen, c.result.isNull()) << c.name;
        if (c.result.isNull()) {
            EXPECT_TRUE(gridFocused) << c.name << ": no row matched, the focus goes to the grid";
        }
    }
}

// Every row of a table, for telling whether a statement changed it.
QStringList tableRows(const QString& table)
{
    // The table name is joined into the SQL as it stands, so pass only fixed names from the tests.
    session::DataSet q(&session::mainConnection(), QStringLiteral("SELECT * FROM ") + table);
    q.open();
    QStringList rows;
    for (q.first(); !q.eof(); q.next()) {
        QStringList values;
        for (int i = 0; i < q.fieldCount(); ++i) {
            values << q.value(q.fieldInfo(i).name).toString();
        }
        rows << values.join(u'|');
    }
    // A SELECT without ORDER BY promises no row order, so the rows are sorted to make two
    // snapshots comparable.
    rows.sort();
    return rows;
}

TEST_F(GlobalSearchTest, TypedValuesCannotChangeTheStatement)
{
    // A key list and the ERP tables hold rows, so that a statement slipped in would show.
    session::SqlStatement(session::mainConnection(),
                          QStringLiteral("INSERT INTO VORLA.CLAUSULA_IN (CHAVE, NUMERO) "
                                         "VALUES (1, 7)"))
        .exec();
    const QStringList keysBefore = tableRows(QStringLiteral("VORLA.CLAUSULA_IN"));
    const QStringList destinosBefore = tableRows(QStringLiteral("VORLA_PEC.DESTINO_ABATE"));
    // The inserted key must be the table's only row. With an empty table, a DELETE that got
    // through would change nothing and the later comparison would pass.
    ASSERT_EQ(keysBefore.size(), 1);
    ASSERT_FALSE(destinosBefore.isEmpty());

    // Adds a row whose text holds a quote, written doubled inside the SQL literal. The nine rows
    // of kDestinos plus this one make the 10 that the percent case expects.
    const QString sql =
        kDestinos + QStringLiteral(" UNION ALL SELECT 'XX', 'Filho d''Oeste', 1 FROM DUAL");
    struct Case {
        const char* name;
        QString typed;
        int rows;        // rows left when the dialog stays open
        QVariant result; // the single row's value, confirmed at once
    };
    const Case cases[] = {
        {"a single quote is searched for literally", "D'OESTE", 1, "XX"},
        {"closing the literal adds no condition", "x' OR '1'='1", 0, {}},
        {"a comment cannot cut the statement", "x' --", 0, {}},
        {"a second statement is only text", "'; DELETE FROM VORLA.CLAUSULA_IN; --", 0, {}},
        {"nor can it reach an ERP table", "'; DELETE FROM VORLA_PEC.DESTINO_ABATE; --", 0, {}},
        {"a percent sign matches any text", "%", 10, {}},
        {"an underscore matches any one letter", "R_SSIA", 1, "RU"},
    };
    for (const Case& c : cases) {
        // Starts at -1 so that a script that never ran cannot pass for a search that found 0 rows.
        int rows = -1;
        whenShown(&dialog, [&] {
            searchFor(c.typed);
            // Counted inside the script because the data set is closed once Open has returned.
            rows = dialog.dataSet().rowCount();
        });
        const QVariant result = dialog.Open(sql, 1, 2, 3, pgWordSearch, QString());
        EXPECT_EQ(rows, c.rows) << c.name;
        EXPECT_EQ(result, c.result) << c.name;
        // A typed quote that broke the statement would make the database refuse it and show an
        // error, so an empty message list proves the SQL stayed valid.
        EXPECT_EQ(messages.messages.size(), 0) << c.name << ": the statement still runs";
        EXPECT_EQ(tableRows(QStringLiteral("VORLA.CLAUSULA_IN")), keysBefore) << c.name;
        EXPECT_EQ(tableRows(QStringLiteral("VORLA_PEC.DESTINO_ABATE")), destinosBefore) << c.name;
    }
}

TEST_F(GlobalSearchTest, UnderscoreAndPercentKeepTheirLikeMeaning)
{
    whenShown(&dialog, [&] {
        dialog.ComboBox1->setCurrentIndex(0); // SIGLA
        dialog.ComboBox2->setCurrentIndex(0); // Iniciado
        // "Iniciado" anchors the text at the start, so the underscore stands for the first letter
        // and H must be the second. Of the nine codes only CH fits; HL has its H in first place.
        searchFor(QStringLiteral("_H"));
    });
    EXPECT_EQ(dialog.Open(kDestinos, 1, 2, 3, pgWordSearch, QString()), QVariant("CH"));
}

TEST_F(GlobalSearchTest, EnterElsewhereConfirmsTheCurrentRowAndDoubleClickToo)
{
    whenShown(&dialog, [&] {
        dialog.DBGrid1->setFocus();
        // Ordered by SIGLA the rows begin AS, CH, CN, so one step down from the first row lands on
        // CH.
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Down);
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.Open(kDestinos, 1, 2, 3, pgWordSearch, "SIGLA"), QVariant("CH"));

    whenShown(&dialog, [&] {
        // Row index 2 is CN. The click falls in the DESCRICAO column, yet the SIGLA comes back,
        // because the returned column depends on Open's first number and not on the cell clicked.
        const QRect cell = dialog.DBGrid1->visualRect(dialog.DBGrid1->model()->index(2, 1));
        QTest::mouseClick(dialog.DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(dialog.DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    });
    EXPECT_EQ(dialog.Open(kDestinos, 1, 2, 3, pgWordSearch, "SIGLA"), QVariant("CN"));

    whenShown(&dialog, [&] {
        dialog.ComboBox2->setFocus();
        QTest::keyClick(dialog.ComboBox2, Qt::Key_Return);
    });
    // The first number is 2 here, so the current row, AS, is returned by its DESCRICAO.
    EXPECT_EQ(dialog.Open(kDestinos, 2, 2, 3, pgWordSearch, "SIGLA"),
              QVariant("Arábia Saudita (Halal)"));
}

TEST_F(GlobalSearchTest, RowidIsHiddenButCountsAndCanBeReturned)
{
    // ROWID is column 1 for Open although the grid hides it and ComboBox1 leaves it out. Default
    // field 2 is therefore SIGLA, which is the first entry of the combo.
    const QString sql =
        QStringLiteral("SELECT ROWID, SIGLA, DESCRICAO FROM VORLA_PEC.DESTINO_ABATE");
    whenShown(&dialog, [&] {
        EXPECT_EQ(dialog.ComboBox1->count(), 2);
        EXPECT_EQ(dialog.ComboBox1->currentText(), QStringLiteral("SIGLA"));
        EXPECT_TRUE(dialog.DBGrid1->isColumnHidden(0));
        EXPECT_FALSE(dialog.DBGrid1->isColumnHidden(1));
        dialog.ComboBox2->setCurrentIndex(3); // =
        searchFor(QStringLiteral("ue"));
    });
    // A ROWID is assigned by the database and cannot be written into the test as a constant, so
    // the expected one is queried separately.
    session::DataSet rowid(&session::mainConnection(),
                           "SELECT ROWID FROM VORLA_PEC.DESTINO_ABATE WHERE SIGLA = 'UE'");
    rowid.open();
    ASSERT_EQ(rowid.rowCount(), 1);
    EXPECT_EQ(dialog.Open(sql, 1, 2, 3, pgWordSearch, QString()), rowid.value(0, 0));

    // DefaultField naming the ROWID itself selects no field.
    whenShown(&dialog, [&] { EXPECT_EQ(dialog.ComboBox1->currentIndex(), -1); });
    dialog.Open(sql, 1, 1, 3, pgWordSearch, QString());
}

TEST_F(GlobalSearchTest, SingleModeBrowsesOrdersAndPicks)
{
    whenShown(&dialog, [&] {
        EXPECT_FALSE(dialog.Panel1->isVisible());
        EXPECT_FALSE(dialog.B_Localiza->isVisible());
        EXPECT_TRUE(dialog.DBGrid1->hasFocus());
        EXPECT_EQ(dialog.Tag, 0);
        QTest::keyClick(dialog.DBGrid1, Qt::Key_F3);
        // Five lines are the bare statement, with neither a WHERE nor an ORDER BY line.
        EXPECT_EQ(dialog.statementLines().size(), 5) << "F3 does nothing";
        clickTitle(1);
        EXPECT_EQ(dialog.statementLines().last(), QStringLiteral("ORDER BY \"DESCRICAO\""));
        // After ordering by DESCRICAO the first row is "Arábia Saudita (Halal)", so Enter returns
        // AS.
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.Open(kDestinos, 1, 2, 3, pgSingle, QString()), QVariant("AS"));
}

TEST_F(GlobalSearchTest, F3WithAnEmptyValueKeepsRowsWhoseFieldIsNotNull)
{
    const QString sql =
        QStringLiteral("SELECT SIGLA, CLASSIFICACAO_RASTREABILIDADE FROM VORLA_PEC.DESTINO_ABATE");
    whenShown(&dialog, [&] {
        EXPECT_FALSE(dialog.B_Localiza->isEnabled());
        dialog.DBGrid1->setFocus();
        // F3 runs the search from the grid even while the box is empty and B_Localiza is disabled.
        // The pattern '%%' matches any text, but LIKE is never true for a null, so rows without a
        // value drop out and 8 remain.
        QTest::keyClick(dialog.DBGrid1, Qt::Key_F3);
        EXPECT_EQ(dialog.statementLines().at(4),
                  QStringLiteral("WHERE Upper(\"CLASSIFICACAO_RASTREABILIDADE\") LIKE '%%' "));
        EXPECT_EQ(dialog.dataSet().rowCount(), 8);
    });
    dialog.Open(sql, 1, 2, 3, pgWordSearch, QString());
}

TEST_F(GlobalSearchTest, ADatabaseErrorInASearchIsShownAndTheDialogStaysOpen)
{
    bool leftOpen = false;
    whenShown(
        &dialog,
        [&] {
            searchFor(QStringLiteral("x")); // no field selected: the database refuses ""
            ASSERT_EQ(messages.messages.size(), 1);
            EXPECT_EQ(messages.messages[0].kind, MessageRecorder::Kind::Error);
            EXPECT_FALSE(messages.messages[0].text.isEmpty());
            EXPECT_EQ(dialog.DBGrid1->model()->rowCount(), 0);
            EXPECT_EQ(dialog.statementLines().at(4),
                      QStringLiteral("WHERE Upper(\"\") LIKE '%X%' "));
            // The override cursor must be gone after a failed search too, or the application would
            // keep showing it.
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        },
        &leftOpen);
    // Field 9 does not exist among the three columns, so nothing is selected in ComboBox1 and the
    // search names the column "".
    dialog.Open(kDestinos, 1, 9, 3, pgWordSearch, QString());
    EXPECT_TRUE(leftOpen);
}

TEST_F(GlobalSearchTest, ARefusedStatementRaisesToTheCallerWithoutShowing)
{
    // No script is set up because the exception must leave Open before the dialog appears. The
    // data set must also end up closed.
    EXPECT_THROW(dialog.Open(QStringLiteral("SELECT NADA FROM VORLA_PEC.NAO_EXISTE"), 1, 1, 1,
                             pgWordSearch, QString()),
                 session::DatabaseError);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.dataSet().isOpen());
}

TEST_F(GlobalSearchTest, AQuotedFieldNameSearchesAndOrders)
{
    // The alias has blanks and mixed case, so it works in WHERE and ORDER BY only when written in
    // double quotes.
    const QString sql = QStringLiteral(
        "SELECT SIGLA AS \"Sigla do destino\", DESCRICAO FROM VORLA_PEC.DESTINO_ABATE");
    whenShown(&dialog, [&] {
        EXPECT_EQ(dialog.ComboBox1->itemText(0), QStringLiteral("Sigla do destino"));
        clickTitle(0);
        EXPECT_EQ(dialog.statementLines().last(), QStringLiteral("ORDER BY \"Sigla do destino\""));
        EXPECT_EQ(dialog.dataSet().value(0, 0).toString(), QStringLiteral("AS"));
        dialog.ComboBox1->setCurrentIndex(0);
        dialog.ComboBox2->setCurrentIndex(3); // =
        // "ind" becomes 'IND' and must equal the whole code. IND is not among the codes of
        // kDestinos; it is found here because this query does not filter on TIPO_DESTINO.
        searchFor(QStringLiteral("ind"));
    });
    EXPECT_EQ(dialog.Open(sql, 2, 1, 3, pgWordSearch, QString()), QVariant("Industrialização"));
    EXPECT_EQ(dialog.statementLines().at(4),
              QStringLiteral("WHERE Upper(\"Sigla do destino\") = 'IND' "));
    EXPECT_TRUE(messages.messages.isEmpty());
}

} // namespace
