// rastro-report: runs a report's parameter form without a user, from the command line, and
// writes the report to a PDF. The session opens as DBSyncXE opens it; the form's controls are
// set as a user would set them; its print action gets a PDF target instead of a printer.
#include "reportrun.h"

#include "platform/interruptcleanup.h"

#include <QApplication>
#include <QLocale>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // Workstations without a locale setting print as the plants' do.
    if (QLocale::system().language() == QLocale::C) {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }
    // SIGINT, SIGTERM and SIGHUP remove the temporary files of the outputs being written.
    const platform::InterruptCleanup cleanup;
    return reportrun::run(app.arguments().mid(1));
}
