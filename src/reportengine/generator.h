// Runs a report into a Document on the calling (user-interface) thread: reports the pages as
// they become final, yields to the event loop between pages and every few milliseconds of
// layout if asked, and can be cancelled.
// A failed or cancelled generation leaves no pages behind: nothing partial can be shown,
// printed or written.
#pragma once

#include "reportengine/document.h"

#include <QDateTime>
#include <QLocale>
#include <QObject>

#include <exception>

namespace reportengine
{

class PageStreamer;
class PrintTarget;
class Report;

class Generator : public QObject
{
    Q_OBJECT
public:
    explicit Generator(QObject* parent = nullptr);

    // The print date and time the system variables show (default: now, at each run).
    void setPrintTime(const QDateTime& time) { printTime_ = time; }
    void setLocale(const QLocale& locale) { locale_ = locale; }
    void setYieldBetweenPages(bool on) { yield_ = on; }
    // While yielding: the layout's longest run between two turns of the event loop, in ms.
    void setEventInterval(int ms) { eventIntervalMs_ = ms; }

    // Generates every page of `report` into `doc`; the returned state is Complete, Cancelled
    // or Failed (doc.errorText() then holds the handler's error text, and failure() the
    // exception itself, so that a caller can rethrow it with its kind).
    Document::State generate(Report& report, Document& doc);
    // Generates `report` for `target`. A target with a sink gets each page as soon as it is
    // final, painted on a second thread while the layout goes on, and the page is released
    // here; any other target gets the complete document at the end. Complete when every page
    // was output; Failed with failure() for a handler's error, or with outputError() when the
    // target failed (the generation then stops at the next page); Cancelled.
    Document::State print(Report& report, PrintTarget& target);
    // Why the target of the last print() failed; empty otherwise.
    QString outputError() const { return outputError_; }
    bool isRunning() const { return running_; }
    // What ended the last generation with Failed; null after any other end.
    std::exception_ptr failure() const { return failure_; }

public slots:
    // Stops the running generation at its next row or page.
    void cancel();

signals:
    void pagesReady(int count); // pages [0, count) are final
    void finished(int state);   // a Document::State

private:
    Document::State run(Report& report, Document& doc, PageStreamer* streamer);

    QDateTime printTime_;
    QLocale locale_;
    bool yield_ = false;
    int eventIntervalMs_ = 20; // well under what a user notices
    bool running_ = false;
    bool cancelled_ = false;
    std::exception_ptr failure_;
    QString outputError_;
};

} // namespace reportengine
