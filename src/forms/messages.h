// What the windows add to the message service: handlers that report their failure through it.
#pragma once

#include "forms/messageservice.h"

#include <QString>

#include <functional>

namespace forms
{

// Runs work the way every slot and event handler that can fail does: an exception's text
// becomes an error message over parent, a silent abort ends the work without one. False when
// the work did not complete.
bool runWithMessages(QWidget* parent, const std::function<void()>& work);

} // namespace forms
