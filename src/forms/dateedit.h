// A date edit with a dd/MM/yyyy mask that can also be empty (no date).
#pragma once

#include <QDate>
#include <QLineEdit>

namespace forms
{

class DateEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

    // The date shown; invalid when the edit is empty or holds no valid date.
    QDate date() const;
    // Shows date; an invalid date empties the edit.
    void setDate(const QDate& date);
    // The text as shown, mask separators included ("15/12/2026", or "" when empty).
    QString displayText() const;
};

} // namespace forms
