// The R10 parameter form driven with real key and mouse events on the demo database.
#include "reports/r10/r10form.h"

#include "reportformtest.h"
#include "support/waitfor.h"

#include "forms/dateedit.h"
#include "forms/previewwindow.h"
#include "forms/selectionlist.h"
#include "lookup/reportsearch.h"
#include "reportengine/pdftarget.h"
#include "session/dbconnection.h"
#include "session/globallibrary.h"
#include "session/settingstext.h"
#include "session/sqlstatement.h"
#include "support/messagerecorder.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QMap>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace
{

using r10::TF_RMapaRegistroPHV6;
using Kind = testsupport::MessageRecorder::Kind;

// Adds to the shared form fixture a way to plant rows in VORLA.CLAUSULA_IN, the table whose
// contents the tests read back with key(). Key 2 holds the chambers, key 3 the destinations and
// key 4 the lots, so a test can tell how far a click got by which keys changed.
class R10Form : public ReportFormTest<TF_RMapaRegistroPHV6>
{
protected:
    // Inserts one row and removes nothing, so a second call with the same key adds to it. Tests
    // use it to leave a marker value that survives unless the form rewrites that key.
    void writeKey(int chave, const QString& value)
    {
        session::SqlStatement q(*library.DBXConnection(),
                                "INSERT INTO VORLA.CLAUSULA_IN (CHAVE, CARACTER) VALUES "
                                "(:CHAVE, :V)");
        q.bind("CHAVE", chave);
        q.bind("V", value);
        q.exec();
    }
};

TEST_F(R10Form, CaptionSizeAndDefaults)
{
    EXPECT_EQ(form->windowTitle(), QString("R10 - Registro de pH em Meias Carcaças"));
    EXPECT_EQ(form->size(), QSize(560, 502)); // tool-bar strip included
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(form->cxDateEditDataAbate->width(), 140);
    EXPECT_EQ(form->rgSituacao->title(), QString("Situação"));
    EXPECT_EQ(form->rgSituacao->size(), QSize(204, 81));
    QStringList items;
    for (QAbstractButton* b : form->situacoes->buttons()) {
        items << b->text();
    }
    EXPECT_EQ(items, QStringList({"Conforme", "Não Conforme", "Todas"}));
    // The number is the button's place in the list above: 0 Conforme, 1 Não Conforme, 2 Todas.
    EXPECT_EQ(form->situacao(), 2);
    // An empty combo box would report index -1, so the lines must be loaded for the next check to
    // hold.
    EXPECT_GT(form->DBLookupComboBoxLinha->count(), 0);
    EXPECT_EQ(form->DBLookupComboBoxLinha->currentIndex(), 0);
    for (forms::SelectionList* list : {form->destinos, form->lotes, form->camaras}) {
        EXPECT_TRUE(list->memo->toPlainText().isEmpty());
        EXPECT_EQ(list->status->text(), "<Todas>") << "every list, the lots' too";
    }

    // Tab order: line, date, the three memos, then the situation.
    QList<QWidget*> order;
    // The focus chain is circular and the walk starts after the line combo, so the combo itself is
    // left out and the date comes first.
    for (QWidget* w = form->DBLookupComboBoxLinha->nextInFocusChain(); order.size() < 5;
         w = w->nextInFocusChain()) {
        // The chain also links widgets that Tab skips, such as hidden ones or those without tab
        // focus; without this test they would fill the five places.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible()) {
            order << w;
        }
    }
    EXPECT_EQ(order[0], form->cxDateEditDataAbate);
    EXPECT_EQ(order[1], form->destinos->memo);
    EXPECT_EQ(order[2], form->lotes->memo);
    EXPECT_EQ(order[3], form->camaras->memo);
    // The chain holds the radio buttons one by one, whichever is chosen, so membership of the
    // group is checked and not a particular button.
    EXPECT_EQ(order[4]->parentWidget(), form->rgSituacao);
}

// Tab typed into a memo used to stay in it: "12\t" stopped the report with a conversion error.
TEST_F(R10Form, TabAndShiftTabMoveThroughTheFormAndTypeNothing)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("r10.pdf");
    // Sends the report to a file in the temporary folder. The folder is deleted with dir, so dir
    // has to live until the last check on the file.
    form->printTarget = [pdf] { return std::make_unique<reportengine::PdfTarget>(pdf); };
    // The situation group is one stop: its chosen item.
    const QList<QWidget*> order{form->DBLookupComboBoxLinha, form->cxDateEditDataAbate,
                                form->destinos->memo,        form->lotes->memo,
                                form->camaras->memo,         form->situacoes->button(2)};
    const QMap<QWidget*, QString> typed{
        {form->destinos->memo, "UE"}, {form->lotes->memo, "12"}, {form->camaras->memo, "3"}};
    tabRound(order, typed);

    QTest::mouseClick(form->B_Imprime, Qt::LeftButton);
    EXPECT_TRUE(messages.texts(Kind::Error).isEmpty());
    ASSERT_TRUE(form->lastAction());
    // Printed is not demanded, because these three filters together may match no rows. What
    // matters is that the typed text was accepted as input.
    EXPECT_NE(form->lastAction()->outcome, forms::PrintOutcome::BadInput);
    EXPECT_EQ(key(3), QStringList{"UE"});
    // A tab left in the memo would show up here, as "12\t" or as a conversion error before the key
    // was written.
    EXPECT_EQ(key(4), QStringList{"12"});
    EXPECT_EQ(key(2), QStringList{"3"});
}

TEST_F(R10Form, SituationIsTodasAgainAtEveryShow)
{
    QRadioButton* naoConforme = qobject_cast<QRadioButton*>(form->situacoes->button(1));
    // Clicks near the left edge at mid height, where the round indicator is. A radio button reacts
    // on its indicator and label, so the centre of a wide one could miss.
    QTest::mouseClick(naoConforme, Qt::LeftButton, {}, QPoint(5, naoConforme->height() / 2));
    EXPECT_EQ(form->situacao(), 1);
    // The date is moved away from today as well, so that the check after the second show proves a
    // reset and not an untouched value.
    form->cxDateEditDataAbate->setDate(QDate(2020, 1, 1));
    form->hide();
    showForm();
    EXPECT_EQ(form->situacao(), 2);
    EXPECT_EQ(form->cxDateEditDataAbate->date(), QDate::currentDate());
}

TEST_F(R10Form, ChamberLinesWithABlankGiveKeyTwoAndTheHeaderText)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("r10.pdf");
    form->printTarget = [pdf] { return std::make_unique<reportengine::PdfTarget>(pdf); };
    // The empty middle line must be skipped: two values reach key 2, and the header text joins
    // them as "3, 7".
    form->camaras->memo->setPlainText("3\n\n7");
    QTest::mouseClick(form->B_Imprime, Qt::LeftButton);
    EXPECT_EQ(key(2), QStringList({"3", "7"}));
    EXPECT_EQ(form->state().filtros.filtrarCamara, 1);
    EXPECT_EQ(form->state().listaCamaraFiltro, "3, 7");
    EXPECT_TRUE(key(4).isEmpty());
    // An empty memo means no filter: the flag stays 0, no rows are written for the key and the
    // header says "<Todas>".
    EXPECT_EQ(form->state().filtros.filtrarLote, 0);
    EXPECT_EQ(form->state().listaLoteFiltro, "<Todas>");
    EXPECT_EQ(form->state().listaProcedenciaFiltro, "<Todas>");
    EXPECT_EQ(form->state().filtros.situacao, 2);
}

TEST_F(R10Form, BadChamberLineStopsBeforeTheLotsWithNoReport)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("r10.pdf");
    form->printTarget = [pdf] { return std::make_unique<reportengine::PdfTarget>(pdf); };
    // Marker for the lots. Had the click reached them, the "12" typed below would have replaced
    // it.
    writeKey(4, "before");
    // The first line is valid, the second is not and the third is valid again, so key 2 ending as
    // just "3" shows that the values are written in order and that the work stops at the first bad
    // one.
    form->camaras->memo->setPlainText("3\n7a\n9");
    form->lotes->memo->setPlainText("12");
    QTest::mouseClick(form->B_Imprime, Qt::LeftButton);
    // The guard runs the handler within the click. QTRY_COMPARE would fail only into QTest's
    // log and end the test as passed.
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].kind, Kind::Error);
    EXPECT_EQ(messages.messages[0].text, "'7a' is not a valid integer value");
    ASSERT_TRUE(form->lastAction());
    EXPECT_EQ(form->lastAction()->outcome, forms::PrintOutcome::BadInput);
    EXPECT_FALSE(form->lastAction()->failure) << "told once, as bad input, not as a failure";
    EXPECT_EQ(key(2), QStringList({"3"})) << "the values before the bad line stay";
    EXPECT_EQ(key(4), QStringList({"before"})) << "the lots are not reached";
    EXPECT_FALSE(QFile::exists(pdf));
    // The click guard must be released after refused input too, or the buttons would ignore
    // further clicks.
    EXPECT_FALSE(form->botaoClicado());
}

TEST_F(R10Form, F3OpensTheSearchInEveryMemo)
{
    for (forms::SelectionList* list : {form->destinos, form->lotes, form->camaras}) {
        bool opened = false;
        // Armed before the key press, because the search dialog runs its own event loop and
        // keyClick does not return until the dialog is closed.
        whenModal([&](QWidget* modal) {
            opened = qobject_cast<lookup::TF_PesquisaGlobal7Report*>(modal) != nullptr;
            static_cast<QDialog*>(modal)->reject();
        });
        list->memo->setFocus();
        QTest::keyClick(list->memo, Qt::Key_F3);
        EXPECT_TRUE(opened) << list->status->text().toStdString();
    }
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(R10Form, ImprimePrintsWithoutAPreview)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("r10.pdf");
    form->printTarget = [pdf] { return std::make_unique<reportengine::PdfTarget>(pdf); };
    int previews = 0;
    // Polls for a modal window while the click is being handled. Should one open, the timer still
    // fires inside its event loop, counts it if it is a preview and closes it, so the test fails
    // instead of hanging.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            previews += qobject_cast<forms::TCF_Preview7*>(modal) != nullptr;
            modal->close();
        }
    });
    watch.start(10);
    QTest::mouseClick(form->B_Imprime, Qt::LeftButton);
    watch.stop();
    EXPECT_EQ(previews, 0);
    ASSERT_TRUE(form->lastAction());
    // No filter is set in this test, so Printed also means that the form's starting selection
    // found rows.
    EXPECT_EQ(form->lastAction()->outcome, forms::PrintOutcome::Printed);
    EXPECT_TRUE(messages.messages.isEmpty());
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A PDF file begins with these five bytes, which tells a real document from an empty or
    // foreign file.
    EXPECT_TRUE(file.read(5) == "%PDF-");
}

TEST_F(R10Form, PreviewShowsItsAidsAndASecondVisualizaIsDropped)
{
    int previews = 0;
    bool thumbnails = false;
    bool outline = false;
    bool search = false;
    whenModal([&](QWidget* modal) {
        auto* preview = qobject_cast<forms::TCF_Preview7*>(modal);
        previews += preview != nullptr;
        if (preview) {
            // Visibility is noted while the window is open; after it closes its children no longer
            // count as visible.
            thumbnails = preview->thumbnails && preview->thumbnails->isVisible();
            outline = preview->outline && preview->outline->isVisible();
            search = preview->edtLocalizar && preview->edtLocalizar->isVisible();
        }
        EXPECT_TRUE(form->botaoClicado());
        QTest::mouseClick(form->B_Visualiza, Qt::LeftButton); // dropped by the guard
        // The close is delayed so that the second click is dealt with while the preview is still
        // up. With modal as context, the timer is dropped if the window goes first.
        QTimer::singleShot(50, modal, [modal] { modal->close(); });
    });
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return !form->botaoClicado(); }));
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(thumbnails);
    EXPECT_TRUE(outline);
    EXPECT_TRUE(search);
    EXPECT_TRUE(messages.messages.isEmpty());
}

// The outline of the preview: one node per chamber opening, named by its chamber and when it
// opened ("3 - Câmara de Resfriamento 03 - Abertura 17/12/2026 06:03"), in the report's order,
// each at its heading's page; then the disqualification reasons' node.
TEST_F(R10Form, OutlineHasANodePerChamberOpeningAndTheReasons)
{
    // Builds the expected node names straight from the tables. Openings without items are left out
    // by the EXISTS, and sorting is by the label as text, then by opening time, so a chamber "10 -
    // ..." would come before "3 - ...".
    session::SqlStatement q(
        *library.DBXConnection(),
        "SELECT C.NUMERO_CAMARA || ' - ' || C.DESCRICAO, H.DATA_ABERTURA_CAMARA\n"
        "  FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA H, VORLA_MAT.CAMARA C\n"
        " WHERE C.ID_CAMARA = H.ID_CAMARA AND C.ATIVO = 1 AND C.TIPO_CAMARA = 'C'\n"
        "   AND H.ID_LINHA_PRODUCAO = :LINHA AND H.DATA_ABATE = :DATA\n"
        "   AND EXISTS (SELECT 1 FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM I\n"
        "                WHERE I.ID_HISTORICO_ABERTURA_CAMARA = H.ID_HISTORICO_ABERTURA_CAMARA)\n"
        " ORDER BY 1, 2");
    q.bind("LINHA", form->DBLookupComboBoxLinha->currentData().toInt());
    // The test does not put this date into the form, so the form must already stand on the same
    // slaughter day for the two lists to agree.
    q.bind("DATA", QDate(2026, 12, 15));
    q.exec();
    QStringList expected;
    while (q.query().next()) {
        // Both values go in with one arg call, so a percent sign and digit inside a chamber's
        // description would not be taken for a placeholder.
        expected << QStringLiteral("%1 - Abertura %2")
                        .arg(q.query().value(0).toString(),
                             q.query().value(1).toDateTime().toString("dd/MM/yyyy hh:mm"));
    }
    // Keeps the comparison from passing on little or no data. It is checked before the reasons'
    // node is added, so five real openings are needed.
    ASSERT_GE(expected.size(), 5);
    expected << QStringLiteral("Motivo Desclassificações");

    QStringList nodes;
    bool nested = false;
    // Starts true and can just be turned off, so an empty tree would leave it true; the comparison
    // of the node names covers that case.
    bool atTheirHeadings = true;
    whenModal([&](QWidget* modal) {
        auto* preview = qobject_cast<forms::TCF_Preview7*>(modal);
        ASSERT_TRUE(preview);
        // Used for its deleter alone, which closes the window and does not delete it. It runs on
        // any exit below, including a failed ASSERT, which leaves just this lambda; otherwise the
        // click on B_Visualiza would stay blocked.
        const std::unique_ptr<QWidget, void (*)(QWidget*)> closing(modal,
                                                                   [](QWidget* w) { w->close(); });
        preview->activateWindow(); // the page box's first focus makes the pages
        // The headings are looked up by page, so the document must have all its pages first.
        ASSERT_TRUE(eventually([&] { return preview->document().isComplete(); }));
        const QTreeWidget* tree = preview->outline;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = tree->topLevelItem(i);
            nodes << item->text(0);
            nested = nested || item->childCount() > 0;
            // The heading's chamber text, or the reasons' title, is on the node's page.
            const int page = item->data(0, Qt::UserRole).toInt();
            const bool last = i + 1 == tree->topLevelItemCount();
            const auto found = preview->document().find(page, last ? "ppLabel23" : "ppDBText5");
            // The separator is added before comparing, so the whole chamber text has to match and
            // not merely a beginning of it. The emptiness test comes first because front() needs
            // an element.
            atTheirHeadings = atTheirHeadings && !found.empty() &&
                              (last || item->text(0).startsWith(found.front()->text + " - "));
        }
    });
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return !form->botaoClicado(); }));
    EXPECT_EQ(nodes, expected);
    EXPECT_FALSE(nested);
    EXPECT_TRUE(atTheirHeadings);
}

// R10's date field refuses a date that does not exist as R08's does, before any statement:
// no report, and the chamber key of the last run stays.
TEST_F(R10Form, ImpossibleDatesAreRefusedBeforeAnyQuery)
{
    QTemporaryDir dir;
    form->printTarget = [&dir] {
        return std::make_unique<reportengine::PdfTarget>(dir.filePath("r10.pdf"));
    };
    // Preview, print and the lots' search button all have to check the date before doing anything
    // else.
    for (QToolButton* button : {form->B_Visualiza, form->B_Imprime, form->lotes->button}) {
        SCOPED_TRACE(button->text().toStdString());
        // Clears the marker of the previous pass; without this key 3 would hold "UE" twice from
        // the second button on.
        session::SqlStatement(*library.DBXConnection(), "DELETE FROM VORLA.CLAUSULA_IN").exec();
        writeKey(3, "UE");
        // Differs from the "UE" in the table on purpose: a run that got past the date check would
        // replace the key with "HL".
        form->destinos->memo->setPlainText("HL");
        messages.messages.clear();
        form->cxDateEditDataAbate->setFocus();
        // The typed digits then replace the date already in the field instead of being mixed into
        // it.
        form->cxDateEditDataAbate->selectAll();
        QTest::keyClicks(form->cxDateEditDataAbate, "31042026"); // April has 30 days
        QTest::mouseClick(button, Qt::LeftButton);
        // Waits, since the message may arrive after the click has returned.
        ASSERT_TRUE(eventuallyEquals([&] { return messages.messages.size(); }, 1));
        EXPECT_EQ(messages.messages[0].kind, Kind::Warning);
        EXPECT_EQ(messages.messages[0].text,
                  QStringLiteral("Data do Abate inválida: 31/04/2026. Informe uma data que "
                                 "exista, no formato dd/mm/aaaa."));
        EXPECT_TRUE(form->cxDateEditDataAbate->hasFocus());
        EXPECT_EQ(key(3), QStringList{"UE"});
        EXPECT_FALSE(QFile::exists(dir.filePath("r10.pdf")));
    }
}

TEST_F(R10Form, EmptyResultShowsTheMessageAndNothingElse)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("r10.pdf");
    form->printTarget = [pdf] { return std::make_unique<reportengine::PdfTarget>(pdf); };
    // A destination is free text, so "XX" passes as input and simply matches no rows. This leads
    // to NoData and not to BadInput.
    form->destinos->memo->setPlainText("XX");
    for (QToolButton* button : {form->B_Visualiza, form->B_Imprime}) {
        messages.messages.clear();
        QTest::mouseClick(button, Qt::LeftButton); // a preview would block here
        // Stops here on a wrong count, because the next lines index the first message.
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_EQ(messages.messages[0].kind, Kind::Information);
        EXPECT_EQ(messages.messages[0].text, "Nenhum Registro de pH Encontrado Nesta Data!");
        ASSERT_TRUE(form->lastAction());
        EXPECT_EQ(form->lastAction()->outcome, forms::PrintOutcome::NoData);
        EXPECT_FALSE(form->lastAction()->failure);
    }
    // Checked after both buttons, so neither may have left a file behind.
    EXPECT_FALSE(QFile::exists(pdf));
}

} // namespace
