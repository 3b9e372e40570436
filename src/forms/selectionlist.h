// A selection list of the report forms: a memo with one value per line, a search button and a
// status label that shows the list's empty-list text while the memo is empty.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QToolButton;
class QWidget;

namespace forms
{

class SelectionList : public QObject
{
    Q_OBJECT
public:
    // Creates the three controls as children of parent. The status label starts as "<Todas>";
    // emptyText is what it shows after the memo is left empty ("<Todas>", "<Todos>").
    SelectionList(QWidget* parent, const QString& emptyText);

    QPlainTextEdit* memo;
    QToolButton* button;
    QLabel* status;

    // Runs when the button is clicked or F3 is pressed in the memo (with any modifier).
    std::function<void()> search;

    // The memo's lines, as typed (blank ones included).
    QStringList lines() const;
    // Appends values as new lines at the end of the memo.
    void append(const QStringList& values);
    // The exit handler, run when the focus moves from the memo to another control of the form
    // (not to another window) and at the end of a search: the status label shows the
    // empty-list text when the memo, trimmed of blanks and control characters, is empty, and
    // nothing otherwise.
    void exitHandler();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString emptyText_;
};

} // namespace forms
