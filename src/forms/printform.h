// TCF_Print_Form7: the frame of the report parameter forms: preview, print and close buttons, and
// the guard that runs the report form's preview and print handlers one at a time.
#pragma once

#include "forms/globalform.h"
#include "reportengine/datatable.h"
#include "reportengine/pdfstamp.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMenu;
class QToolButton;

namespace reportengine
{
class PrintTarget;
class Report;
} // namespace reportengine

namespace forms
{

// How a report form's preview or print action ended when it did not fail.
enum class PrintOutcome {
    Printed,   // the report went to its destination: the preview window, the printer, a file
    NoData,    // nothing to report: the user was told so
    Cancelled, // the user cancelled (the print dialog, the generation)
    BadInput   // a value the user typed is not what the list takes: the user was told so
};

// What one guarded run of an action gave: its outcome, or the exception that ended it (whose
// text the user has been shown).
struct ActionResult {
    PrintOutcome outcome = PrintOutcome::Cancelled;
    std::exception_ptr failure;
};

class TCF_Print_Form7 : public TCF_Global_Form7
{
    Q_OBJECT
public:
    explicit TCF_Print_Form7(QWidget* parent = nullptr);

    QToolButton* B_Imprime;
    QToolButton* B_Visualiza;
    QToolButton* B_Sair;
    QWidget* Template_Separator2;
    // Attached to no control: it never opens and its short-cuts do nothing.
    QMenu* Print_PopupMenu;
    QAction* Imprime1;
    QAction* N2;
    QAction* Sair1;
    QAction* Visualiza1;

    // True while a preview or print handler runs.
    bool botaoClicado() const { return BotaoClicado; }
    // How the last preview or print that the guard let run ended; nothing before the first and
    // while one runs.
    const std::optional<ActionResult>& lastAction() const { return lastAction_; }
    // What ended the last opening of the form (the list of lines could not be read, say), its
    // text already shown; null when the form opened.
    std::exception_ptr openFailure() const { return openFailure_; }

    // The report form's handlers; the frame's do nothing (and return Cancelled). Both run
    // behind the guard, with the button as sender, and may throw: the error's text is shown
    // once the guard is released.
    virtual PrintOutcome B_VisualizaClick(QObject* Sender);
    virtual PrintOutcome B_ImprimeClick(QObject* Sender);
    // Closes the form (ends the modal run of the launcher).
    void B_SairClick(QObject* Sender);

    // The menu items click the button of the same caption, so they pass the guard too.
    void Visualiza1Click();
    void Imprime1Click();
    void Sair1Click();

    // Shows report in a preview window of its own and returns when the window closes.
    void Preview(QObject* Sender, reportengine::Report& Report);

    // The rows the report's last run read as it made its pages (kept with the run, never read
    // again, so that they agree with the pages), for the preview's "Exportar dados…" and the
    // headless tool's data files; empty before a run, unset when the report offers none.
    std::function<QList<reportengine::DataTable>()> dataTables;
    // The title a saved or archived PDF carries; unset: the window's title.
    std::function<QString()> archiveTitle;
    // The name, without extension, proposed for a file of the report (saved, exported, printed
    // to a file); unset: the report's document name.
    std::function<QString()> proposedFileName;
    // What a written PDF says of the run, in the order the reader meets it: the report, its
    // line, day, lists and options, the company and the database (XMP property names and
    // values); unset: the PDFs of the report carry no stamp.
    std::function<QList<QPair<QString, QString>>()> stampParameters;
    // The files the report's run reads, which the preview refuses to write over; unset: none.
    std::function<QStringList()> inputFiles;
    // The stamp of a PDF of the last run: stampParameters, the time of writing, the halves
    // listed (the rows of the first of dataTables()), the data digest of dataTables(), and with
    // attachRows those rows as the pt_BR CSV the export writes.
    reportengine::PdfStamp pdfStamp(bool attachRows) const;

    // Where "&Imprime" sends the report: by default the printer chosen in the print dialog;
    // the headless tool gives a PDF file.
    std::function<std::unique_ptr<reportengine::PrintTarget>()> printTarget;

protected:
    // The report form's defaults, set each time the form is shown; the frame's sets none.
    virtual void FormShow() {}
    void showEvent(QShowEvent* event) override;
    // The form has no minimise box; a window manager that offers one anyway (some ignore the
    // hint for dialogs) finds the form back at once: minimised, a modal form would leave the
    // host blocked with no window to answer.
    void changeEvent(QEvent* event) override;
    // Prints report through choosePrintTarget, without a preview; Cancelled when the user
    // cancels the dialog or the generation. Rethrows what a band handler threw, with its kind;
    // throws session::OutputError when the target cannot write the pages.
    PrintOutcome printReport(reportengine::Report& report);

    // Runs buildFilters, which writes the report's filters from what the user typed. False
    // when a typed line is not what its list takes (session::ConversionError): the user has
    // been told which, and the report must not run (BadInput). Other errors go on as thrown.
    bool filtersAccepted(const std::function<void()>& buildFilters);

    // Opens the report's main data set under the wait cursor; when it is empty shows noData
    // and gives NoData, else previews report (Sender B_Visualiza) or prints it.
    PrintOutcome previewOrPrint(QObject* Sender, reportengine::Report& report,
                                const std::function<void()>& openMain,
                                const std::function<bool()>& mainIsEmpty, const QString& noData);

    // The target for printing report, asked before its pages are made; null when the user
    // cancels the print dialog.
    std::unique_ptr<reportengine::PrintTarget>
    choosePrintTarget(const reportengine::Report& report);

    bool BotaoClicado = false;

private:
    void FormCreate();
    void ExecutaVisualiza(QObject* Sender);
    void ExecutaImprime(QObject* Sender);
    void runGuarded(const std::function<PrintOutcome(QObject*)>& handler, QObject* Sender);

    std::function<PrintOutcome(QObject*)> EventoVisualizaFilho;
    std::function<PrintOutcome(QObject*)> EventoImprimeFilho;
    std::optional<ActionResult> lastAction_;
    std::exception_ptr openFailure_;
};

} // namespace forms
