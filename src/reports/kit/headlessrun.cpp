/*
 * Runs report forms without a user: fills in their controls, clicks the print button and turns the
 * outcome into an exit code. runFiles sets up a Destination whose target makes the PDF and whose
 * printed callback writes the data files, then passes it through runForm to ReportForms::run and
 * fillAndPrint. ReportForms keeps one form per report, so later runs reuse it. While a
 * QuietMessages exists, messages go to standard error instead of dialogs.
 */
#include "reports/kit/headlessrun.h"

#include "reports/kit/reportform.h"

#include "forms/dateedit.h"
#include "forms/selectionlist.h"
#include "platform/interruptcleanup.h"
#include "reportengine/datatable.h"
#include "reportengine/pdftarget.h"
#include "reportengine/stampedpdftarget.h"
#include "session/error.h"
#include "session/guard.h"
#include "session/settingstext.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolButton>

#include <cstdio>
#include <memory>
#include <optional>

namespace reportrun
{

session::SettingsText readSettings(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        throw BadInputError{QStringLiteral("cannot read the settings file %1").arg(path)};
    }
    return session::SettingsText::parse(file.readAll());
}

void say(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

// The service in force is remembered before this one takes its place, and the destructor puts it
// back. Nested objects must therefore end in reverse order of their making.
QuietMessages::QuietMessages(std::function<void()> beforeSay)
    : beforeSay_(std::move(beforeSay)), previous_(&forms::MessageService::instance())
{
    setInstance(this);
}

QuietMessages::~QuietMessages()
{
    setInstance(previous_);
}

void QuietMessages::warning(QWidget*, const QString& text)
{
    // Lets the owner clear a progress bar before the text lands on the same stream.
    if (beforeSay_) {
        beforeSay_();
    }
    say(text);
}

void QuietMessages::error(QWidget* parent, const QString& text)
{
    warning(parent, text);
}

namespace
{

// The memos take one code per line: "12,15" becomes two lines. An empty list gives an empty text,
// which also clears what an earlier run left in a reused form.
QString lines(const QString& commaList)
{
    return commaList.split(u',').join(u'\n');
}

// Writes the rows of the printed report to the data files asked for.
int writeData(const Options& o, kit::ReportForm& form)
{
    // No data file asked for is a success, so a plain PDF run ends here.
    if (o.csv.isEmpty() && o.xlsx.isEmpty()) {
        return Written;
    }
    if (!form.dataTables) {
        say(QStringLiteral("this report has no rows to write to a data file"));
        return BadInput;
    }
    const QList<reportengine::DataTable> tables = form.dataTables();
    QString error;
    if (!o.csv.isEmpty()) {
        if (!reportengine::writeCsv(o.csv, tables, &error)) {
            say(error);
            return OutputFailed;
        }
        std::printf("%s\n", QDir::toNativeSeparators(o.csv).toLocal8Bit().constData());
    }
    // Comes after the CSV: if this one fails, the CSV stays written and its path has already been
    // printed.
    if (!o.xlsx.isEmpty()) {
        if (!reportengine::writeXlsx(o.xlsx, tables, &error)) {
            say(error);
            return OutputFailed;
        }
        std::printf("%s\n", QDir::toNativeSeparators(o.xlsx).toLocal8Bit().constData());
    }
    return Written;
}

// Fills in the controls both report forms share as a user would, lets fillOwn set the
// report's own, and clicks "&Imprime"; the form's print action goes through the frame's guard,
// which shows any failure's text (on standard error here). The outcome comes from the form,
// never from the text of a message.
int fillAndPrint(kit::ReportForm& form, const Options& o, const Destination& destination,
                 const std::function<void()>& fillOwn)
{
    // A reused form is already visible and is not opened again; the values of its last run are
    // overwritten below.
    if (!form.isVisible()) {
        form.show(); // shows the form as the launcher would: today's date, the line list
        QApplication::processEvents();
    }
    if (form.openFailure()) {
        return exitCodeFor(form.openFailure());
    }
    // The combo's ids are numbers, so the option's text is converted before the search.
    const int index = form.DBLookupComboBoxLinha->findData(o.line.toDouble());
    if (index < 0) {
        throw BadInputError{QStringLiteral("unknown production line '%1'").arg(o.line)};
    }
    form.DBLookupComboBoxLinha->setCurrentIndex(index);
    form.cxDateEditDataAbate->setText(o.date);
    form.destinos->memo->setPlainText(lines(o.destinos));
    form.lotes->memo->setPlainText(lines(o.lotes));
    form.camaras->memo->setPlainText(lines(o.camaras));
    // Setting text from code does not move the focus, so the handlers for leaving a list are
    // called by hand.
    for (forms::SelectionList* list : {form.destinos, form.lotes, form.camaras}) {
        list->exitHandler();
    }
    // Holds references to this run's destination, so it must be set anew before each click; a
    // reused form would otherwise keep the one of the run before.
    form.printTarget = [&destination, &form] { return destination.target(form); };
    // Comes after the shared controls and before the click, so the report's own options and the
    // hook find the form filled in.
    fillOwn();

    // The click runs the print action before it returns, so its result can be read straight away.
    form.B_Imprime->click();
    const std::optional<forms::ActionResult>& result = form.lastAction();
    if (!result) {
        say(QStringLiteral("the print action did not run"));
        return Failed;
    }
    // The guard has already shown the text, so only the code is worked out here.
    if (result->failure) {
        return exitCodeFor(result->failure);
    }
    switch (result->outcome) {
    // The only outcome that calls printed: without a finished print no data files are written and
    // no path is reported.
    case forms::PrintOutcome::Printed:
        return destination.printed(form);
    case forms::PrintOutcome::NoData:
        return NoData;
    case forms::PrintOutcome::BadInput:
        return BadInput;
    case forms::PrintOutcome::Cancelled:
        break;
    }
    say(QStringLiteral("the report was cancelled; nothing was written"));
    return Failed;
}

} // namespace

int runFiles(const Options& o, session::DbConnection& connection, const Hooks& hooks)
{
    // Without --pdf the report still runs as printed, so that the data files hold what it
    // would print and its refusals are the same; its PDF goes to a folder that is removed.
    QTemporaryDir scratch;
    const QString pdf = o.pdf.isEmpty() ? scratch.filePath(QStringLiteral("report.pdf")) : o.pdf;
    if (o.pdf.isEmpty() && !scratch.isValid()) {
        say(QStringLiteral("cannot make a temporary folder: %1").arg(scratch.errorString()));
        return OutputFailed;
    }
    // An interrupt may end the process without running the destructor of scratch, so the folder is
    // registered for removal separately. With --pdf the registered path is empty.
    const platform::RemovedOnInterrupt scratchOnInterrupt(
        o.pdf.isEmpty() ? scratch.path() : QString(), platform::RemovedOnInterrupt::Folder);
    Destination destination;
    // The path is captured by value, the options by reference; the lambda is called while runForm
    // runs, when both still exist.
    destination.target = [&o, pdf](kit::ReportForm& form) {
        // The archive copy says what it is: the report, the line and the date.
        const QString title = form.archiveTitle ? form.archiveTitle() : form.windowTitle();
        // Attached rows need PDF/A-3b, as PDF/A-1 allows no attachments, so attachRows wins when
        // both options are given.
        const reportengine::PdfConformance conformance =
            o.attachRows ? reportengine::PdfConformance::A3b
            : o.pdfa     ? reportengine::PdfConformance::A1b
                         : reportengine::PdfConformance::None;
        std::unique_ptr<reportengine::PrintTarget> target;
        // Only a form that can give its parameters gets a stamped PDF. The stamp is built when the
        // target asks for it, not when the target is made.
        if (form.stampParameters) {
            auto stamped = std::make_unique<reportengine::StampedPdfTarget>(
                pdf, conformance, [&form, attach = o.attachRows] { return form.pdfStamp(attach); });
            if (conformance != reportengine::PdfConformance::None) {
                stamped->setTitle(title);
            }
            target = std::move(stamped);
        } else {
            auto plain = std::make_unique<reportengine::PdfTarget>(pdf);
            if (o.pdfa) {
                plain->setPdfA(true);
                plain->setTitle(title);
            }
            target = std::move(plain);
        }
        return target;
    };
    destination.printed = [&o](kit::ReportForm& form) {
        if (!o.pdf.isEmpty()) {
            std::printf("%s\n", QDir::toNativeSeparators(o.pdf).toLocal8Bit().constData());
        }
        return writeData(o, form);
    };
    return runForm(o, connection, hooks, destination);
}

// The exit code for a failure whose text has been shown.
int exitCodeFor(const std::exception_ptr& failure)
{
    // Rethrowing is the way to get at the type inside an exception_ptr, which must not be null.
    // Types not named here, standard exceptions included, give Failed.
    try {
        std::rethrow_exception(failure);
    } catch (const session::DatabaseError&) {
        return DatabaseError;
    } catch (const session::SettingsError&) {
        return BadInput;
    } catch (const session::ConversionError&) {
        return BadInput;
    } catch (const session::OutputError&) {
        return OutputFailed;
    } catch (...) {
        return Failed;
    }
}

ReportForms::ReportForms(session::DbConnection& connection, const Hooks& hooks)
    : connection_(connection), hooks_(hooks)
{
}

ReportForms::~ReportForms() = default;

kit::ReportForm& ReportForms::form(const QString& report)
{
    // Looking up a new name inserts an empty slot. It is erased again for an unknown report; if
    // the maker throws, it stays empty and the next call tries again.
    std::unique_ptr<kit::ReportForm>& form = forms_[report];
    if (!form) {
        const auto maker = hooks_.reports.find(report);
        if (maker == hooks_.reports.end()) {
            forms_.erase(report);
            QStringList known;
            for (const auto& entry : hooks_.reports) {
                known << entry.first;
            }
            throw BadInputError{QStringLiteral("unknown report '%1' (this tool runs %2)")
                                    .arg(report, known.join(QStringLiteral(" and ")))};
        }
        form = maker->second(connection_);
    }
    return *form;
}

int ReportForms::run(const Options& o, const Destination& destination)
{
    // Qualified with this because the local variable hides the method of the same name.
    kit::ReportForm& form = this->form(o.report);
    return fillAndPrint(form, o, destination, [&] {
        // The report's own options go in before the hook, so the hook sees the form as it will be
        // printed and can still change it.
        form.setOwnOptions(o);
        if (hooks_.beforePrint) {
            hooks_.beforePrint(form);
        }
    });
}

int runForm(const Options& o, session::DbConnection& connection, const Hooks& hooks,
            const Destination& destination)
{
    // The forms are destroyed on return; the printed callback has finished with them by then.
    ReportForms forms(connection, hooks);
    return forms.run(o, destination);
}

} // namespace reportrun
