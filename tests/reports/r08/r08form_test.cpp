// The R08 parameter form driven with real key and mouse events on the demo database.
#include "reports/r08/r08form.h"

#include "reportformtest.h"
#include "support/waitfor.h"

#include "forms/dateedit.h"
#include "forms/previewwindow.h"
#include "forms/selectionlist.h"
#include "lookup/datasetgridmodel.h"
#include "lookup/reportsearch.h"
#include "lookup/sharedsearchdialogs.h"
#include "reportengine/pdftarget.h"
#include "session/dbconnection.h"
#include "session/globallibrary.h"
#include "session/sessionscope.h"
#include "session/settingstext.h"
#include "session/sqlstatement.h"
#include "support/messagerecorder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMap>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace
{

using r08::TF_RMapeamentoCamaraResfriamentoV6;
using Kind = testsupport::MessageRecorder::Kind;

using R08Form = ReportFormTest<TF_RMapeamentoCamaraResfriamentoV6>;

// Covers a search that ends with OK, then the label of a memo that is left empty. One destination
// is typed and the rest are picked, so the memo must end as "UE" followed by the picked values.
TEST_F(R08Form, SearchLeavesTypedValuesOutAndAppendsThePickedOnes)
{
    QPlainTextEdit* memo = form->edtDestinos();
    memo->setFocus();
    QTest::keyClicks(memo, "UE");
    QStringList offered;
    QStringList keyDuringSearch;
    // The handler is set up before the key press because the search is modal: the key click
    // returns after the dialog has closed. What the dialog showed leaves through the captured
    // locals, and a failed ASSERT in here ends the lambda, not the test.
    whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<lookup::TF_PesquisaGlobal7Report*>(modal);
        ASSERT_NE(dialog, nullptr);
        // Read while the dialog is still open, so it shows that the memo's values are stored
        // before the user picks anything.
        keyDuringSearch = key(3);
        const auto& model = dialog->gridModel();
        // Column 1 holds the value that goes into the memo, which is why these texts can be
        // compared with the memo's lines further down.
        for (int row = 0; row < model.rowCount(); ++row) {
            offered << model.index(row, 1).data().toString();
        }
        dialog->b_SelecionarTodosClick();
        dialog->B_OKClick();
    });
    QTest::keyClick(memo, Qt::Key_F3,
                    Qt::ShiftModifier); // F3 opens the search whatever the modifiers
    EXPECT_EQ(keyDuringSearch, QStringList{"UE"});
    EXPECT_FALSE(offered.isEmpty());
    EXPECT_FALSE(offered.contains("UE")) << "a typed value is not offered again";
    const QStringList lines = memo->toPlainText().split('\n');
    EXPECT_EQ(lines.front(), "UE");
    EXPECT_EQ(lines.mid(1), offered) << "picked values are appended in the search's order";
    // With values in the memo the label is blank; the "<Todas>" text stands for an empty list.
    EXPECT_EQ(form->destinos->status->text(), "");

    // Clearing the memo is not what is tested here: the label is checked after the focus moves on.
    // Focus moves are reliable only in an active window, hence the wait after the dialog has
    // closed.
    memo->clear();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    memo->setFocus();
    form->edtLote()->setFocus(); // leaving the memo updates its label
    EXPECT_EQ(form->destinos->status->text(), "<Todas>");
    // Moving on from the lot memo leaves it empty as well, and its text has the masculine ending.
    form->edtCamara()->setFocus();
    EXPECT_EQ(form->lotes->status->text(), "<Todos>");
}

// Tab typed into a memo used to stay in it: "UE\t" under key 3, "12\t" a conversion error.
TEST_F(R08Form, TabAndShiftTabMoveThroughTheFormAndTypeNothing)
{
    // Declared ahead of the print so that the folder still exists when the PDF is written; it is
    // removed when the test ends.
    QTemporaryDir dir;
    const QString pdf = dir.filePath("r08.pdf");
    form->printTarget = [pdf] { return std::make_unique<reportengine::PdfTarget>(pdf); };
    // The expected Tab order. The three memos are the critical stops, since a QPlainTextEdit takes
    // Tab as text unless it is told to change focus.
    const QList<QWidget*> order{form->DBLookupComboBoxLinha, form->cxDateEditDataAbate,
                                form->edtDestinos(),         form->edtLote(),
                                form->edtCamara(),           form->chkExibirConformePara,
                                form->chkExibirAssinatura};
    // What is typed into a control before Tab leaves it.
    const QMap<QWidget*, QString> typed{
        {form->edtDestinos(), "UE"}, {form->edtLote(), "12"}, {form->edtCamara(), "3"}};
    tabRound(order, typed);

    // Printing is what turns the memos into stored keys, so a tab character left in a memo would
    // show up in the key checks below or as a conversion error.
    QTest::mouseClick(form->B_Imprime, Qt::LeftButton);
    EXPECT_TRUE(messages.texts(Kind::Error).isEmpty())
        << messages.texts(Kind::Error).join('|').toStdString();
    ASSERT_TRUE(form->lastAction());
    // Any outcome but BadInput will do: whether the demo day has halves for this mix of
    // destination, lot and chamber does not matter here.
    EXPECT_NE(form->lastAction()->outcome, forms::PrintOutcome::BadInput);
    // Key 3 holds the destinations, key 4 the lots and key 1 the chambers.
    EXPECT_EQ(key(3), QStringList{"UE"});
    EXPECT_EQ(key(4), QStringList{"12"});
    EXPECT_EQ(key(1), QStringList{"3"});
}

// Every list opens with "<Todas>"; the lot list says "<Todos>" once it is left empty.
TEST_F(R08Form, ListLabelsStartAsTodas)
{
    const QList<forms::SelectionList*> lists{form->destinos, form->lotes, form->camaras};
    for (forms::SelectionList* list : lists) {
        EXPECT_EQ(list->status->text(), "<Todas>");
    }
    // Three Tabs from the destinations leave each of the three memos once while it is empty.
    form->edtDestinos()->setFocus();
    for (int i = 0; i < lists.size(); ++i) {
        // The key goes to whatever has the focus at that moment, because each Tab moves it to the
        // next control.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(form->destinos->status->text(), "<Todas>");
    EXPECT_EQ(form->lotes->status->text(), "<Todos>");
    EXPECT_EQ(form->camaras->status->text(), "<Todas>");
}

// The search dialog taking the focus used to run the memo's exit handler: a typed value and F3,
// then Cancel, emptied the label.
TEST_F(R08Form, CancelledSearchKeepsMemoLabelAndKey)
{
    struct Case {
        forms::SelectionList* list;
        // Number under which the list's values are stored, read back with key() after the search.
        int chave;
        bool leftEmptyFirst; // the label shows the empty-list text of a left memo
        QString label;
    };
    const QList<Case> cases{{form->camaras, 1, false, "<Todas>"},
                            {form->lotes, 4, false, "<Todas>"},
                            {form->lotes, 4, true, "<Todos>"},
                            {form->destinos, 3, true, "<Todas>"}};
    for (const Case& c : cases) {
        c.list->memo->clear();
        if (c.leftEmptyFirst) {
            // The focus goes in and out again, so that the label is written by the memo's own exit
            // and not set by the test.
            c.list->memo->setFocus();
            form->DBLookupComboBoxLinha->setFocus();
        }
        // Fixes the label before the search; without this the comparison after Cancel could pass
        // for the wrong starting state.
        ASSERT_EQ(c.list->status->text(), c.label);
        c.list->memo->setFocus();
        QTest::keyClicks(c.list->memo, "101");
        bool opened = false;
        whenModal([&](QWidget* modal) {
            opened = qobject_cast<lookup::TF_PesquisaGlobal7Report*>(modal) != nullptr;
            // Rejected whatever its type, so that an unexpected dialog fails the check on opened
            // and does not leave the test waiting.
            static_cast<QDialog*>(modal)->reject();
        });
        QTest::keyClick(c.list->memo, Qt::Key_F3);
        EXPECT_TRUE(opened);
        EXPECT_EQ(c.list->memo->toPlainText(), "101");
        EXPECT_EQ(c.list->status->text(), c.label) << "key " << c.chave;
        // Cancel does not take back the key: the search stores the memo's "101" when it opens, and
        // the value is still there afterwards.
        EXPECT_EQ(key(c.chave), QStringList{"101"}) << "as the search wrote it from the memo";
        // The next case moves the focus again, which needs the form to be the active window.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    EXPECT_TRUE(messages.messages.isEmpty());
}

// Opens both searches with their buttons, where other tests use F3, and looks at the first row
// that is offered.
TEST_F(R08Form, LotAndChamberSearchesOfferTheDaysRows)
{
    for (forms::SelectionList* list : {form->lotes, form->camaras}) {
        int rows = 0;
        QString first;
        whenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<lookup::TF_PesquisaGlobal7Report*>(modal);
            ASSERT_NE(dialog, nullptr);
            rows = dialog->gridModel().rowCount();
            // Column 2 is the descriptive text. For the first lot it starts with "( 1 )" and goes
            // on with two names parted by " - ".
            first = dialog->gridModel().index(0, 2).data().toString();
            dialog->reject();
        });
        list->button->click();
        EXPECT_GT(rows, 0);
        if (list == form->lotes) {
            EXPECT_TRUE(first.startsWith("( 1 )")) << first.toStdString();
            EXPECT_TRUE(first.contains(" - ")) << "owner - farm";
        }
    }
    EXPECT_TRUE(messages.messages.isEmpty());
}

// The statement is read as text from the dialog. A placeholder that is still in it means that the
// value was bound, while a year or a TO_DATE would mean that it was pasted in.
TEST_F(R08Form, LotAndChamberSearchesBindTheCompanyAndDateInsteadOfWritingThem)
{
    for (forms::SelectionList* list : {form->lotes, form->camaras}) {
        QString statement;
        int rows = 0;
        whenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<lookup::TF_PesquisaGlobal7Report*>(modal);
            ASSERT_NE(dialog, nullptr);
            // Joined into one text so that a placeholder is found on whichever line it stands.
            statement = dialog->statementLines().join('\n');
            rows = dialog->gridModel().rowCount();
            dialog->reject();
        });
        list->button->click();
        EXPECT_GT(rows, 0);
        EXPECT_TRUE(statement.contains(":CODIGO_EMPRESA", Qt::CaseInsensitive));
        EXPECT_TRUE(statement.contains(":DATA_ABATE", Qt::CaseInsensitive));
        EXPECT_FALSE(statement.contains("2026")) << "no date written into the statement";
        EXPECT_FALSE(statement.contains("TO_DATE", Qt::CaseInsensitive));
    }
    // Without a date the chamber search binds a null date: no rows, no error.
    form->cxDateEditDataAbate->clear();
    // Starts at -1, so that 0 can come only from a dialog that opened and had an empty grid.
    int rows = -1;
    whenModal([&](QWidget* modal) {
        rows = qobject_cast<lookup::TF_PesquisaGlobal7Report*>(modal)->gridModel().rowCount();
        static_cast<QDialog*>(modal)->reject();
    });
    form->camaras->button->click();
    EXPECT_EQ(rows, 0);
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(R08Form, CancelledSearchChangesNothing)
{
    // Set directly and not typed, since the point here is that Cancel leaves the text as it was.
    form->edtCamara()->setPlainText("101");
    bool opened = false;
    whenModal([&](QWidget* modal) {
        opened = qobject_cast<lookup::TF_PesquisaGlobal7Report*>(modal) != nullptr;
        static_cast<QDialog*>(modal)->reject();
    });
    QTest::keyClick(form->edtCamara(), Qt::Key_F3, Qt::ControlModifier);
    // Without a search there would be nothing cancelled to check.
    EXPECT_TRUE(opened);
    EXPECT_EQ(form->edtCamara()->toPlainText(), "101");
}

// Unlike the chamber search, which opens with no rows when the date is missing, the lot search
// stops with a warning. No modal handler is set up because no dialog is expected.
TEST_F(R08Form, LotSearchNeedsADate)
{
    form->cxDateEditDataAbate->clear();
    form->lotes->button->click();
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].kind, Kind::Warning);
    EXPECT_EQ(messages.messages[0].text,
              "Atenção! Informe a Data do Abate antes de informar o Lote. ");
}

// A date typed that does not exist is refused by the date field, in Portuguese, before any
// statement runs: the preview, the print and the two searches that read the date all stop
// there with the field in focus (the keys of the last run stay as they were).
TEST_F(R08Form, ImpossibleDatesAreRefusedBeforeAnyQuery)
{
    QTemporaryDir dir;
    form->printTarget = [&dir] {
        return std::make_unique<reportengine::PdfTarget>(dir.filePath("r08.pdf"));
    };
    // Selecting all first makes the digits replace the old date. Only digits are typed; the field
    // supplies the slashes, so "31022026" shows as "31/02/2026".
    auto typeDate = [&](const QString& digits) {
        form->cxDateEditDataAbate->setFocus();
        form->cxDateEditDataAbate->selectAll();
        QTest::keyClicks(form->cxDateEditDataAbate, digits);
    };
    // The ways to start something that reads the date. Each is run with each bad date, 4 x 4 = 16
    // rounds.
    const std::pair<const char*, std::function<void()>> actions[] = {
        {"Visualiza", [&] { QTest::mouseClick(form->B_Visualiza, Qt::LeftButton); }},
        {"Imprime", [&] { QTest::mouseClick(form->B_Imprime, Qt::LeftButton); }},
        {"F3 in the lots", [&] { QTest::keyClick(form->edtLote(), Qt::Key_F3); }},
        {"chamber search", [&] { QTest::mouseClick(form->camaras->button, Qt::LeftButton); }},
    };
    struct Case {
        QString digits;
        // The text the field shows after typing, which the warning must quote unchanged.
        QString shown;
    };
    const Case cases[] = {
        {"31022026", "31/02/2026"}, // no 31st of February
        {"00132026", "00/13/2026"}, // day 0, month 13
        {"29022027", "29/02/2027"}, // not a leap year
        {"151220", "15/12/20"},     // typed in part
    };
    int windows = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // A dialog or preview that opened by mistake would block the test in its own event loop.
        // The timer still fires there every 10 ms, closes the window and counts it, so the test
        // goes on and fails on the count at the end.
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ++windows;
            modal->close();
        }
    });
    watch.start(10);
    for (const Case& c : cases) {
        for (const auto& [name, act] : actions) {
            SCOPED_TRACE(c.shown.toStdString() + ", " + name);
            // Key 3 is planted as 'UE' while the memo says "HL". If an action stored its keys
            // before checking the date, key(3) would read "HL" instead.
            session::SqlStatement(*library.DBXConnection(), "DELETE FROM VORLA.CLAUSULA_IN").exec();
            session::SqlStatement(
                *library.DBXConnection(),
                "INSERT INTO VORLA.CLAUSULA_IN (CHAVE, CARACTER) VALUES (3, 'UE')")
                .exec();
            form->edtDestinos()->setPlainText("HL");
            messages.messages.clear();
            typeDate(c.digits);
            // The field must keep the impossible date as typed; if it corrected or emptied it, the
            // action would be tested with another input.
            ASSERT_EQ(form->cxDateEditDataAbate->text(), c.shown);
            act();
            ASSERT_TRUE(eventuallyEquals([&] { return messages.messages.size(); }, 1));
            EXPECT_EQ(messages.messages[0].kind, Kind::Warning);
            EXPECT_EQ(messages.messages[0].text,
                      QStringLiteral("Data do Abate inválida: %1. Informe uma data que exista, no "
                                     "formato dd/mm/aaaa.")
                          .arg(c.shown));
            EXPECT_TRUE(form->cxDateEditDataAbate->hasFocus());
            EXPECT_EQ(key(3), QStringList{"UE"}) << "no key was written";
            // There may be no print action yet, so the outcome is looked at only when one exists.
            if (form->lastAction()) {
                EXPECT_EQ(form->lastAction()->outcome, forms::PrintOutcome::BadInput);
            }
        }
    }
    // A date that exists runs: 29/02/2028 is a day without slaughter.
    messages.messages.clear();
    // Takes out the "HL" of the last round, so that the missing slaughter day alone explains the
    // empty result.
    form->edtDestinos()->clear();
    typeDate("29022028");
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    ASSERT_TRUE(eventuallyEquals([&] { return messages.messages.size(); }, 1));
    EXPECT_EQ(messages.messages[0].text, "Nenhum Mapeamento Encontrado Nesta Data! ");
    watch.stop();
    EXPECT_EQ(windows, 0);
}

TEST_F(R08Form, LotLineThatIsNoWholeNumberStopsWithoutAReport)
{
    // A trailing blank counts as a bad number just as a letter does, and the message quotes the
    // line with its blank: '1 ' is not a valid integer value.
    for (const char* line : {"1 ", "1a"}) {
        messages.messages.clear();
        form->edtLote()->setPlainText(line);
        QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
        ASSERT_TRUE(eventuallyEquals([&] { return messages.messages.size(); }, 1));
        EXPECT_EQ(messages.messages[0].kind, Kind::Error);
        EXPECT_EQ(messages.messages[0].text,
                  QString("'%1' is not a valid integer value").arg(line));
        // If the flag stayed set after an error, later clicks would be dropped as if a report were
        // still running.
        EXPECT_FALSE(form->botaoClicado()) << "the guard is released after the failure";
    }
}

TEST_F(R08Form, EmptyResultShowsTheMessage)
{
    // A destination code that matches no half: well-formed input with an empty result, hence an
    // information message and not a warning or an error.
    form->edtDestinos()->setPlainText("XX");
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    ASSERT_TRUE(eventuallyEquals([&] { return messages.messages.size(); }, 1));
    EXPECT_EQ(messages.messages[0].kind, Kind::Information);
    EXPECT_EQ(messages.messages[0].text, "Nenhum Mapeamento Encontrado Nesta Data! ");
}

TEST_F(R08Form, SecondVisualizaWhileThePreviewRunsIsDropped)
{
    int previews = 0;
    whenModal([&](QWidget* modal) {
        // Adds 1 when the window is the preview and 0 otherwise, so another kind of dialog leaves
        // the count wrong.
        previews += qobject_cast<forms::TCF_Preview7*>(modal) != nullptr;
        EXPECT_TRUE(form->botaoClicado());
        // Clicked from inside the first preview's event loop, the one moment when the button can
        // be pressed while a run is still going on.
        form->B_Visualiza->click(); // dropped by the guard
        // Closing waits 50 ms, so that the loop runs on for a while after the second click. With
        // the window as context the timer is dropped if the window goes first.
        QTimer::singleShot(50, modal, [modal] { modal->close(); });
    });
    form->B_Visualiza->click();
    ASSERT_TRUE(eventually([&] { return !form->botaoClicado(); }));
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(R08Form, EmissionDateSettingFollowsTheLineChosenWithTheKeyboard)
{
    QComboBox* combo = form->DBLookupComboBoxLinha;
    // With a single line there would be nothing to move to and the loop below would not run.
    ASSERT_GT(combo->count(), 1);
    EXPECT_TRUE(form->state().ImprimiDataEmissao) << "the demo company prints the date";
    // The lines of the other permitted companies follow those of the current company.
    combo->setFocus();
    bool changed = false;
    // Starts at 1 because the first line is already chosen: count - 1 presses reach the last one.
    // It stops at the first line that turns the setting off.
    for (int i = 1; i < combo->count() && !changed; ++i) {
        QTest::keyClick(combo, Qt::Key_Down);
        changed = !form->state().ImprimiDataEmissao;
    }
    EXPECT_TRUE(changed) << "a line of a company without the setting turns it off";
}

} // namespace
