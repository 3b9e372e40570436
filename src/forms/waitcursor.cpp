/*
 * Pushes Qt's override cursor while an instance lives; nested ones stack.
 */
#include "forms/waitcursor.h"

#include <QApplication>

namespace forms
{

WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}

} // namespace forms
