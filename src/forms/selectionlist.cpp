#include "forms/selectionlist.h"

#include "forms/messages.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextBlock>
#include <QToolButton>

namespace forms
{

namespace
{

// What every list's label reads before its memo is first left, the lot list's too.
const QString kInitialStatus = QStringLiteral("<Todas>");

// The memo stops being the form's current control. Focus going to another window (a search
// dialog, a message box) or to a pop-up leaves it current: its exit handler must not run then.
bool leavesTheControl(const QFocusEvent* event)
{
    return event->reason() != Qt::ActiveWindowFocusReason &&
           event->reason() != Qt::PopupFocusReason;
}

} // namespace

SelectionList::SelectionList(QWidget* parent, const QString& emptyText)
    : QObject(parent), memo(new QPlainTextEdit(parent)), button(new QToolButton(parent)),
      status(new QLabel(kInitialStatus, parent)), emptyText_(emptyText)
{
    memo->setFixedSize(81, 72);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A value holds no tab: Tab and Shift+Tab move through the form instead.
    memo->setTabChangesFocus(true);
    memo->installEventFilter(this);
    button->setAutoRaise(true);
    button->setIcon(parent->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    button->setFocusPolicy(Qt::NoFocus);
    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setPixelSize(11);
    bold.setBold(true);
    status->setFont(bold);
    status->setStyleSheet(QStringLiteral("color: navy"));
    connect(button, &QToolButton::clicked, this, [this] {
        if (search) {
            runWithMessages(memo->window(), search);
        }
    });
}

QStringList SelectionList::lines() const
{
    QStringList out;
    for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next()) {
        out << b.text();
    }
    if (out.size() == 1 && out.front().isEmpty()) {
        out.clear();
    }
    return out;
}

void SelectionList::append(const QStringList& values)
{
    for (const QString& v : values) {
        if (memo->toPlainText().isEmpty()) {
            memo->setPlainText(v);
        } else {
            memo->appendPlainText(v);
        }
    }
}

void SelectionList::exitHandler()
{
    QString text = memo->toPlainText();
    bool blank = true;
    for (const QChar c : text) {
        if (c.unicode() > 32) {
            blank = false;
            break;
        }
    }
    status->setText(blank ? emptyText_ : QString());
}

bool SelectionList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == memo) {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) {
            if (search) {
                runWithMessages(memo->window(), search);
            }
            return true;
        }
        if (event->type() == QEvent::FocusOut &&
            leavesTheControl(static_cast<QFocusEvent*>(event))) {
            exitHandler();
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace forms
