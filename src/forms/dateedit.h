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
    // True when the edit holds digits that make no date: a day or month that does not exist
    // (31/02/2026, 00/13/2026) or a date typed only in part.
    bool holdsImpossibleDate() const;
    // Refuses an impossible date: tells the user, with the field's caption, and takes the
    // focus so that it can be corrected; false then. True for a date and for an empty field.
    bool accepted(const QString& caption);
};

} // namespace forms
