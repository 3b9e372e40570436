// A message service that records instead of showing: installed for the life of the object.
#pragma once

#include "forms/messageservice.h"

#include <QStringList>

class RecordingMessages : public forms::MessageService
{
public:
    RecordingMessages() { setInstance(this); }
    ~RecordingMessages() override { setInstance(nullptr); }

    void information(QWidget*, const QString& text) override { infos << text; }
    void warning(QWidget*, const QString& text) override { warnings << text; }
    void error(QWidget*, const QString& text) override { errors << text; }
    void beep() override { ++beeps; }

    QStringList infos;
    QStringList warnings;
    QStringList errors;
    int beeps = 0;
};
