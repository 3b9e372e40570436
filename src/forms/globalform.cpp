#include "forms/globalform.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace forms
{
namespace
{

bool isEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// Enter, alone or with Shift: both type the same carriage return, so both move on (the
// keypad's Enter carries the keypad modifier).
bool isPlainEnter(const QKeyEvent* key)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    return isEnter(key) && (mods == Qt::NoModifier || mods == Qt::ShiftModifier);
}

// Ctrl+Enter types a line feed, not a carriage return: the one way to a new line in a memo.
bool isNewLineEnter(const QKeyEvent* key)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    return isEnter(key) && mods == Qt::ControlModifier;
}

// Starts a new line (a new paragraph, so that the text's lines are its values) in an editable
// multi-line text field; false for any other control.
bool insertNewLine(QWidget* control)
{
    if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
        if (plain->isReadOnly()) {
            return false;
        }
        plain->textCursor().insertText(QStringLiteral("\n"));
        plain->ensureCursorVisible();
        return true;
    }
    if (auto* rich = qobject_cast<QTextEdit*>(control)) {
        if (rich->isReadOnly()) {
            return false;
        }
        rich->textCursor().insertText(QStringLiteral("\n"));
        rich->ensureCursorVisible();
        return true;
    }
    return false;
}

void stepGridColumn(QTableView* grid)
{
    QAbstractItemModel* model = grid->model();
    if (!model) {
        return;
    }
    const QModelIndex current = grid->currentIndex();
    const int column = current.column() < model->columnCount() - 1 ? current.column() + 1 : 0;
    const int row = current.isValid() ? current.row() : 0;
    const QModelIndex next = model->index(row, column);
    if (next.isValid()) {
        grid->setCurrentIndex(next);
    }
}

QFrame* whitePanel(QWidget* parent, const QString& name)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    return panel;
}

} // namespace

TCF_Global_Form7::TCF_Global_Form7(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    setSizeGripEnabled(false);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    setFont(font);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Text, Qt::black);
    setPalette(palette);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildToolBarStrip(layout);
    clientArea_ = new QWidget(this);
    clientArea_->setObjectName(QStringLiteral("clientArea"));
    layout->addWidget(clientArea_, 1);

    // Key preview: the form sees every key before the focused control does.
    qApp->installEventFilter(this);
}

TCF_Global_Form7::~TCF_Global_Form7()
{
    qApp->removeEventFilter(this);
}

void TCF_Global_Form7::buildToolBarStrip(QVBoxLayout* layout)
{
    Panel_ToolBar = whitePanel(this, QStringLiteral("Panel_ToolBar"));
    Panel_ToolBar->setFrameShape(QFrame::NoFrame);
    Panel_ToolBar->setFixedHeight(37);
    auto* strip = new QVBoxLayout(Panel_ToolBar);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);

    Panel_TopToolBar = whitePanel(Panel_ToolBar, QStringLiteral("Panel_TopToolBar"));
    Panel_TopToolBar->setFixedHeight(5);
    strip->addWidget(Panel_TopToolBar);

    ToolBar1 = new QToolBar(Panel_ToolBar);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setStyleSheet(QStringLiteral("QToolBar { background: white; border: none; }"));
    strip->addWidget(ToolBar1);

    Template_Separator1 = new QWidget(ToolBar1);
    Template_Separator1->setObjectName(QStringLiteral("Template_Separator1"));
    Template_Separator1->setFixedWidth(4);
    ToolBar1->addWidget(Template_Separator1);
    Panel_Separator_1 = whitePanel(ToolBar1, QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setFixedWidth(1);
    ToolBar1->addWidget(Panel_Separator_1);
    ToolBar1->setFixedHeight(30); // after the items: the tool bar resets its size hints

    strip->addStretch(1);
    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    Bevel_Panel->setFixedHeight(2);
    strip->addWidget(Bevel_Panel);

    layout->addWidget(Panel_ToolBar);
}

void TCF_Global_Form7::setClientSize(int width, int height)
{
    setFixedSize(width, height);
    sizeFixed_ = true;
}

void TCF_Global_Form7::showEvent(QShowEvent* event)
{
    if (!sizeFixed_) {
        setFixedSize(size());
        sizeFixed_ = true;
    }
    QDialog::showEvent(event);
}

bool TCF_Global_Form7::FormKeyPress(QWidget* Sender, QKeyEvent* Key)
{
    if (isNewLineEnter(Key)) {
        return insertNewLine(Sender);
    }
    if (!isPlainEnter(Key)) {
        return false;
    }
    if (auto* grid = qobject_cast<QTableView*>(Sender)) {
        stepGridColumn(grid);
        return false; // the grid handles the key its own way afterwards
    }
    focusNextPrevChild(true);
    return true;
}

bool TCF_Global_Form7::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) {
        return false;
    }
    // The key goes first to the focused control (or to the form when nothing has the focus);
    // the later steps of its propagation to the parents are not keys of their own.
    auto* widget = static_cast<QWidget*>(watched);
    QWidget* focused = focusWidget();
    const bool first = focused ? widget == focused : widget == this;
    if (!first || widget->window() != this) {
        return false;
    }
    return FormKeyPress(widget, static_cast<QKeyEvent*>(event));
}

void TCF_Global_Form7::keyPressEvent(QKeyEvent* event)
{
    // Enter that a control let through (a grid does) must not click a default push button.
    if (isEnter(event)) {
        event->accept();
        return;
    }
    // Esc must not close the form (QDialog rejects on it): the typed lists would be lost and a
    // modal report call would return at once. The form closes through its own button or the
    // window's close box only.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TCF_Global_Form7::SetFlagField(ProviderFields& DataSet, const QStringList& Field,
                                    ProviderFlags Flags)
{
    for (const QString& name : Field) {
        ProviderField& field = DataSet.fieldByName(name);
        field.flags = Flags;
        field.required = false;
    }
}

void TCF_Global_Form7::SetFlagKey(ProviderFields& DataSet, const QStringList& Keys)
{
    const ProviderFlags keyFlags =
        ProviderFlags(ProviderFlag::pfInUpdate) | ProviderFlag::pfInWhere | ProviderFlag::pfInKey;
    for (ProviderField& field : DataSet.fields()) {
        if (Keys.contains(field.name, Qt::CaseSensitive)) {
            field.flags = keyFlags;
        } else {
            field.flags &= ~ProviderFlags(ProviderFlag::pfInWhere);
        }
    }
}

} // namespace forms
