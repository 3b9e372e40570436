// The one way the forms talk to the user (information, warning, error, beep). Tests replace
// the service with a recorder to observe what would have been shown.
#pragma once

#include <QString>

class QWidget;

namespace forms
{

class MessageService
{
public:
    // Set (true) on a window that belongs to the library although nothing of the library's
    // is its parent.
    static constexpr const char* kLibraryWindow = "rastroLibraryWindow";

    virtual ~MessageService() = default;
    virtual void information(QWidget* parent, const QString& text) = 0;
    virtual void warning(QWidget* parent, const QString& text) = 0;
    virtual void error(QWidget* parent, const QString& text) = 0;
    virtual void beep() = 0;

    // The service in use: message boxes (titled with the application's name) and the system beep
    // unless replaced.
    static MessageService& instance();
    // Replaces the service (not owned); nullptr restores the default.
    static void setInstance(MessageService* service);
};

} // namespace forms
