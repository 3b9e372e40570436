// The library's application object: what start-up makes and shut-down frees. It owns the
// session module, the launcher and the report forms, and the QApplication when the host has
// none.
#pragma once

#include "library/launcher.h"
#include "library/reportregistry.h"

#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>

class QApplication;
class QTranslator;

namespace session
{
class SessionScope;
class TGlobal_Library;
} // namespace session

namespace rastrolib
{

class LibraryApp
{
public:
    // Start-up: a QApplication when the host has none (offscreen when no display can be
    // opened),
    // then the session module Global_Library. Throws session::Error when the host's Qt
    // application object cannot show widgets.
    LibraryApp();
    // Shut-down: closes and frees the report windows still open, frees the session module
    // (closing its connection) and the QApplication if start-up made it.
    ~LibraryApp();

    LibraryApp(const LibraryApp&) = delete;
    LibraryApp& operator=(const LibraryApp&) = delete;

    // DBSyncXE: parses the settings text and (re)opens the session. null is an error.
    void connect(const char* settings);
    // Closes the session's database connection; the objects stay. For a process that ends
    // without LibExit.
    void closeConnections();
    // SetEmpresa on the open session.
    void setCompany(double company);
    // The Ex_F_ exports: makes the report's form and hands it to the launcher.
    void openReport(Report report, bool modal);

    // The form most recently made for report (null when none or freed).
    QWidget* reportForm(Report report) const;

    Launcher& launcher() { return launcher_; }
    ReportRegistry& reports() { return reports_; }
    session::TGlobal_Library& session();

private:
    std::unique_ptr<QApplication> ownApp_;
    // Qt's own translations (dialog buttons, the file and print dialogs) for the user's
    // locale, installed when the host has none; removed at shut-down.
    std::unique_ptr<QTranslator> qtTranslator_;
    // The session module and the search dialogs every form shares, installed as the globals.
    std::unique_ptr<session::SessionScope> scope_;
    ReportRegistry reports_;
    Launcher launcher_;
    std::map<Report, QPointer<QWidget>> forms_;
};

} // namespace rastrolib
