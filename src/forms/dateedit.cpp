/*
 * A masked line edit whose text is the one store of its date, written and parsed with the same
 * format. The validity checks build on each other: accepted asks holdsImpossibleDate, which
 * compares displayText with date.
 */
#include "forms/dateedit.h"

#include "forms/messageservice.h"

namespace forms
{

namespace
{
const QString kFormat = QStringLiteral("dd/MM/yyyy");
}

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent)
{
    setInputMask(QStringLiteral("99/99/9999;_"));
}

QDate DateEdit::date() const
{
    return QDate::fromString(text(), kFormat);
}

void DateEdit::setDate(const QDate& date)
{
    setText(date.isValid() ? date.toString(kFormat) : QString());
}

QString DateEdit::displayText() const
{
    // An emptied mask still shows its separators; an edit without digits holds no date.
    const QString shown = text();
    return shown.trimmed() == QLatin1String("//") ? QString() : shown;
}

bool DateEdit::holdsImpossibleDate() const
{
    // 31/02/2026 has text but does not parse, so this is true; a bare mask gives an empty text and
    // false.
    return !displayText().isEmpty() && !date().isValid();
}

bool DateEdit::accepted(const QString& caption)
{
    if (!holdsImpossibleDate()) {
        return true;
    }
    MessageService::instance().warning(
        window(), QStringLiteral("%1 inválida: %2. Informe uma data que exista, no formato "
                                 "dd/mm/aaaa.")
                      .arg(caption, displayText()));
    // Comes after the warning, and the selection lets typing replace the refused date.
    setFocus(Qt::OtherFocusReason);
    selectAll();
    return false;
}

} // namespace forms
