/*
 * Runs a ReportFlow over a report and turns the way it ended into a document state. Both generate
 * and print go through run, which gives the flow two callbacks: one for events and cancelling
 * during layout, one for pages that became final. To stop the layout, a callback throws, and run
 * catches the exception. When the target opens a sink, a PageStreamer receives the pages along the
 * way.
 */
#include "reportengine/generator.h"

#include "reportengine/pagestreamer.h"
#include "reportengine/printtarget.h"
#include "reportengine/reportflow.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <exception>
#include <memory>

namespace reportengine
{

namespace
{
// Thrown between pages when the target can take no more pages.
struct OutputStopped {
};
} // namespace

Generator::Generator(QObject* parent) : QObject(parent) {}

void Generator::cancel()
{
    // Only sets a flag; the callbacks in run test it and throw from there. As run clears it at the
    // start, a call made before a generation has no effect on it.
    cancelled_ = true;
}

Document::State Generator::generate(Report& report, Document& doc)
{
    return run(report, doc, nullptr);
}

Document::State Generator::print(Report& report, PrintTarget& target)
{
    outputError_.clear();
    Document doc;
    const std::unique_ptr<PageSink> sink = target.openSink();
    if (!sink) {
        const Document::State state = run(report, doc, nullptr);
        // The order of the test keeps a cancelled or failed document from reaching the target.
        if (state == Document::State::Complete && !target.output(doc, &outputError_)) {
            return Document::State::Failed;
        }
        return state;
    }
    PageStreamer streamer(*sink);
    const Document::State state = run(report, doc, &streamer);
    if (state == Document::State::Complete) {
        // Finishing can fail although the layout completed; control then falls through to the
        // error check below.
        if (streamer.finish(doc.pageCount())) {
            return state;
        }
    } else {
        streamer.abandon();
    }
    // A streamer error outranks the state from run, so even a cancelled run returns Failed if the
    // output had failed.
    if (!streamer.error().isEmpty()) {
        outputError_ = streamer.error();
        return Document::State::Failed;
    }
    return state;
}

Document::State Generator::run(Report& report, Document& doc, PageStreamer* streamer)
{
    running_ = true;
    cancelled_ = false;
    failure_ = nullptr;
    FlowOptions options;
    options.printTime = printTime_.isValid() ? printTime_ : QDateTime::currentDateTime();
    options.locale = locale_;
    ReportFlow flow(report, doc, options);
    // Events run while the layout goes on, also where no page is final yet (a long list kept
    // together): a window that shows the pages answers its keys at once.
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    flow.working = [this, &sinceEvents] {
        if (yield_ && sinceEvents.elapsed() >= eventIntervalMs_) {
            QCoreApplication::processEvents();
            sinceEvents.restart();
        }
        // Tested after the events, since one of them may have called cancel().
        if (cancelled_) {
            throw GenerationCancelled{};
        }
    };
    flow.pagesFinal = [this, &doc, streamer, &sinceEvents](int count) {
        // Comes before the signal, so pages the target could not take are not announced.
        if (streamer && !streamer->handOver(doc, count)) {
            throw OutputStopped{};
        }
        emit pagesReady(count);
        if (yield_) {
            QCoreApplication::processEvents();
            sinceEvents.restart();
        }
        if (cancelled_) {
            throw GenerationCancelled{};
        }
    };
    Document::State state = Document::State::Complete;
    QString error;
    try {
        flow.run();
        // The last pages, final only now that the generation ended.
        if (streamer && !streamer->handOver(doc, doc.pageCount())) {
            throw OutputStopped{};
        }
    } catch (const GenerationCancelled&) {
        state = Document::State::Cancelled;
    } catch (const OutputStopped&) {
        // Leaves error and failure_ empty: the reason is in the streamer, where print reads it.
        state = Document::State::Failed;
    } catch (const std::exception& e) {
        state = Document::State::Failed;
        error = QString::fromUtf8(e.what());
        failure_ = std::current_exception();
    } catch (...) {
        state = Document::State::Failed;
        error = QStringLiteral("Erro desconhecido ao gerar o relatório");
        failure_ = std::current_exception();
    }
    // Cutting to 0 pages empties the outline too. The final count needs its own reset because
    // finalPages() returns the stored number unless the document is complete.
    if (state != Document::State::Complete) {
        doc.truncatePages(0);
        doc.setFinalPages(0);
    }
    doc.setErrorText(error);
    doc.setState(state);
    // Cleared before the signal, so that a directly connected slot finds isRunning() false and the
    // document's state set.
    running_ = false;
    emit finished(int(state));
    return state;
}

} // namespace reportengine
