/*
 * Provides the frame of a search dialog: tool bar, search panel, menus, key handling and the steps
 * for running a statement. Buttons, menus and keys lead to the same few handlers, which either
 * close the dialog or call search(), supplied by the derived dialog along with the grid. For a
 * search, putSearchWhereLine puts the panel's condition into SQL, reopen loads and opens cdsMain
 * and reports through dataReloaded(), and singleMatchRule decides whether the result confirms
 * itself. SQL is the working text; cdsMain sees a change to it only when loadStatement runs again.
 */
#include "lookup/searchdialog.h"

#include "forms/messages.h"
#include "session/error.h"
#include "session/globallibrary.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace lookup
{
namespace
{

QToolButton* speedButton(QWidget* parent, const QString& name, const QString& caption,
                         QStyle::StandardPixmap glyph)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setIcon(parent->style()->standardIcon(glyph));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    // Without focus of its own, a clicked button leaves the keyboard in the search box or grid
    // where the user was working.
    button->setFocusPolicy(Qt::NoFocus);
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    button->setPalette(palette);
    return button;
}

// Radio buttons with the same parent exclude one another by default, so the three case buttons
// need no button group as long as they share Panel1.
QRadioButton* caseRadio(QWidget* parent, const QString& name, const QString& caption)
{
    auto* radio = new QRadioButton(caption, parent);
    radio->setObjectName(name);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(9);
    font.setBold(true);
    radio->setFont(font);
    return radio;
}

bool isPlainEnter(const QKeyEvent* key)
{
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // The Enter key of the numeric pad carries KeypadModifier, which is masked out so that it
    // counts as plain. Ctrl+Enter or Shift+Enter keeps its modifier and is refused.
    return enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

SearchDialog::SearchDialog(QWidget* parent, const QString& panelName) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Pesquisa "));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    setFont(font);

    // The layout comes first because the build methods add to it, and their order is the order
    // from top to bottom. buildMenus comes last since it also sets the context menu of
    // Word_Search, made by buildSearchPanel.
    mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);
    buildToolBar();
    buildSearchPanel(panelName);
    buildMenus();
}

void SearchDialog::buildToolBar()
{
    ToolBar = new QFrame(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setFixedHeight(37);
    ToolBar->setAutoFillBackground(true);
    QPalette palette = ToolBar->palette();
    palette.setColor(QPalette::Window, Qt::white);
    ToolBar->setPalette(palette);
    ToolBar->setFrameShape(QFrame::StyledPanel);
    ToolBar->setFrameShadow(QFrame::Plain);
    auto* bar = new QHBoxLayout(ToolBar);
    bar->setContentsMargins(2, 0, 2, 1);
    bar->setSpacing(0);
    B_OK = speedButton(ToolBar, QStringLiteral("B_OK"), QStringLiteral("&OK"),
                       QStyle::SP_DialogOkButton);
    B_Cancela = speedButton(ToolBar, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"),
                            QStyle::SP_DialogCancelButton);
    auto* divider = new QFrame(ToolBar);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    B_Localiza = speedButton(ToolBar, QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                             QStyle::SP_FileDialogContentsView);
    B_Localiza->setToolTip(QStringLiteral("Localiza um registro"));
    // Matches the search box, which starts empty; Word_SearchChange switches the button from then
    // on.
    B_Localiza->setEnabled(false);
    bar->addWidget(B_OK);
    bar->addWidget(B_Cancela);
    bar->addWidget(divider);
    bar->addWidget(B_Localiza);
    bar->addStretch(1);
    mainLayout->addWidget(ToolBar);

    connect(B_OK, &QToolButton::clicked, this, [this] { B_OKClick(); });
    connect(B_Cancela, &QToolButton::clicked, this, [this] { B_CancelaClick(); });
    connect(B_Localiza, &QToolButton::clicked, this, [this] { B_LocalizaClick(); });
}

void SearchDialog::buildSearchPanel(const QString& panelName)
{
    Panel1 = new QFrame(this);
    Panel1->setObjectName(panelName);
    panelLayout = new QGridLayout(Panel1);
    panelLayout->setContentsMargins(4, 4, 4, 4);
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setFixedWidth(145);
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setFixedWidth(81);
    ComboBox2->addItems(searchOperators());
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    Word_Search->setFixedWidth(196);
    auto* row = new QHBoxLayout;
    row->addWidget(ComboBox1);
    row->addWidget(ComboBox2);
    row->addWidget(Word_Search);
    row->addStretch(1);
    panelLayout->addLayout(row, 0, 0);

    RadioMaiuscula =
        caseRadio(Panel1, QStringLiteral("RadioMaiuscula"), QStringLiteral("&Maiúsculas"));
    RadioMinuscula =
        caseRadio(Panel1, QStringLiteral("RadioMinuscula"), QStringLiteral("Mi&núsculas"));
    RadioIdentico = caseRadio(Panel1, QStringLiteral("RadioIdentico"), QStringLiteral("&Idêntico"));
    // One button has to start checked: caseOption() reads none checked as Identical, while the
    // dialog is meant to open with Upper.
    RadioMaiuscula->setChecked(true);
    auto* radios = new QVBoxLayout;
    radios->setSpacing(0);
    radios->addWidget(RadioMaiuscula);
    radios->addWidget(RadioMinuscula);
    radios->addWidget(RadioIdentico);
    // The buttons span rows 0 and 1 of column 1, which leaves the cell under the search fields
    // free.
    panelLayout->addLayout(radios, 0, 1, 2, 1);
    mainLayout->addWidget(Panel1);

    connect(Word_Search, &QLineEdit::textChanged, this, [this] { Word_SearchChange(); });
    for (QWidget* control :
         {static_cast<QWidget*>(ComboBox1), static_cast<QWidget*>(ComboBox2),
          static_cast<QWidget*>(Word_Search), static_cast<QWidget*>(RadioMaiuscula),
          static_cast<QWidget*>(RadioMinuscula), static_cast<QWidget*>(RadioIdentico)}) {
        // The filter sees a key before the control does. Without it, Enter in Word_Search would
        // pass on to the dialog, whose keyPressEvent confirms instead of searching.
        watchKeys(control);
    }
}

void SearchDialog::buildMenus()
{
    // The short-cuts are shown in the menus; the key handlers give them their effect, so that
    // Enter searches in the search box and confirms everywhere else.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = PopupMenu1->addAction(QStringLiteral("&Localizar"));
    Pesquisar1->setShortcut(QKeySequence(Qt::Key_F3));
    PopupMenu1->addSeparator();
    OK1 = PopupMenu1->addAction(QStringLiteral("OK"));
    OK1->setShortcut(QKeySequence(Qt::Key_Return));
    Cancela1 = PopupMenu1->addAction(QStringLiteral("Cancela"));
    Cancela1->setShortcut(QKeySequence(Qt::Key_Escape));
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar1 = PopupMenu2->addAction(QStringLiteral("Localizar"));
    Localizar1->setShortcut(QKeySequence(Qt::Key_Return));
    for (QAction* action : {Pesquisar1, OK1, Cancela1, Localizar1}) {
        // WidgetShortcut limits each short-cut to the focus of its own menu, so OK1 and
        // Localizar1, both on Return, do not compete for the key in the dialog.
        action->setShortcutContext(Qt::WidgetShortcut);
    }
    connect(Pesquisar1, &QAction::triggered, this, [this] { Pesquisar1Click(); });
    connect(OK1, &QAction::triggered, this, [this] { OK1Click(); });
    connect(Cancela1, &QAction::triggered, this, [this] { Cancela1Click(); });
    connect(Localizar1, &QAction::triggered, this, [this] { Localizar1Click(); });

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(mapToGlobal(at)); });
    // Replaces the line edit's built-in context menu with PopupMenu2; a right click elsewhere that
    // no child handles reaches the dialog and opens PopupMenu1. The position is relative to the
    // clicked widget, hence each handler's own mapToGlobal.
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Word_Search, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu2->popup(Word_Search->mapToGlobal(at)); });
}

void SearchDialog::watchKeys(QWidget* control)
{
    control->installEventFilter(this);
}

bool SearchDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        // True stops the key here and false lets the control have it, so ordinary typing still
        // reaches the search box.
        return handleKey(watched, static_cast<QKeyEvent*>(event));
    }
    return QDialog::eventFilter(watched, event);
}

void SearchDialog::keyPressEvent(QKeyEvent* event)
{
    // Receives the keys that the focused child has not consumed. The target is the dialog, never
    // Word_Search, so plain Enter confirms here; the rest is left to QDialog.
    if (!handleKey(this, event)) {
        QDialog::keyPressEvent(event);
    }
}

bool SearchDialog::handleKey(QObject* target, QKeyEvent* key)
{
    if (isPlainEnter(key)) {
        if (target == Word_Search) {
            Localizar1Click();
        } else {
            OK1Click();
        }
        return true;
    }
    if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
        Cancela1Click();
        return true;
    }
    if (key->key() == Qt::Key_F3 && key->modifiers() == Qt::NoModifier) {
        // F3 counts as handled even while the action is disabled, so that it does not travel on to
        // the control or the dialog.
        if (Pesquisar1->isEnabled()) {
            Pesquisar1Click();
        }
        return true;
    }
    return false;
}

void SearchDialog::B_OKClick()
{
    // A derived dialog can refuse confirmation, as TF_PesquisaGlobal7Report does while showing_ is
    // set. This also holds back the automatic confirmation from singleMatchRule; cancelling has no
    // such condition.
    if (confirmationHonoured()) {
        accept();
    }
}

void SearchDialog::B_CancelaClick()
{
    reject();
}

void SearchDialog::B_LocalizaClick()
{
    forms::runWithMessages(this, [this] { search(); });
}

void SearchDialog::Localizar1Click()
{
    // An exception from search() leaves the lambda before setFocus, so the focus moves to the grid
    // only after a search that ran through. Enter does not look at B_Localiza, so an empty search
    // box starts a search too.
    forms::runWithMessages(this, [this] {
        search();
        grid()->setFocus();
    });
}

void SearchDialog::Word_SearchChange()
{
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void SearchDialog::loadStatement()
{
    // A null connection_ means the session's main connection, looked up at each load and not
    // stored.
    cdsMain.setConnection(connection_ ? connection_ : &session::mainConnection());
    cdsMain.setSql(SQL.join(u'\n'));
    // boundValues() returns a map by value. The local copy makes cbegin and cend belong to the
    // same map and keeps it alive through the loop.
    const QVariantMap values = boundValues();
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        cdsMain.setParam(it.key(), it.value());
    }
}

void SearchDialog::reopen()
{
    cdsMain.close();
    // The destructor calls dataReloaded() on every way out from here on, so the derived dialog
    // also follows the closed data set when loading or opening throws. dataReloaded() itself must
    // not throw: an exception leaving this destructor ends the program.
    struct Follow {
        SearchDialog* dialog;
        ~Follow() { dialog->dataReloaded(); }
    } follow{this};
    loadStatement();
    cdsMain.open();
}

// Loads the statement as reopen() does but calls describe() in place of open(), and does not
// announce a reload through dataReloaded().
void SearchDialog::describe()
{
    cdsMain.close();
    loadStatement();
    cdsMain.describe();
}

CaseOption SearchDialog::caseOption() const
{
    if (RadioMaiuscula->isChecked()) {
        return CaseOption::Upper;
    }
    if (RadioMinuscula->isChecked()) {
        return CaseOption::Lower;
    }
    return CaseOption::Identical;
}

void SearchDialog::putSearchWhereLine()
{
    // Changes the text in SQL only; the rows on screen remain those of the previous statement
    // until reopen() is called.
    putWhereLine(SQL, ComboBox1->currentText(), ComboBox2->currentText(), Word_Search->text(),
                 caseOption());
}

// No row returns quietly, one row is selected and confirmed, and two or more select the first and
// throw SilentAbort, which also skips the caller's remaining steps. With 3 rows, for instance,
// Localizar1Click would not reach its setFocus.
void SearchDialog::singleMatchRule()
{
    if (cdsMain.isEmpty()) {
        return;
    }
    // Has to come before B_OKClick, since a single selection returns the value of the current row.
    selectFirstRow();
    if (cdsMain.rowCount() >= 2) {
        throw session::SilentAbort();
    }
    B_OKClick();
}

int SearchDialog::currentDataRow() const
{
    const QModelIndex current = grid()->currentIndex();
    // This is the row as the view counts it, or -1 without a current cell. A grid whose proxy
    // sorts or filters needs an override that maps it to the data row.
    return current.isValid() ? current.row() : -1;
}

void SearchDialog::selectFirstRow()
{
    QAbstractItemModel* model = grid()->model();
    if (!model || model->rowCount() == 0) {
        return;
    }
    int column = 0;
    // Looks for the first visible column, as the current cell should not lie in a hidden one: with
    // column 0 hidden and 1 visible it picks 1. The bound stops at the last column, so the index
    // stays within the model even if all are hidden.
    while (column < model->columnCount() - 1 && grid()->isColumnHidden(column)) {
        ++column;
    }
    grid()->setCurrentIndex(model->index(0, column));
}

} // namespace lookup
