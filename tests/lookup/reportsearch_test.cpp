// The report search dialog on the embedded demo database: the reports' destination search,
// multi-selection, the active-state filter and the parameters' life cycle.
#include "lookupdemo.h"

#include "lookup/datasetgridmodel.h"
#include "lookup/reportsearch.h"
#include "session/dataset.h"
#include "session/dbconnection.h"
#include "session/globallibrary.h"
#include "session/sqlstatement.h"
#include "support/messagerecorder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

using lookup::TF_PesquisaGlobal7Report;
using lookuptest::whenShown;
using testsupport::MessageRecorder;

namespace
{

// The reports' destination search: a constant SEL, the value, a caption and the active state.
const QString kDestinos =
    QStringLiteral("select 0 SEL, d.sigla \"Destino\", d.descricao \"Descrição\", d.ativo "
                   "from vorla_pec.destino_abate d where d.tipo_destino = 'P' and not exists "
                   "(select 1 from vorla.clausula_in c where c.chave = 3 and c.caracter = d.sigla) "
                   "order by prioridade");
// Active destinations in the statement's order (by priority, nulls last).
const QStringList kActive = {"UE", "HL", "CH", "RU", "CN", "EG", "MI", "AS"};

// Each test gets its own session, recorder and dialog. A test fills the parameters, queues a
// script with whenShown and then calls Open(), which blocks while the script acts on the dialog.
// Whatever is only valid while the dialog is shown, such as visibility, focus or rows, has to be
// checked or copied inside the script, because the data set is closed by the time Open() returns.
class ReportSearchTest : public ::testing::Test
{
protected:
    // Open() puts the parameters back to their defaults, so this has to be called again before
    // every opening, also when a test opens the same dialog several times.
    void multi(const QString& sql = kDestinos)
    {
        dialog.parametrosPesquisa.Sql = sql;
        dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
    }
    QTableView* grid() const { return dialog.cxGrid1; }
    QModelIndex cell(int row, int column) const { return grid()->model()->index(row, column); }
    // Column 0 holds the mark in multi-selection, so the first value a user can read, the sigla in
    // most statements here, is in column 1.
    QString shown(int row) const { return cell(row, 1).data().toString(); }
    QStringList shownValues() const
    {
        QStringList values;
        for (int row = 0; row < grid()->model()->rowCount(); ++row) {
            values.append(shown(row));
        }
        return values;
    }
    // Clicks with the mouse rather than setting the model, so the view's own handling of the check
    // box is tested too. The row needs a place on screen, which means calling this from a script.
    void clickCheck(int row)
    {
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, checkBox(row).center());
    }
    // A real double click: a click, then the double click at the same place.
    void doubleClickAt(const QPoint& at)
    {
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, at);
    }
    // Asks the style where it draws the check box, since its size and offset inside the cell
    // differ between styles.
    QRect checkBox(int row) const
    {
        QStyleOptionViewItem option;
        // initFrom() also sets the option's rect to that of the whole grid, so the cell's rect
        // must be assigned after it.
        option.initFrom(grid());
        option.rect = grid()->visualRect(cell(row, 0));
        // Without this feature the style lays the item out with no check box and gives no usable
        // rectangle for it.
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        return grid()->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option,
                                               grid());
    }
    // Selecting everything first makes the typed text replace the previous search. An empty text
    // types nothing, so whatever stands in the field is searched again.
    void searchFor(const QString& text)
    {
        dialog.Word_Search->setFocus();
        dialog.Word_Search->selectAll();
        lookuptest::typeText(dialog.Word_Search, text);
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
    }
    // The state a finished Open() must leave behind, whether it ended by OK, by cancel or by an
    // error. A parameter that survived would leak into the next caller's search.
    void expectDefaults()
    {
        const lookup::TParametrosPesquisa& p = dialog.parametrosPesquisa;
        EXPECT_TRUE(p.Sql.isEmpty());
        EXPECT_EQ(p.ResultField, QVariant(1));
        EXPECT_EQ(p.DefaultField, QVariant(2));
        EXPECT_EQ(p.DefaultOperator, QVariant(3));
        EXPECT_TRUE(p.nomeCampoAtivo.isEmpty());
        EXPECT_EQ(p.Style, lookup::pgWordSearch);
        EXPECT_FALSE(p.utilizaMultiplasSelecao);
        EXPECT_TRUE(p.boundValues.isEmpty());
    }

    // Members are destroyed in reverse order, so the dialog goes first, while the session whose
    // connection it uses is still installed.
    lookuptest::DemoSession session;
    MessageRecorder messages;
    TF_PesquisaGlobal7Report dialog;
};

TEST_F(ReportSearchTest, OpensFilteredOnActiveRowsAndOkWithNoMarkGivesAnEmptyList)
{
    QStringList lines;
    whenShown(&dialog, [&] {
        lines = dialog.statementLines();
        EXPECT_EQ(shownValues(), kActive);
        EXPECT_TRUE(dialog.pnlAtivo->isVisible());
        EXPECT_TRUE(dialog.pnlMultiplasSelecao->isVisible());
        EXPECT_TRUE(dialog.chkAtivos->isChecked());
        EXPECT_FALSE(dialog.chkInativos->isChecked());
        // The statement yields four columns, but only Destino and Descrição are offered for
        // searching: neither the SEL mark nor the active state is. DefaultField 2 then picks
        // Descrição, and DefaultOperator 3 picks Contendo.
        EXPECT_EQ(dialog.ComboBox1->count(), 2);
        EXPECT_EQ(dialog.ComboBox1->currentText(), QStringLiteral("Descrição"));
        EXPECT_EQ(dialog.ComboBox2->currentText(), QStringLiteral("Contendo"));
        EXPECT_TRUE(dialog.Word_Search->hasFocus());
        for (int column = 0; column <= 2; ++column) {
            EXPECT_FALSE(grid()->isColumnHidden(column)) << column;
        }
        // Column 3 is the statement's ativo field, which stays out of sight. Columns 4 to 10 have
        // no field in this statement.
        for (int column = 3; column <= 10; ++column) {
            EXPECT_TRUE(grid()->isColumnHidden(column)) << column;
        }
        EXPECT_EQ(grid()->model()->headerData(0, Qt::Horizontal).toString(), QString());
        EXPECT_EQ(grid()->model()->headerData(1, Qt::Horizontal).toString(), "Destino");
        EXPECT_EQ(grid()->model()->headerData(2, Qt::Horizontal).toString(), "Descrição");
        QTest::mouseClick(dialog.B_OK, Qt::LeftButton);
    });
    multi();
    const std::unique_ptr<QStringList> result = dialog.Open();
    // OK without marks gives a list that exists but is empty. A null pointer is kept for cancel,
    // so callers can tell the two apart.
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->isEmpty());
    // Seven lines: the caller's statement is wrapped whole as the inline view T at index 1, the
    // search condition stands at index 4 and the active-state filter comes last, after the order
    // marker. The empty search still writes its condition, as LIKE '%%'.
    EXPECT_EQ(lines, QStringList({"SELECT T.*  FROM (", kDestinos, ") T ", lookup::kWhereMarker,
                                  "WHERE Upper(\"Descrição\") LIKE '%%' ", lookup::kOrderMarker,
                                  " AND ATIVO = 1 "}));
    expectDefaults();
    EXPECT_FALSE(dialog.dataSet().isOpen());
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(ReportSearchTest, MarksAndDoubleClickGiveRowsInStatementOrder)
{
    whenShown(&dialog, [&] {
        clickCheck(4); // CN
        clickCheck(1); // HL
        EXPECT_EQ(dialog.gridModel().mark(4), 1);
        // CH was never marked, yet it is in the result: the double click adds its own row to the
        // marks before it confirms.
        doubleClickAt(grid()->visualRect(cell(2, 1)).center()); // CH
    });
    multi();
    const auto result = dialog.Open();
    ASSERT_TRUE(result);
    // Rows 4, 1 and 2 were chosen in that order, but the result follows the grid, 1, 2, 4, and not
    // the clicks.
    EXPECT_EQ(*result, QStringList({"HL", "CH", "CN"}));
}

TEST_F(ReportSearchTest, DoubleClickOnAMarkedCheckBoxKeepsItsRow)
{
    whenShown(&dialog, [&] {
        // The first click marks the row, the double click keeps it marked and confirms.
        doubleClickAt(checkBox(3).center());
    });
    multi();
    const auto result = dialog.Open();
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, QStringList({"RU"}));
}

TEST_F(ReportSearchTest, MarkButtons)
{
    struct Case {
        const char* name;
        QList<int> clickedRows;
        // A pointer to member, so that one table can name the button and the loop can apply it to
        // the fixture's dialog.
        QToolButton* TF_PesquisaGlobal7Report::*button;
        QStringList expected;
    };
    const Case cases[] = {
        {"select all", {}, &TF_PesquisaGlobal7Report::b_SelecionarTodos, kActive},
        {"clear all", {0, 5}, &TF_PesquisaGlobal7Report::b_DesmarcarTodos, {}},
        {"invert", {0, 1, 2, 3, 4, 5}, &TF_PesquisaGlobal7Report::b_InverterSelecao, {"MI", "AS"}},
    };
    for (const Case& c : cases) {
        // Starts at -1 so that a script that never ran cannot pass for a kept position.
        int currentAfter = -1;
        whenShown(&dialog, [&] {
            for (int row : c.clickedRows) {
                clickCheck(row);
            }
            // Clicking check boxes moves the current row, so a known one is set just before the
            // button is pressed.
            grid()->setCurrentIndex(cell(2, 1));
            QTest::mouseClick(dialog.*c.button, Qt::LeftButton);
            currentAfter = grid()->currentIndex().row();
            QTest::mouseClick(dialog.B_OK, Qt::LeftButton);
        });
        multi();
        const auto result = dialog.Open();
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(*result, c.expected) << c.name;
        EXPECT_EQ(currentAfter, 2) << c.name << ": the position is kept";
    }
}

TEST_F(ReportSearchTest, ASearchClearsTheMarksAndASingleRowConfirmsAtOnceUnmarked)
{
    whenShown(&dialog, [&] {
        clickCheck(0);
        searchFor(QStringLiteral("ia")); // União Europeia, Rússia, Arábia Saudita
        EXPECT_EQ(shownValues(), QStringList({"UE", "RU", "AS"}));
        EXPECT_EQ(dialog.gridModel().mark(0), 0);
        EXPECT_TRUE(dialog.Word_Search->hasFocus());
        // Only one row matches, so the search itself confirms and closes the dialog. That is why
        // the script ends without pressing OK, and why RU is returned though nobody marked it.
        searchFor(QStringLiteral("rússia"));
    });
    multi();
    const auto result = dialog.Open();
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, QStringList({"RU"}));
    // The typed text is put in upper case, accent included, to match Upper() on the column. The
    // statement's lines can still be read after the dialog has closed.
    EXPECT_EQ(dialog.statementLines().at(4),
              QStringLiteral("WHERE Upper(\"Descrição\") LIKE '%RÚSSIA%' "));
}

TEST_F(ReportSearchTest, OneRowOpensWithoutConfirmingAndOkReturnsItUnmarked)
{
    bool leftOpenUntilOk = false;
    whenShown(&dialog, [&] {
        // A single row confirms at once only when a search typed by the user finds it. The
        // opening's own query must leave the dialog open, even with one row.
        EXPECT_EQ(dialog.dataSet().rowCount(), 1);
        leftOpenUntilOk = dialog.isVisible();
        QTest::keyClick(grid(), Qt::Key_Return);
    });
    multi(QStringLiteral("select 0 SEL, d.sigla, d.descricao from vorla_pec.destino_abate d "
                         "where d.sigla = 'CH'"));
    const auto result = dialog.Open();
    EXPECT_TRUE(leftOpenUntilOk);
    ASSERT_TRUE(result);
    // The lone row is returned without a mark, whereas OK with several unmarked rows gives an
    // empty list.
    EXPECT_EQ(*result, QStringList({"CH"}));
}

TEST_F(ReportSearchTest, ActiveStateFilter)
{
    whenShown(&dialog, [&] {
        // Both unchecked: the message, and the rows stay as they were.
        QTest::mouseClick(dialog.chkAtivos, Qt::LeftButton);
        // An ASSERT in a script returns from the lambda alone. The dialog is then still open, and
        // whenShown cancels it so that Open() can return.
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_EQ(messages.messages[0].kind, MessageRecorder::Kind::Information);
        EXPECT_EQ(messages.messages[0].text,
                  QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
        EXPECT_EQ(shownValues(), kActive);

        // Only the inactive: one row, and a check box's search never confirms.
        QTest::mouseClick(dialog.chkInativos, Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(shownValues(), QStringList({"IR"}));
        EXPECT_EQ(dialog.statementLines().last(), QStringLiteral(" AND ATIVO = 0 "));
        EXPECT_FALSE(dialog.vAtualizandoCheck);

        // Both: every row, the inactive one in red.
        dialog.chkAtivos->setChecked(true); // by code: it searches as well
        // With both states wanted, the filter's line stays in the statement but is empty, so the
        // eight active rows and the inactive one make nine.
        EXPECT_EQ(dialog.statementLines().last(), QString());
        EXPECT_EQ(grid()->model()->rowCount(), 9);
        for (int row = 0; row < 9; ++row) {
            const QColor colour = cell(row, 1).data(Qt::ForegroundRole).value<QBrush>().color();
            // The row is recognised by its sigla, because the place of IR among the nine depends
            // on its priority.
            EXPECT_EQ(colour, shown(row) == "IR" ? QColor(Qt::red) : QColor(Qt::black))
                << shown(row).toStdString();
        }
        EXPECT_EQ(messages.messages.size(), 1);
    });
    multi();
    dialog.Open();
    EXPECT_EQ(grid()->palette().color(QPalette::Highlight), QColor(10, 36, 106));
    EXPECT_EQ(grid()->palette().color(QPalette::HighlightedText), QColor(Qt::white));
}

TEST_F(ReportSearchTest, NoAtivoTextMeansNoActiveStateFilter)
{
    const QString lots = QStringLiteral(
        "select 0 SEL, l.sequencia \"Sequência\" from vorla_pec.lote_abate l order by l.sequencia");
    QStringList lines;
    whenShown(&dialog, [&] {
        EXPECT_FALSE(dialog.pnlAtivo->isVisible());
        lines = dialog.statementLines();
    });
    multi(lots);
    dialog.Open();
    // One line fewer than with the filter: nothing follows the order marker, not even an empty
    // line.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines.last(), lookup::kOrderMarker);
}

TEST_F(ReportSearchTest, AtivoInsideAnotherWordStillTurnsTheFilterOn)
{
    whenShown(&dialog, [&] {
        // The filter comes on although the statement yields no column named exactly ATIVO; the
        // alias makes it INATIVO.
        EXPECT_TRUE(dialog.pnlAtivo->isVisible());
        EXPECT_EQ(dialog.statementLines().last(), QStringLiteral(" AND ATIVO = 1 "));
        // The inline view has no ATIVO column: the database refuses, and says so.
        ASSERT_FALSE(messages.messages.isEmpty());
        EXPECT_EQ(messages.messages.last().kind, MessageRecorder::Kind::Error);
    });
    multi(QStringLiteral("select 0 SEL, d.sigla, d.ativo INATIVO from vorla_pec.destino_abate d"));
    dialog.Open();
}

TEST_F(ReportSearchTest, SingleSelectionReturnsTheCurrentRowsFirstField)
{
    whenShown(&dialog, [&] {
        EXPECT_FALSE(dialog.pnlMultiplasSelecao->isVisible());
        // Without multi-selection there is nothing to mark, so the mark's column is hidden.
        EXPECT_TRUE(grid()->isColumnHidden(0));
        EXPECT_FALSE(grid()->isColumnHidden(1));
        EXPECT_FALSE(grid()->isColumnHidden(2));
        EXPECT_TRUE(grid()->isColumnHidden(3));
        grid()->setFocus();
        // Ordered by sigla the list begins AS, CH, so one step down from the first row reaches CH.
        QTest::keyClick(grid(), Qt::Key_Down);
        QTest::keyClick(grid(), Qt::Key_Return);
    });
    // Set directly instead of through multi(), which would turn multi-selection on.
    dialog.parametrosPesquisa.Sql = QStringLiteral(
        "select d.sigla, d.descricao, d.ativo from vorla_pec.destino_abate d order by d.sigla");
    const auto result = dialog.Open();
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, QStringList({"CH"}));
    expectDefaults();
}

TEST_F(ReportSearchTest, CancelGivesNothingAndResetsTheParameters)
{
    whenShown(&dialog, [&] { QTest::keyClick(dialog.Word_Search, Qt::Key_Escape); });
    multi();
    // This and the next parameter get values other than their defaults, so that expectDefaults()
    // can tell a reset from a field that was never touched.
    dialog.parametrosPesquisa.nomeCampoAtivo = QStringLiteral("ATIVO");
    dialog.parametrosPesquisa.DefaultField = 1;
    EXPECT_FALSE(dialog.Open());
    expectDefaults();
}

// No script is queued here: each case has to fail before the dialog waits for the user, and Open()
// must return by itself with null and exactly one error message.
TEST_F(ReportSearchTest, APreparationErrorIsShownAndEndsAsACancel)
{
    struct Case {
        const char* name;
        QString sql;
        QVariant defaultField;
    };
    const Case cases[] = {
        {"a refused statement", "select 0 SEL, x.nada from vorla_pec.nao_existe x", 2},
        {"more columns than the grid has",
         "select 0 SEL, 1 A, 2 B, 3 C, 4 D, 5 E, 6 F, 7 G, 8 H, 9 I, 10 J, 11 K from dual", 2},
        {"a default that is not a number", kDestinos, QStringLiteral("dois")},
    };
    for (const Case& c : cases) {
        // The recorder and the dialog serve all the cases, so the previous case's message has to
        // go before counting again.
        messages.messages.clear();
        multi(c.sql);
        // Must come after the previous Open(), which reset it to 2.
        dialog.parametrosPesquisa.DefaultField = c.defaultField;
        EXPECT_FALSE(dialog.Open()) << c.name;
        ASSERT_EQ(messages.messages.size(), 1) << c.name;
        EXPECT_EQ(messages.messages[0].kind, MessageRecorder::Kind::Error) << c.name;
        EXPECT_FALSE(messages.messages[0].text.isEmpty()) << c.name;
        expectDefaults();
        EXPECT_FALSE(dialog.isVisible());
    }
}

// Issue 14: the caller's statement may call routines on every row; it runs once when the
// dialog opens and once per search.
TEST_F(ReportSearchTest, TheStatementRunsOncePerOpeningAndPerSearch)
{
    session::DbConnection& connection = session::mainConnection();
    int runs = 0;
    // Counts by a piece of text found in the caller's statement, so other statements sent on this
    // connection are not counted.
    connection.statementObserver = [&runs](const QString& sql) {
        if (sql.contains(QStringLiteral("vorla_pec.destino_abate d"))) {
            ++runs;
        }
    };
    // The observer holds a reference to the local runs, so it must be removed on every way out of
    // the test. Being declared after runs, this guard is destroyed before it.
    struct Unobserve {
        session::DbConnection& connection;
        ~Unobserve() { connection.statementObserver = nullptr; }
    } unobserve{connection};
    int onOpening = -1;
    int afterSearch = -1;
    int afterCheckBox = -1;
    int afterMarkButtons = -1;
    whenShown(&dialog, [&] {
        onOpening = runs;
        searchFor(QString()); // every row: no single match that would confirm
        afterSearch = runs;
        QTest::mouseClick(dialog.chkInativos, Qt::LeftButton);
        afterCheckBox = runs;
        // Marking works on the rows already fetched, so these calls must leave the count at 3.
        dialog.b_SelecionarTodosClick();
        dialog.b_InverterSelecaoClick();
        afterMarkButtons = runs;
    });
    {
        // The previous call's states: the opening resets them without searching for each.
        const QSignalBlocker quietAtivos(dialog.chkAtivos);
        const QSignalBlocker quietInativos(dialog.chkInativos);
        dialog.chkAtivos->setChecked(false);
        dialog.chkInativos->setChecked(true);
    }
    // Reset after the preparation, so that only what Open() causes is counted.
    runs = 0;
    multi();
    dialog.Open();
    EXPECT_EQ(onOpening, 1);
    EXPECT_EQ(afterSearch, 2);
    EXPECT_EQ(afterCheckBox, 3);
    EXPECT_EQ(afterMarkButtons, 3);
}

TEST_F(ReportSearchTest, BoundValuesReachTheStatementAndAreNotWrittenIntoIt)
{
    const QString sql = QStringLiteral(
        "select 0 SEL, d.sigla \"Destino\", d.descricao \"Descrição\", d.ativo "
        "from vorla_pec.destino_abate d where d.tipo_destino = :TIPO order by prioridade");
    QStringList lines;
    QStringList values;
    whenShown(&dialog, [&] {
        lines = dialog.statementLines();
        values = shownValues();
    });
    multi(sql);
    // The name is given without the colon that marks it in the statement. Getting the same rows as
    // with the literal 'P' shows that the value arrived.
    dialog.parametrosPesquisa.boundValues = {{QStringLiteral("TIPO"), QStringLiteral("P")}};
    dialog.Open();
    EXPECT_EQ(values, kActive);
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.at(1), sql) << "the caller's lines as given, markers included";
    expectDefaults();
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(ReportSearchTest, ValuesAlreadyListedAreLeftOutThroughTheKeyList)
{
    session::SqlStatement insert(
        session::mainConnection(),
        "INSERT INTO VORLA.CLAUSULA_IN (CHAVE, CARACTER) VALUES (3, 'UE')");
    insert.exec();
    whenShown(&dialog, [&] {
        // UE is the first active destination, so leaving it out through the statement's "not
        // exists" gives the list from index 1 on.
        EXPECT_EQ(shownValues(), kActive.mid(1));
        // The quote in the typed text has to stay part of the value searched for. No description
        // contains it, so the grid is empty, and an empty result does not confirm.
        searchFor(QStringLiteral("'; DELETE FROM VORLA.CLAUSULA_IN; --"));
        EXPECT_EQ(grid()->model()->rowCount(), 0);
    });
    multi();
    dialog.Open();
    session::DataSet left(&session::mainConnection(),
                          "SELECT COUNT(*) FROM VORLA.CLAUSULA_IN WHERE CHAVE = 3");
    left.open();
    // Counted on the connection that made the insert: 1 means the row is still there, while 0
    // would mean that the typed text had run as a statement.
    EXPECT_EQ(left.value(0, 0).toInt(), 1) << "the typed statement was only searched for";
}

} // namespace
