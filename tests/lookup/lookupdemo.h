// A session on the small demo database, and a way to act on a modal dialog while it is shown.
#pragma once

#include "session/globallibrary.h"
#include "session/sessionscope.h"
#include "support/qtprint.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <ostream>

namespace lookuptest
{

// Folder of a small demo database (deleted when the process ends).
const QString& demoFolder();

// A session connected to the demo database as the demo user (company 1), installed as the
// library's Global_Library while it lives.
class DemoSession
{
public:
    DemoSession();

private:
    session::SessionScope scope_;
};

// Types text into widget key by key, accented letters included.
void typeText(QWidget* widget, const QString& text);

// Queues script to run on dialog once it is shown and active. A dialog the script leaves
// open is cancelled afterwards, and *leftOpen tells so.
void whenShown(QWidget* dialog, std::function<void()> script, bool* leftOpen = nullptr);

} // namespace lookuptest
