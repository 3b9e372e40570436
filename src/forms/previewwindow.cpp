/*
 * Shows a report while it is being generated and lets the user page, zoom, search, print, save it
 * as PDF and export its data. Execute stores the report and opens the dialog; showEvent resets the
 * window through FormShow, whose focus on the page box queues generate. The generator fills doc_,
 * which the viewer, the thumbnails and the search share by pointer, while onPagesReady and
 * onGenerated tell the views of new pages and of the end. Executed keeps a showing to one
 * generation, and printPending_ carries a print asked for too early to the end of the run.
 */
#include "forms/previewwindow.h"

#include "forms/messages.h"
#include "forms/messageservice.h"
#include "forms/numedit.h"
#include "forms/outputpaths.h"
#include "forms/previewsearch.h"
#include "forms/printertarget.h"
#include "forms/reportviewer.h"
#include "forms/thumbnailmodel.h"
#include "forms/waitcursor.h"
#include "session/runningcode.h"

#include "reportengine/pdftarget.h"
#include "reportengine/report.h"
#include "reportengine/stampedpdftarget.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace forms
{

namespace
{

// The order is tied to the percents table in AdrockComboBox1Change: an item added or moved here
// needs the same change there. The zoomChanged handler finds the percentages by their text, so
// they must stay spelt as a number and a percent sign.
const QStringList kZoomItems = {QStringLiteral("Largura da Página"),
                                QStringLiteral("Página Inteira"),
                                QStringLiteral("Tamanho Normal"),
                                QStringLiteral("10%"),
                                QStringLiteral("25%"),
                                QStringLiteral("50%"),
                                QStringLiteral("75%"),
                                QStringLiteral("100%"),
                                QStringLiteral("150%")};

// The buttons refuse the focus so that a click leaves it in the page box. Losing it would raise
// the box's exited signal, and NumEdit1Exit would jump to the typed page before the button did its
// work.
QToolButton* speedButton(QWidget* parent, const QString& text, const QString& hint, QIcon icon)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(hint);
    b->setIcon(icon);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Builds a sunken frame with a caption and hands back through row an empty layout for the caller
// to fill. That layout already belongs to the panel, so the caller must not delete it.
QFrame* loweredPanel(QWidget* parent, int width, const QString& caption, QHBoxLayout** row)
{
    auto* panel = new QFrame(parent);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setFixedWidth(width);
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(2, 1, 2, 2);
    v->setSpacing(1);
    auto* label = new QLabel(caption, panel);
    label->setStyleSheet(QStringLiteral("color: navy;"));
    label->setAlignment(Qt::AlignHCenter);
    v->addWidget(label);
    *row = new QHBoxLayout;
    (*row)->setSpacing(0);
    v->addLayout(*row);
    return panel;
}

// Qt sends ShortcutOverride before it matches shortcuts; a widget that accepts it gets the key as
// an ordinary key press. The type is tested first because the cast holds only for key events.
bool isEscapeOverride(QEvent* e)
{
    return e->type() == QEvent::ShortcutOverride &&
           static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape;
}

// Returns false both when no printer target was chosen and when printing failed; only the failure
// shows a message.
bool defaultPrint(const reportengine::Document& doc, QWidget* parent, int currentPage,
                  const QString& fileName)
{
    const std::unique_ptr<reportengine::PrintTarget> target =
        choosePrinter(parent, doc.documentName, doc.pageCount(), currentPage, fileName);
    if (!target) {
        return false;
    }
    QString error;
    if (!target->output(doc, &error)) {
        MessageService::instance().error(parent, error);
        return false;
    }
    return true;
}

// Asks where to save, starting in the user's documents with fileName; the filter the user chose
// comes back in filterIndex. A name typed without an extension gets the chosen filter's, given
// in suffixes. Empty when the user cancels.
QString chooseSaveFile(QWidget* parent, const QString& caption, const QString& fileName,
                       const QStringList& filters, const QStringList& suffixes, int* filterIndex)
{
    QFileDialog dialog(parent, caption, QDir(documentsFolder()).filePath(fileName));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(suffixes.value(0));
    // The dialog has one default suffix for whatever is typed, so it has to follow the filter. For
    // the export filters, choosing the CSV one (index 1) makes "dados" come back as "dados.csv". A
    // filter not in the list gives index -1, for which value() returns an empty suffix.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        dialog.setDefaultSuffix(suffixes.value(int(filters.indexOf(filter))));
    });
    const session::RunningCode running;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    *filterIndex = qMax(0, int(filters.indexOf(dialog.selectedNameFilter())));
    return dialog.selectedFiles().constFirst();
}

} // namespace

// The order of the steps matters. buildAids creates the search box, outline and thumbnails that
// buildSidePanel lays out beside the viewer, and PreviewSearch needs both the box and the viewer.
// buildMenu comes before buildViewerActions, which appends to PopupMenu1. The tool bar can be
// built before the viewer because its lambdas read ppViewer1 when a button is clicked, not when
// they are connected.
TCF_Preview7::TCF_Preview7(QWidget* parent) : QDialog(parent)
{
    // The default way to print, held in a member so that it can be replaced. The current page and
    // the proposed file name are read when printing starts, not here.
    printHandler = [this](const reportengine::Document& doc, QWidget* owner) {
        return defaultPrint(doc, owner, ppViewer1->absolutePageNo(),
                            fileName(QStringLiteral("pdf")));
    };
    setWindowTitle(QStringLiteral("Visualização"));
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(11);
    setFont(f);
    resize(941, 658);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setFixedHeight(55);
    bar->setFrameShape(QFrame::StyledPanel);
    buildToolBar(bar);
    layout->addWidget(bar);

    buildAids();
    ppViewer1 = new ReportViewer(this);
    buildSidePanel(ppViewer1);
    layout->addWidget(splitter, 1);

    auto* panel1 = new QFrame(this);
    panel1->setFixedHeight(15);
    auto* statusRow = new QHBoxLayout(panel1);
    statusRow->setContentsMargins(4, 0, 4, 0);
    L_Status = new QLabel(QStringLiteral("..."), panel1);
    L_Status->setStyleSheet(QStringLiteral("font-weight: bold; color: black;"));
    statusRow->addWidget(L_Status);
    layout->addWidget(panel1);

    buildMenu();

    // Page changes the viewer reports come back here, so the buttons, outline and thumbnails just
    // ask the viewer for a page and leave the box, the status and the highlight to this handler.
    connect(ppViewer1, &ReportViewer::pageChanged, this, [this](int page) {
        NumEdit1->setValue(page);
        updatePageStatus();
        followPage(page);
    });
    connect(ppViewer1, &ReportViewer::statusChanged, L_Status, &QLabel::setText);
    // The same percentages as in the zoom list, so that a step taken with the wheel or the
    // keyboard has an entry to select there.
    ppViewer1->setZoomSteps({10, 25, 50, 75, 100, 150});
    connect(ppViewer1, &ReportViewer::zoomChanged, this, [this](int percent) {
        // The list shows the zoom the wheel chose, without applying it again.
        const QSignalBlocker block(AdrockComboBox1);
        // 75 becomes "75%" and selects index 6. A percentage missing from the list gives -1, which
        // leaves the box with nothing selected.
        AdrockComboBox1->setCurrentIndex(
            AdrockComboBox1->findText(QStringLiteral("%1%").arg(percent)));
    });
    connect(&generator_, &reportengine::Generator::pagesReady, this, &TCF_Preview7::onPagesReady);
    search_ = new PreviewSearch(edtLocalizar, ppViewer1, this);
    buildViewerActions();
    // The filters let the dialog see keys before the page box and the open zoom list do;
    // eventFilter decides which of them go on.
    NumEdit1->installEventFilter(this);
    AdrockComboBox1->view()->installEventFilter(this);
    // The thumbnails are left out of the tab order because they take no focus.
    setTabOrder(NumEdit1, AdrockComboBox1);
    setTabOrder(AdrockComboBox1, edtLocalizar);
    setTabOrder(edtLocalizar, outline);
}

TCF_Preview7::~TCF_Preview7()
{
    // The dialog hides after the pages are gone: leaving the page box then must find no page.
    disconnect(NumEdit1, nullptr, this, nullptr);
    // doc_ is a member and is destroyed before the child widgets, which the base class deletes
    // afterwards. The search, the viewer and the thumbnails therefore drop their pointers while
    // the document still exists.
    search_->setDocument(nullptr);
    ppViewer1->setDocument(nullptr);
    thumbnailModel_->setDocument(nullptr);
}

void TCF_Preview7::buildToolBar(QWidget* bar)
{
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    // Adds each button to the row as it is made, so the order of the calls below is the order on
    // screen.
    auto bigButton = [&](const QString& text, const QString& hint, QStyle::StandardPixmap icon) {
        QToolButton* b = speedButton(bar, text, hint, style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setFixedSize(60, 50);
        b->setStyleSheet(QStringLiteral("font-weight: bold; color: navy;"));
        row->addWidget(b);
        return b;
    };
    B_Sair = bigButton(QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"),
                       QStyle::SP_DialogCloseButton);
    B_Imprime = bigButton(QStringLiteral("&Imprime"), QStringLiteral("Imprimir o relatório"),
                          QStyle::SP_FileIcon);
    B_SalvarPdf = bigButton(QStringLiteral("Sal&var"),
                            QStringLiteral("Salvar o relatório em PDF ou em PDF/A para arquivo"),
                            QStyle::SP_DialogSaveButton);
    B_ExportarDados =
        bigButton(QStringLiteral("E&xportar"),
                  QStringLiteral("Exportar os dados do relatório para planilha (XLSX ou CSV)"),
                  QStyle::SP_FileDialogDetailedView);
    auto* divider = new QFrame(bar);
    divider->setFrameShape(QFrame::VLine);
    row->addWidget(divider);

    QHBoxLayout* nav = nullptr;
    Panel2 = loweredPanel(bar, 155, QStringLiteral("Paginação"), &nav);
    SpeedButton3 = speedButton(Panel2, {}, QStringLiteral("Primeira página"),
                               style()->standardIcon(QStyle::SP_MediaSkipBackward));
    SpeedButton4 = speedButton(Panel2, {}, QStringLiteral("Página anterior"),
                               style()->standardIcon(QStyle::SP_MediaSeekBackward));
    NumEdit1 = new TNumEdit(Panel2);
    NumEdit1->setAlignment(Qt::AlignHCenter);
    // No decimals, so the box accepts whole page numbers.
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(true);
    QFont boxFont(QStringLiteral("MS Sans Serif"));
    boxFont.setPixelSize(13);
    boxFont.setBold(true);
    NumEdit1->setFont(boxFont);
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    NumEdit1->setValue(1);
    // Both 0 switches the range check off: a number past the last page still leaves the box and
    // reaches gotoPage, which settles on a page that exists.
    NumEdit1->setRange(0, 0);
    SpeedButton5 = speedButton(Panel2, {}, QStringLiteral("Próxima página"),
                               style()->standardIcon(QStyle::SP_MediaSeekForward));
    SpeedButton6 = speedButton(Panel2, {}, QStringLiteral("Última página"),
                               style()->standardIcon(QStyle::SP_MediaSkipForward));
    for (QWidget* w : {static_cast<QWidget*>(SpeedButton3), static_cast<QWidget*>(SpeedButton4),
                       static_cast<QWidget*>(NumEdit1), static_cast<QWidget*>(SpeedButton5),
                       static_cast<QWidget*>(SpeedButton6)}) {
        nav->addWidget(w);
    }
    row->addWidget(Panel2);

    QHBoxLayout* zoomRow = nullptr;
    Panel3 = loweredPanel(bar, 138, QStringLiteral("Zoom"), &zoomRow);
    AdrockComboBox1 = new QComboBox(Panel3);
    AdrockComboBox1->addItems(kZoomItems);
    AdrockComboBox1->setEditable(false);
    AdrockComboBox1->setToolTip(QStringLiteral("Zoom"));
    zoomRow->addWidget(AdrockComboBox1);
    row->addWidget(Panel3);
    row->addStretch(1);

    // reject ends in the virtual done(), so leaving by this button also cancels a running
    // generation.
    connect(B_Sair, &QToolButton::clicked, this, &QDialog::reject);
    connect(B_Imprime, &QToolButton::clicked, this, &TCF_Preview7::B_ImprimeClick);
    connect(B_SalvarPdf, &QToolButton::clicked, this, &TCF_Preview7::B_SalvarPdfClick);
    connect(B_ExportarDados, &QToolButton::clicked, this, &TCF_Preview7::B_ExportarDadosClick);
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { ppViewer1->firstPage(); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { ppViewer1->priorPage(); });
    connect(SpeedButton5, &QToolButton::clicked, this, [this] { ppViewer1->nextPage(); });
    connect(SpeedButton6, &QToolButton::clicked, this, [this] { ppViewer1->lastPage(); });
    connect(NumEdit1, &TNumEdit::entered, this, &TCF_Preview7::NumEdit1Enter);
    connect(NumEdit1, &TNumEdit::exited, this, &TCF_Preview7::NumEdit1Exit);
    // activated is raised by the user's choice and not by setCurrentIndex. Code that selects an
    // item and wants the zoom applied has to call AdrockComboBox1Change itself, as the Ctrl+0
    // action does.
    connect(AdrockComboBox1, &QComboBox::activated, this, &TCF_Preview7::AdrockComboBox1Change);
}

void TCF_Preview7::buildMenu()
{
    PopupMenu1 = new QMenu(this);
    // Makes a menu entry whose shortcut works in the whole window. The slot is a template
    // parameter, so each entry can pass its own lambda.
    auto action = [this](const QString& text, const QKeySequence& key, auto slot) {
        QAction* a = PopupMenu1->addAction(text);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a); // shortcuts work without the menu open
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    // The entries click the tool bar's buttons instead of calling the handlers. click() does
    // nothing on a disabled button, so both ways in obey the same state.
    Imprime1 = action(QStringLiteral("Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P),
                      [this] { B_Imprime->click(); });
    SalvarPdf1 = action(QStringLiteral("Salvar PDF…"), QKeySequence(Qt::CTRL | Qt::Key_S),
                        [this] { B_SalvarPdf->click(); });
    ExportarDados1 = action(QStringLiteral("Exportar dados…"), QKeySequence(Qt::CTRL | Qt::Key_E),
                            [this] { B_ExportarDados->click(); });
    PopupMenu1->addSeparator();
    Irparapgina1 = action(QStringLiteral("Ir para página ..."), QKeySequence(Qt::CTRL | Qt::Key_G),
                          [this] { NumEdit1->setFocus(Qt::ShortcutFocusReason); });
    Zoom1 = action(QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                   [this] { AdrockComboBox1->setFocus(Qt::ShortcutFocusReason); });
    PopupMenu1->addSeparator();
    // Esc is a shortcut of the whole window; eventFilter keeps it from closing the window while
    // the zoom list is open.
    Sair1 =
        action(QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape), [this] { B_Sair->click(); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives the position in the dialog's coordinates, while popup wants it on the
    // screen.
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(mapToGlobal(at)); });
}

void TCF_Preview7::buildAids()
{
    outline = new QTreeWidget(this);
    outline->setHeaderHidden(true);
    // Reached with Tab; the window's first focus still goes to the page box (FormShow).
    outline->setFocusPolicy(Qt::StrongFocus);
    // The item holds a 0-based page and gotoPage counts from 1, so a stored 4 shows page 5. The
    // null test is for currentItemChanged, which reports no item when the tree loses its current
    // one.
    auto showNode = [this](QTreeWidgetItem* item) {
        if (item) {
            ppViewer1->gotoPage(item->data(0, Qt::UserRole).toInt() + 1);
        }
    };
    // Needed beside currentItemChanged: a click on the node that is already current changes
    // nothing there, yet should bring its page back.
    connect(outline, &QTreeWidget::itemClicked, this, showNode);
    // The arrow keys walk the nodes, each showing its page.
    connect(outline, &QTreeWidget::currentItemChanged, this, showNode);
    thumbnailModel_ = new ThumbnailModel(this);
    thumbnails = new QListView(this);
    thumbnails->setModel(thumbnailModel_);
    // As with the buttons, a click must leave the focus in the page box.
    thumbnails->setFocusPolicy(Qt::NoFocus);
    thumbnails->setIconSize(QSize(140, 100));
    thumbnails->setUniformItemSizes(true);
    thumbnails->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(thumbnails, &QListView::clicked, this,
            [this](const QModelIndex& index) { ppViewer1->gotoPage(index.row() + 1); });
    edtLocalizar = new QLineEdit(this);
    edtLocalizar->setPlaceholderText(QStringLiteral("Localizar (Ctrl+F)"));
    edtLocalizar->setToolTip(
        QStringLiteral("Localizar um texto no relatório: Enter ou F3 vai à próxima ocorrência, "
                       "Shift+F3 à anterior"));
    edtLocalizar->setClearButtonEnabled(true);
}

// The aids beside the viewer, in a splitter: the user drags their width, which the window
// keeps while it is open, also while the panel is hidden.
void TCF_Preview7::buildSidePanel(QWidget* viewer)
{
    splitter = new QSplitter(Qt::Horizontal, this);
    // Dragging the handle can narrow the panel down to its minimum width but not close it, so
    // hiding it stays with setSidePanelVisible and the check on its action stays true.
    splitter->setChildrenCollapsible(false);
    aidsPanel = new QWidget(splitter);
    auto* aids = new QVBoxLayout(aidsPanel);
    aids->setContentsMargins(2, 2, 0, 2);
    aids->setSpacing(2);
    aids->addWidget(edtLocalizar);
    aids->addWidget(outline, 1);
    aids->addWidget(thumbnails, 1);
    aidsPanel->setMinimumWidth(120);
    splitter->addWidget(aidsPanel);
    splitter->addWidget(viewer);
    // Space gained or lost when the window is resized goes to the viewer; the panel keeps the
    // width the user gave it.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({panelWidth_, 10000});
    // Keeps the dragged width for the next time the panel is shown. If the splitter has no sizes
    // to give, the old width stays.
    connect(splitter, &QSplitter::splitterMoved, this,
            [this] { panelWidth_ = splitter->sizes().value(0, panelWidth_); });
}

// Keyboard commands of the viewer that the tool bar does not show: the side panel, the search
// and zoom steps.
void TCF_Preview7::buildViewerActions()
{
    // Unlike the helper in buildMenu this one takes several keys and leaves the menu alone; the
    // entries are added to the menu in groups at the end.
    auto action = [this](const QString& text, const QList<QKeySequence>& keys, auto slot) {
        auto* a = new QAction(text, this);
        a->setShortcuts(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    // Toggles on what is on screen. The action also flips its own check when triggered, and
    // setSidePanelVisible then sets the check to the state it applies.
    PainelLateral1 = action(QStringLiteral("Painel lateral"), {QKeySequence(Qt::Key_F9)},
                            [this] { setSidePanelVisible(!aidsPanel->isVisible()); });
    PainelLateral1->setCheckable(true);
    PainelLateral1->setChecked(true);
    Localizar1 = action(QStringLiteral("Localizar..."), {QKeySequence(Qt::CTRL | Qt::Key_F)},
                        [this] { search_->focusBox(); });
    LocalizarProximo1 = action(QStringLiteral("Localizar próxima"), {QKeySequence(Qt::Key_F3)},
                               [this] { search_->next(); });
    LocalizarAnterior1 =
        action(QStringLiteral("Localizar anterior"), {QKeySequence(Qt::SHIFT | Qt::Key_F3)},
               [this] { search_->previous(); });
    // Ctrl++ is Ctrl+= without Shift on many keyboards, and comes from the keypad too.
    AumentarZoom1 =
        action(QStringLiteral("Aumentar zoom"),
               {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
               [this] { stepZoom(1); });
    ReduzirZoom1 = action(QStringLiteral("Reduzir zoom"), {QKeySequence(Qt::CTRL | Qt::Key_Minus)},
                          [this] { stepZoom(-1); });
    LarguraPagina1 =
        action(QStringLiteral("Largura da página"), {QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] {
            // Selecting the item by code does not raise activated, so the handler is called
            // directly to apply the page width.
            AdrockComboBox1->setCurrentIndex(0);
            AdrockComboBox1Change(0);
        });
    PopupMenu1->addSeparator();
    for (QAction* a : {Localizar1, LocalizarProximo1, LocalizarAnterior1}) {
        PopupMenu1->addAction(a);
    }
    PopupMenu1->addSeparator();
    for (QAction* a : {AumentarZoom1, ReduzirZoom1, LarguraPagina1, PainelLateral1}) {
        PopupMenu1->addAction(a);
    }
}

// Shows or hides the panel and keeps the action's check in step. The check is set before the early
// return, so it is right even when the panel needs no change.
void TCF_Preview7::setSidePanelVisible(bool visible)
{
    PainelLateral1->setChecked(visible);
    if (visible == aidsPanel->isVisible()) {
        return;
    }
    if (!visible) {
        // The width is read while the panel still has its place in the splitter; afterwards the
        // sizes no longer describe it.
        panelWidth_ = splitter->sizes().value(0, panelWidth_);
        // Asked before hiding, because hiding a widget takes the focus away from what is inside
        // it. Without the hand-over below the keyboard could end up with no useful target; the
        // page box scrolls and turns pages.
        const bool hadFocus = aidsPanel->isAncestorOf(QApplication::focusWidget());
        aidsPanel->hide();
        if (hadFocus) {
            NumEdit1->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    aidsPanel->show();
    // The panel gets its remembered width and the viewer the rest: with 900 pixels in all and a
    // width of 200 the sizes are 200 and 700. qMax keeps the viewer's share from going negative in
    // a narrow window.
    const int total = splitter->sizes().value(0) + splitter->sizes().value(1);
    splitter->setSizes({panelWidth_, qMax(0, total - panelWidth_)});
}

// The aids the report asks for; the side panel shows when it holds any of them.
void TCF_Preview7::showAids()
{
    // report_ is set by Execute; a dialog shown without it falls back to default options.
    const reportengine::PreviewOptions aids =
        report_ ? report_->preview : reportengine::PreviewOptions{};
    thumbnails->setVisible(aids.thumbnails);
    outline->setVisible(aids.outline);
    edtLocalizar->setVisible(aids.textSearch);
    for (QAction* a : {Localizar1, LocalizarProximo1, LocalizarAnterior1}) {
        // Hiding an action also silences its shortcut, so Ctrl+F and F3 do nothing when the report
        // offers no text search.
        a->setVisible(aids.textSearch);
    }
    const bool any = aids.thumbnails || aids.outline || aids.textSearch;
    PainelLateral1->setVisible(any);
    setSidePanelVisible(any && PainelLateral1->isChecked());
}

// The thumbnail of the page shown is the one highlighted, and in view.
void TCF_Preview7::followPage(int page)
{
    // Pages count from 1 and rows from 0. The index is invalid while the model has no row for the
    // page, for example before the first page exists, and then nothing is highlighted.
    const QModelIndex index = thumbnailModel_->index(page - 1);
    if (!index.isValid()) {
        return;
    }
    // This does not raise clicked, so the highlight does not ask the viewer for the page again.
    thumbnails->setCurrentIndex(index);
    thumbnails->scrollTo(index);
}

// Ctrl++ and Ctrl+-: the next larger or smaller percentage of the zoom list, as Ctrl+wheel
// over the middle of the view.
void TCF_Preview7::stepZoom(int steps)
{
    ppViewer1->zoomBy(steps, ppViewer1->viewport()->rect().center());
}

// Keeps the report's address, not a copy: the report must live until this call returns. dataTables
// has to be set before the call, because FormShow decides from it whether the export is offered.
void TCF_Preview7::Execute(reportengine::Report& report)
{
    report_ = &report;
    setWindowState(windowState() | Qt::WindowMaximized);
    const session::RunningCode running; // until exec() has returned, not until the window hides
    exec();
}

void TCF_Preview7::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormShow();
}

// Resets the window and, with its last line, sets the generation going. The views let go of doc_
// before it is cleared, so none of them looks at pages that are disappearing. Executed must be
// false before the focus moves, or NumEdit1Enter would take the report for generated already.
void TCF_Preview7::FormShow()
{
    Executed = false;
    printPending_ = false;
    // A new showing starts from nothing: the pages of an earlier one are gone.
    ppViewer1->setDocument(nullptr);
    thumbnailModel_->setDocument(nullptr);
    search_->setDocument(nullptr);
    outline->clear();
    doc_.clear(reportengine::PageSetup());
    {
        const QSignalBlocker block(AdrockComboBox1);
        AdrockComboBox1->setCurrentIndex(0); // the viewer already fits the page width
    }
    showAids();
    B_ExportarDados->setVisible(bool(dataTables));
    ExportarDados1->setVisible(bool(dataTables));
    updateFileActions();
    // The focus raises the box's entered signal, and NumEdit1Enter answers it by queuing generate.
    NumEdit1->setFocus(Qt::ActiveWindowFocusReason);
}

void TCF_Preview7::NumEdit1Enter()
{
    if (Executed) {
        return;
    }
    // Set before generating: a focus change during the generation must not start another.
    Executed = true;
    // Queued and not called, so that the showing and the focus change finish before the long work
    // begins.
    QTimer::singleShot(0, this, &TCF_Preview7::generate);
}

void TCF_Preview7::generate()
{
    // The window may have been closed between the queuing and this call.
    if (!report_ || !isVisible()) {
        return;
    }
    // The views are attached while the document is still empty; onPagesReady then tells them as it
    // grows. The thumbnails learn the screen's pixel ratio before they get the document.
    ppViewer1->setDocument(&doc_);
    thumbnailModel_->setDevicePixelRatio(thumbnails->devicePixelRatioF());
    thumbnailModel_->setDocument(&doc_);
    outline->clear();
    search_->setDocument(&doc_);
    ppViewer1->setStatus(QStringLiteral("Gerando relatório..."));
    // Events are handled between pages, so the user can page, print or close during the run. That
    // is why the other handlers ask isRunning() and why done() can cancel.
    generator_.setYieldBetweenPages(true);
    // generate returns when the run is over, whether it completed, failed or was cancelled, and
    // its state goes straight to onGenerated.
    onGenerated(generator_.generate(*report_, doc_));
}

void TCF_Preview7::onPagesReady(int count)
{
    thumbnailModel_->pagesAdded(); // first: the first page's thumbnail is highlighted
    ppViewer1->pagesAdded();
    // count pages are ready, so the one in work is the next: after 3 pages the status says page 4.
    ppViewer1->setStatus(QStringLiteral("Gerando página %1...").arg(count + 1));
}

// Brings the views up to date with the final page count, then acts on how the run ended. A print
// asked for during the run happens only after a complete one; the other two ends drop the request,
// so it cannot surface in a later run.
void TCF_Preview7::onGenerated(reportengine::Document::State state)
{
    using State = reportengine::Document::State;
    ppViewer1->pagesChanged();
    thumbnailModel_->pagesChanged();
    followPage(ppViewer1->absolutePageNo());
    updateFileActions();
    if (state == State::Complete) {
        fillOutline();
        updatePageStatus();
        if (printPending_) {
            // Cleared before printing, so the request is served once.
            printPending_ = false;
            B_ImprimeClick();
        }
    } else if (state == State::Failed) {
        printPending_ = false;
        ppViewer1->setStatus(doc_.errorText());
        MessageService::instance().error(this, doc_.errorText());
    } else {
        printPending_ = false;
        ppViewer1->setStatus(QStringLiteral("Geração cancelada"));
    }
}

void TCF_Preview7::updatePageStatus()
{
    // While pages are still being made nothing is written, so turning a page does not replace the
    // progress text.
    if (doc_.isComplete() && doc_.pageCount() > 0) {
        ppViewer1->setStatus(QStringLiteral("Página %1 de %2")
                                 .arg(ppViewer1->absolutePageNo())
                                 .arg(doc_.pageCount()));
    }
}

void TCF_Preview7::fillOutline()
{
    const QSignalBlocker block(outline); // filling it shows no page
    outline->clear();
    // A node hangs under the last node of the level above it.
    QList<QTreeWidgetItem*> parents;
    for (const reportengine::OutlineEntry& entry : doc_.outline()) {
        auto* item = new QTreeWidgetItem(QStringList{entry.text});
        item->setData(0, Qt::UserRole, entry.page);
        item->setToolTip(0, QStringLiteral("%1 - página %2").arg(entry.text).arg(entry.page + 1));
        // A level may go at most one deeper than the node before it. For levels 0, 1, 1, 3 the
        // path holds two nodes when the last entry comes, so its 3 is cut to 2 and it hangs under
        // the third node. A negative level becomes 0.
        const int level = qBound(0, entry.level, int(parents.size()));
        // Drops the nodes at this level and deeper, which leaves the parent last in the list. The
        // list cannot grow here, because level is at most its size.
        parents.resize(level);
        if (level == 0) {
            outline->addTopLevelItem(item);
        } else {
            parents.last()->addChild(item);
        }
        parents.append(item);
    }
}

// Runs when the box loses the focus and when Enter is pressed in it, and sends the viewer to the
// typed page.
void TCF_Preview7::NumEdit1Exit()
{
    // The value goes through its text, as the box holds it, to a whole number.
    const QString text = QString::number(NumEdit1->value(), 'f', 0);
    // toInt fails beyond the range of an int: 3000000000 is above 2147483647, so the message
    // appears and the viewer stays on its page.
    bool ok = false;
    const int page = text.toInt(&ok);
    if (!ok) {
        MessageService::instance().error(
            this, QStringLiteral("'%1' is not a valid integer value").arg(text));
        return;
    }
    ppViewer1->gotoPage(page); // the nearest page that exists; its number comes back in the box
}

bool TCF_Preview7::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == AdrockComboBox1->view() && AdrockComboBox1->view()->isVisible() &&
        isEscapeOverride(e)) {
        // Esc in the open zoom list is the list's own key (it closes the list): "Sair" must
        // not take it as its shortcut and close the window.
        e->accept();
        return true;
    }
    if (watched == NumEdit1) {
        if (e->type() == QEvent::ShortcutOverride) {
            auto* ke = static_cast<QKeyEvent*>(e);
            // The line edit would take Ctrl+Z as undo and Ctrl+E as the end of the line; here
            // they choose the zoom and export the data.
            if ((ke->key() == Qt::Key_Z || ke->key() == Qt::Key_E) &&
                ke->modifiers() == Qt::ControlModifier) {
                // Returning true hides the event from the box, and ignoring it tells Qt that
                // nobody claimed the key, so it goes on to the window's shortcuts. The modifiers
                // must be exactly Ctrl; other combinations stay with the box.
                e->ignore();
                return true;
            }
        } else if (e->type() == QEvent::KeyPress) {
            NumEdit1KeyDown(static_cast<QKeyEvent*>(e)); // the box sees the key too
        }
    }
    return QDialog::eventFilter(watched, e);
}

// Makes the page box the keyboard control of the viewer: while it has the focus, the arrows, Page
// Up, Page Down, Home and End scroll or turn the pages. Scroll bars clamp what they are given, so
// the sums below need no bounds check.
void TCF_Preview7::NumEdit1KeyDown(QKeyEvent* e)
{
    QScrollBar* v = ppViewer1->verticalScrollBar();
    QScrollBar* h = ppViewer1->horizontalScrollBar();
    // Keys of the numeric pad carry a modifier of their own. Masking it lets Ctrl+Home from the
    // pad count as Ctrl alone, while Ctrl+Shift+Home does not.
    const bool ctrlOnly = (e->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Goes to the page at once, with the focus still in the box.
        NumEdit1Exit();
        break;
    case Qt::Key_Up:
        v->setValue(v->value() - v->singleStep());
        break;
    case Qt::Key_Down:
        v->setValue(v->value() + v->singleStep());
        break;
    case Qt::Key_Left:
        h->setValue(h->value() - h->singleStep());
        break;
    case Qt::Key_Right:
        h->setValue(h->value() + h->singleStep());
        break;
    case Qt::Key_PageUp:
        // Scrolls ten steps up and turns the page only from the very top. With a step of 20, a
        // position of 150 goes to 0 first, and the next press shows the end of the previous page.
        // A page that fits the view has 0 as both top and bottom, so there either key turns the
        // page straight away.
        if (v->value() != 0) {
            v->setValue(v->value() - 10 * v->singleStep());
        } else {
            ppViewer1->priorPage(); // on the first page: its own bottom
            // Read after the page change, so that the maximum is that of the page now shown.
            v->setValue(v->maximum());
        }
        break;
    case Qt::Key_PageDown:
        if (v->value() == v->maximum()) {
            ppViewer1->nextPage(); // on the last page: its own top
            v->setValue(0);
        } else {
            v->setValue(v->value() + 10 * v->singleStep());
        }
        break;
    case Qt::Key_Home:
        if (ctrlOnly) {
            ppViewer1->firstPage();
        } else {
            v->setValue(0);
        }
        break;
    case Qt::Key_End:
        if (ctrlOnly) {
            ppViewer1->lastPage();
        } else {
            v->setValue(v->maximum());
        }
        break;
    default:
        break;
    }
}

// Applies the chosen entry of the zoom list: the first two fit the page to the view, the others
// set a percentage. An index outside the list leaves the zoom as it is.
void TCF_Preview7::AdrockComboBox1Change(int index)
{
    using Zoom = ReportViewer::ZoomSetting;
    // Indexed like kZoomItems, so index 6 gives 75. The two zeros stand in the places of the
    // fitting modes, which are handled before the table is read.
    static const int percents[] = {0, 0, 100, 10, 25, 50, 75, 100, 150};
    if (index == 0) {
        ppViewer1->setZoomSetting(Zoom::PageWidth);
    } else if (index == 1) {
        ppViewer1->setZoomSetting(Zoom::WholePage);
    } else if (index > 1 && index < 9) {
        ppViewer1->setZoomPercentage(percents[index]);
    }
    // Hands the keyboard back to the page box, so the arrows scroll the page again instead of
    // walking the zoom list.
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

// Printing needs the complete document. During a run the request is noted and onGenerated calls
// back here; after a failed or cancelled run it is ignored.
void TCF_Preview7::B_ImprimeClick()
{
    if (generator_.isRunning()) {
        printPending_ = true; // printed once every page exists
        return;
    }
    if (!doc_.isComplete()) {
        return;
    }
    printHandler(doc_, this);
}

void TCF_Preview7::updateFileActions()
{
    // Both need every page; the export writes the rows the generation read for them.
    const bool ready = doc_.isComplete() && !generator_.isRunning();
    // The print button is not among them: a print asked for early can wait for the end of the run,
    // a save or an export cannot.
    for (QToolButton* b : {B_SalvarPdf, B_ExportarDados}) {
        b->setEnabled(ready);
    }
    SalvarPdf1->setEnabled(ready);
    // The menu entry also needs dataTables, because without it there are no rows to write.
    ExportarDados1->setEnabled(ready && dataTables);
}

// Asks for a name and a PDF variant, checks the target and writes the file. The position of the
// chosen filter selects the variant: 0 is plain PDF, 1 is PDF/A-1b and 2 is PDF/A-3b with the data
// attached.
void TCF_Preview7::B_SalvarPdfClick()
{
    // Asked again here although the button is disabled in these cases, so the handler does not
    // rely on the button's state.
    if (!doc_.isComplete() || generator_.isRunning()) {
        return;
    }
    QStringList filters{QStringLiteral("PDF (*.pdf)"),
                        QStringLiteral("PDF/A-1b para arquivo (*.pdf)")};
    // The rows travel with the archive copy only when the report says what they are.
    if (pdfStamp && dataTables) {
        filters << QStringLiteral("PDF/A-3b para arquivo, com os dados anexados (*.pdf)");
    }
    int filter = 0;
    // The filters share one extension, so the suffix list repeats "pdf" for as many filters as
    // there are.
    const QString path =
        chooseSaveFile(this, QStringLiteral("Salvar PDF"), fileName(QStringLiteral("pdf")), filters,
                       QStringList(filters.size(), QStringLiteral("pdf")), &filter);
    // An empty path is a cancel and needs no message; outputAccepted shows its own when it
    // refuses.
    if (path.isEmpty() || !outputAccepted(path)) {
        return;
    }
    const reportengine::PdfConformance conformance = filter == 2 ? reportengine::PdfConformance::A3b
                                                     : filter == 1
                                                         ? reportengine::PdfConformance::A1b
                                                         : reportengine::PdfConformance::None;
    std::unique_ptr<reportengine::PrintTarget> target;
    // With a stamp the target gets a callback that asks pdfStamp for it, telling it whether the
    // data is to be attached. Without one, filter 2 was not offered, so PdfTarget needs only to
    // know about PDF/A-1b.
    if (pdfStamp) {
        auto stamped = std::make_unique<reportengine::StampedPdfTarget>(
            path, conformance, [this, filter] { return pdfStamp(filter == 2); });
        stamped->setTitle(archiveTitle);
        target = std::move(stamped);
    } else {
        auto plain = std::make_unique<reportengine::PdfTarget>(path);
        plain->setPdfA(filter == 1);
        plain->setTitle(archiveTitle);
        target = std::move(plain);
    }
    QString error;
    bool written = false;
    {
        // The block ends the wait cursor before a message box can open.
        WaitCursor wait;
        written = target->output(doc_, &error);
    }
    if (!written) {
        MessageService::instance().error(this, error);
        return;
    }
    ppViewer1->setStatus(QStringLiteral("Salvo em %1").arg(QDir::toNativeSeparators(path)));
}

// Writes the report's tables as XLSX or CSV, after the same checks of state and target as the PDF.
void TCF_Preview7::B_ExportarDadosClick()
{
    if (!dataTables || !doc_.isComplete() || generator_.isRunning()) {
        return;
    }
    const QStringList filters{QStringLiteral("Pasta de trabalho do Excel (*.xlsx)"),
                              QStringLiteral("CSV separado por ponto e vírgula (*.csv)")};
    int filter = 0;
    const QString path =
        chooseSaveFile(this, QStringLiteral("Exportar dados"), fileName(QStringLiteral("xlsx")),
                       filters, {QStringLiteral("xlsx"), QStringLiteral("csv")}, &filter);
    if (path.isEmpty() || !outputAccepted(path)) {
        return;
    }
    // The name's extension, when it is one of ours, says the format; else the filter chosen.
    const QString suffix = QFileInfo(path).suffix().toLower();
    // "dados.csv" is written as CSV even under the Excel filter, and "dados.xlsx" as XLSX even
    // under the CSV one. With another ending, such as "dados.txt", filter 1 means CSV and filter 0
    // XLSX, and the name stays as typed.
    const bool csv =
        suffix == QLatin1String("csv") || (suffix != QLatin1String("xlsx") && filter == 1);
    runWithMessages(this, [&] {
        QString error;
        bool written = false;
        {
            WaitCursor wait;
            // The tables are asked for anew at each export, inside the wait cursor's block, which
            // ends before an error is shown.
            const QList<reportengine::DataTable> tables = dataTables();
            written = csv ? reportengine::writeCsv(path, tables, &error)
                          : reportengine::writeXlsx(path, tables, &error);
        }
        if (!written) {
            MessageService::instance().error(this, error);
            return;
        }
        ppViewer1->setStatus(
            QStringLiteral("Dados exportados para %1").arg(QDir::toNativeSeparators(path)));
    });
}

// Tells the user why a path is refused, so the callers just return. inputFiles are the files the
// report reads, which must not be overwritten.
bool TCF_Preview7::outputAccepted(const QString& path)
{
    const OutputCheck check = checkOutputPath(path, inputFiles);
    if (!check.accepted()) {
        MessageService::instance().error(this, outputRefusalText(check, path));
    }
    return check.accepted();
}

// The name proposed for a file of the report, with suffix.
QString TCF_Preview7::fileName(const QString& suffix) const
{
    // The caller's proposal wins over the document's own name. "Lote 12/24" with the suffix pdf
    // becomes "Lote 12-24.pdf", and a name that is empty or blank falls back to the general one.
    QString base = proposedFileName.isEmpty() ? doc_.documentName : proposedFileName;
    // It comes from the report's data: it names a file in the folder shown, never another
    // folder.
    base.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
    if (base.trimmed().isEmpty()) {
        base = QStringLiteral("Relatório");
    }
    return base + QLatin1Char('.') + suffix;
}

// Searches from code as if the user had typed the text. A new text makes PreviewSearch forget its
// old hits; the same text again leaves them, so repeated calls walk from hit to hit.
bool TCF_Preview7::findText(const QString& text)
{
    if (edtLocalizar->text() != text) {
        edtLocalizar->setText(text);
    }
    return search_->next();
}

// Closing by button or Esc comes through here. cancel is a request: generate is still on the call
// stack while events are handled, and it returns after the dialog has closed.
void TCF_Preview7::done(int result)
{
    // Closing stops a generation under way at its next page.
    if (generator_.isRunning()) {
        generator_.cancel();
    }
    QDialog::done(result);
}

} // namespace forms
