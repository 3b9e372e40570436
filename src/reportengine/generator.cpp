#include "reportengine/generator.h"

#include "reportengine/reportflow.h"

#include <QCoreApplication>

#include <exception>

namespace reportengine
{

Generator::Generator(QObject* parent) : QObject(parent) {}

void Generator::cancel()
{
    cancelled_ = true;
}

Document::State Generator::generate(Report& report, Document& doc)
{
    running_ = true;
    cancelled_ = false;
    failure_ = nullptr;
    FlowOptions options;
    options.printTime = printTime_.isValid() ? printTime_ : QDateTime::currentDateTime();
    options.locale = locale_;
    ReportFlow flow(report, doc, options);
    flow.pagesFinal = [this, &doc](int count) {
        emit pagesReady(count);
        if (yield_) {
            QCoreApplication::processEvents();
        }
        if (cancelled_) {
            throw GenerationCancelled{};
        }
    };
    Document::State state = Document::State::Complete;
    QString error;
    try {
        flow.run();
    } catch (const GenerationCancelled&) {
        state = Document::State::Cancelled;
    } catch (const std::exception& e) {
        state = Document::State::Failed;
        error = QString::fromUtf8(e.what());
        failure_ = std::current_exception();
    } catch (...) {
        state = Document::State::Failed;
        error = QStringLiteral("Erro desconhecido ao gerar o relatório");
        failure_ = std::current_exception();
    }
    if (state != Document::State::Complete) {
        doc.truncatePages(0);
        doc.setFinalPages(0);
    }
    doc.setErrorText(error);
    doc.setState(state);
    running_ = false;
    emit finished(int(state));
    return state;
}

} // namespace reportengine
