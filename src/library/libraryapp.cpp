#include "library/libraryapp.h"
#include "library/displayplatforms.h"

#include "forms/messageservice.h"
#include "lookup/sharedsearchdialogs.h"
#include "reports/r08/r08form.h"
#include "reports/r10/r10form.h"
#include "session/dbconnection.h"
#include "session/error.h"
#include "session/globallibrary.h"
#include "session/sessionscope.h"
#include "session/settingstext.h"

#include <QApplication>
#include <QByteArrayList>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstring>

namespace rastrolib
{
namespace
{

// QApplication keeps references to argc and argv for its whole life.
int appArgc = 3;
char appName[] = "rastro";
char platformOption[] = "-platform";
char platformList[512];
char* appArgv[] = {appName, platformOption, platformList, nullptr};

// The platforms to try, in order: the one asked for (QT_QPA_PLATFORM) or the display's, then
// offscreen. A DISPLAY that names no reachable server must not abort the host: Qt moves on to
// the next platform of the list when one cannot start.
QByteArray platforms()
{
    QByteArray list = qgetenv("QT_QPA_PLATFORM");
    if (list.isEmpty()) {
        list = displayPlatforms().join(';');
    }
    if (!list.split(';').contains("offscreen")) {
        list += list.isEmpty() ? "offscreen" : ";offscreen";
    }
    return list;
}

// Qt's own texts (the buttons, the file and print dialogs) in Portuguese, as every text of
// the library's windows is, whatever the workstation's locale; unless the host installed a
// translator of its own, which is left to speak. Null when none is installed or found.
std::unique_ptr<QTranslator> installQtTranslations()
{
    const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    const QString cancel = QStringLiteral("Cancel");
    if (QCoreApplication::translate("QPlatformTheme", "Cancel") != cancel) {
        return nullptr;
    }
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator.get())) {
        return nullptr; // Qt's own English texts stay
    }
    return translator;
}

std::unique_ptr<QApplication> makeApplicationIfMissing()
{
    if (QCoreApplication::instance()) {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
            throw session::Error(QStringLiteral(
                "O objeto de aplicação Qt do programa hospedeiro não é uma QApplication; o "
                "rastro não pode mostrar suas janelas."));
        }
        return nullptr;
    }
    const QByteArray list = platforms();
    if (list.size() >= qsizetype(sizeof platformList)) {
        throw session::Error(QStringLiteral("QT_QPA_PLATFORM é longa demais."));
    }
    std::memcpy(platformList, list.constData(), size_t(list.size()) + 1);
    appArgc = 3;
    appArgv[0] = appName;
    appArgv[1] = platformOption;
    appArgv[2] = platformList;
    return std::make_unique<QApplication>(appArgc, appArgv);
}

} // namespace

LibraryApp::LibraryApp() : ownApp_(makeApplicationIfMissing())
{
    qtTranslator_ = installQtTranslations();
    scope_ = std::make_unique<session::SessionScope>(lookup::sharedSearchDialogs());
    reports_.add(Report::R08, [](session::DbConnection& connection) {
        return new r08::TF_RMapeamentoCamaraResfriamentoV6(connection);
    });
    reports_.add(Report::R10, [](session::DbConnection& connection) {
        return new r10::TF_RMapaRegistroPHV6(connection);
    });
    launcher_.warn = [](const QString& text) {
        forms::MessageService::instance().warning(nullptr, text);
    };
}

LibraryApp::~LibraryApp()
{
    launcher_.closeAll();
    for (auto& [report, form] : forms_) {
        delete form.data(); // a modal form still being shown
    }
    scope_.reset();
    if (qtTranslator_) {
        QCoreApplication::removeTranslator(qtTranslator_.get());
        qtTranslator_.reset();
    }
    ownApp_.reset();
}

void LibraryApp::connect(const char* settings)
{
    if (!settings) {
        throw session::Error(QStringLiteral("DBSyncXE: falta o texto de configuração (nulo)."));
    }
    scope_->connect(session::SettingsText::parse(QByteArray(settings)));
}

void LibraryApp::closeConnections()
{
    if (scope_) {
        scope_->connection().close();
    }
}

void LibraryApp::setCompany(double company)
{
    scope_->module().SetEmpresa(company);
}

void LibraryApp::openReport(Report report, bool modal)
{
    QWidget* form = reports_.create(report, scope_->connection());
    forms_[report] = form;
    launcher_.launch(form, modal);
}

QWidget* LibraryApp::reportForm(Report report) const
{
    const auto it = forms_.find(report);
    return it == forms_.end() ? nullptr : it->second.data();
}

session::TGlobal_Library& LibraryApp::session()
{
    return scope_->module();
}

} // namespace rastrolib
