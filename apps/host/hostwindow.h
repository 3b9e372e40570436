// A small ERP-like main window that drives librastro.so through its exports.
#pragma once

#include "hostlibrary.h"

#include <QMainWindow>
#include <QString>

#include <functional>
#include <string>

class QLabel;

class HostWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit HostWindow(std::string libraryPath, QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void loadLibrary();
    void connectWithSettingsFile();
    void changeCompany();
    void openReport(bool r10, bool modal);
    void exitLibrary();
    bool ensureLoaded();
    // Shows the library's error text when call returned one; true when it succeeded.
    bool report(const QString& what, const std::string& error);
    void updateStatus();

    std::string libraryPath_;
    HostLibrary library_;
    QLabel* status_;
    QString state_;
};
