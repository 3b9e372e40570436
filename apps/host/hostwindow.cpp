/*
 * Gives a user menus that load the library, connect it, change the company, open the two reports
 * and unload it again. The actions that need the library call ensureLoaded(), which loads it on
 * first use, and hand the returned error text to report(), where an empty text means success.
 * state_ holds the text that updateStatus() shows beside the library path. Unloading runs LibExit
 * first and HostLibrary::unload() second, and closing the window takes the same path.
 */
#include "hostwindow.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>

HostWindow::HostWindow(std::string libraryPath, QWidget* parent)
    : QMainWindow(parent), libraryPath_(std::move(libraryPath)), status_(new QLabel(this))
{
    setWindowTitle(QStringLiteral("ERP - Rastreabilidade (rastro-host)"));
    resize(800, 500);
    auto* central = new QLabel(QStringLiteral("Frigorífico - módulo de rastreabilidade\n\n"
                                              "Use os menus para conectar e abrir relatórios."),
                               this);
    central->setAlignment(Qt::AlignCenter);
    setCentralWidget(central);
    statusBar()->addWidget(status_);

    QMenu* system = menuBar()->addMenu(QStringLiteral("&Sistema"));
    system->addAction(QStringLiteral("&Carregar biblioteca"), this, &HostWindow::loadLibrary);
    system->addAction(QStringLiteral("C&onectar..."), this, &HostWindow::connectWithSettingsFile);
    system->addAction(QStringLiteral("&Empresa..."), this, &HostWindow::changeCompany);
    system->addAction(QStringLiteral("&Descarregar biblioteca (LibExit)"), this,
                      &HostWindow::exitLibrary);
    system->addSeparator();
    system->addAction(QStringLiteral("Sai&r"), this, &QWidget::close);

    QMenu* reports = menuBar()->addMenu(QStringLiteral("&Relatórios"));
    // The two flags are r10 and modal: false, true opens R08 as a modal dialog, true, false opens
    // R10 without blocking.
    reports->addAction(QStringLiteral("R08 - Mapeamento de Câmaras (modal)"), this,
                       [this] { openReport(false, true); });
    reports->addAction(QStringLiteral("R08 - Mapeamento de Câmaras (não modal)"), this,
                       [this] { openReport(false, false); });
    reports->addAction(QStringLiteral("R10 - Registro de pH (modal)"), this,
                       [this] { openReport(true, true); });
    reports->addAction(QStringLiteral("R10 - Registro de pH (não modal)"), this,
                       [this] { openReport(true, false); });

    state_ = QStringLiteral("biblioteca não carregada");
    updateStatus();
}

void HostWindow::updateStatus()
{
    status_->setText(QString::fromStdString(libraryPath_) + QStringLiteral(": ") + state_);
}

bool HostWindow::report(const QString& what, const std::string& error)
{
    if (error.empty()) {
        return true;
    }
    QMessageBox::critical(this, what, QString::fromStdString(error));
    return false;
}

void HostWindow::loadLibrary()
{
    // Returns quietly when the library is loaded already, because HostLibrary::load() treats a
    // second load as an error.
    if (library_.loaded()) {
        return;
    }
    if (!library_.load(libraryPath_)) {
        report(QStringLiteral("Carregar biblioteca"), library_.error());
        return;
    }
    state_ = QStringLiteral("carregada");
    updateStatus();
}

bool HostWindow::ensureLoaded()
{
    loadLibrary();
    return library_.loaded();
}

void HostWindow::connectWithSettingsFile()
{
    if (!ensureLoaded()) {
        return;
    }
    const QString path =
        QFileDialog::getOpenFileName(this, QStringLiteral("Arquivo de configuração"), QString(),
                                     QStringLiteral("Configuração (*.txt);;Todos (*)"));
    if (path.isEmpty()) {
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        report(QStringLiteral("Conectar"), file.errorString().toStdString());
        return;
    }
    // The bytes of the file go to DBSyncXE as read. The status text changes when it returned no
    // error; after a failure the former state stays on show.
    if (report(QStringLiteral("Conectar"), library_.dbSyncXE(file.readAll().toStdString()))) {
        state_ = QStringLiteral("conectada (%1)").arg(QFileInfo(path).fileName());
        updateStatus();
    }
}

void HostWindow::changeCompany()
{
    if (!ensureLoaded()) {
        return;
    }
    bool ok = false;
    const int company = QInputDialog::getInt(
        this, QStringLiteral("Empresa"), QStringLiteral("Código da empresa:"), 1, 0, 9999, 1, &ok);
    // ok stays false when the input box is cancelled, which tells a cancel apart from company 0, a
    // permitted entry.
    if (ok) {
        report(QStringLiteral("Empresa"), library_.setEmpresa(company));
    }
}

void HostWindow::openReport(bool r10, bool modal)
{
    if (ensureLoaded()) {
        report(r10 ? QStringLiteral("R10") : QStringLiteral("R08"), library_.report(r10, modal));
    }
}

void HostWindow::exitLibrary()
{
    if (!library_.loaded()) {
        return;
    }
    // A refused LibExit (a window of the library was still waiting) leaves the library in
    // use: unloading it now would pull its code from under that window.
    if (!report(QStringLiteral("LibExit"), library_.libExit())) {
        return;
    }
    // unload() drops its handle even when it reports an error, so loaded() is false from here and
    // the next menu action that needs the library loads it again.
    if (!library_.unload()) {
        report(QStringLiteral("Descarregar biblioteca"), library_.error());
    }
    state_ = QStringLiteral("biblioteca descarregada");
    updateStatus();
}

void HostWindow::closeEvent(QCloseEvent* event)
{
    // Runs while the window still exists, since a refusal is shown in a message box with this
    // window as its parent. The close is accepted whatever the outcome.
    exitLibrary();
    event->accept();
}
