/*
 * Base window for report forms: it offers preview and print from buttons and a menu, and runs the
 * form's handlers under a common guard. Menu entries click the buttons, the buttons go through
 * runGuarded, and that calls the handler a report form overrides. Such a handler can use
 * filtersAccepted and then previewOrPrint, which opens the data, stops when it is empty, and leads
 * to Preview or printReport. Exceptions from a handler travel up to runGuarded, which keeps the
 * result in lastAction_ and shows the error.
 */
#include "forms/printform.h"

#include "forms/messages.h"
#include "forms/messageservice.h"
#include "forms/previewwindow.h"
#include "forms/printertarget.h"
#include "forms/waitcursor.h"
#include "reportengine/datadigest.h"
#include "reportengine/document.h"
#include "reportengine/generator.h"
#include "reportengine/printtarget.h"
#include "reportengine/report.h"
#include "session/error.h"
#include "session/guard.h"
#include "session/runningcode.h"

#include <QAction>
#include <QDateTime>
#include <QMenu>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace forms
{
namespace
{

QToolButton* frameButton(QWidget* parent, const QString& name, const QString& caption,
                         const QString& hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Clicking such a button therefore leaves the focus in the field being edited, which is why
    // runGuarded clears it explicitly.
    button->setFocusPolicy(Qt::NoFocus); // tool buttons are no tab stops
    button->setFixedSize(65, 26);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    font.setBold(true);
    button->setFont(font);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    button->setPalette(palette);
    return button;
}

} // namespace

TCF_Print_Form7::TCF_Print_Form7(QWidget* parent) : TCF_Global_Form7(parent)
{
    setWindowTitle(QStringLiteral("Relatorio"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    B_Imprime = frameButton(ToolBar1, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                            QStringLiteral("Imprimir o relatório"));
    B_Visualiza = frameButton(ToolBar1, QStringLiteral("B_Visualiza"), QStringLiteral("&Visualiza"),
                              QStringLiteral("Exibir o relatório em vídeo"));
    B_Sair = frameButton(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                         QStringLiteral("Fechar a janela"));
    Template_Separator2 = new QWidget(ToolBar1);
    Template_Separator2->setObjectName(QStringLiteral("Template_Separator2"));
    Template_Separator2->setFixedWidth(8);
    ToolBar1->addWidget(B_Visualiza);
    ToolBar1->addWidget(B_Imprime);
    ToolBar1->addWidget(Template_Separator2);
    ToolBar1->addWidget(B_Sair);

    Print_PopupMenu = new QMenu(this);
    Print_PopupMenu->setObjectName(QStringLiteral("Print_PopupMenu"));
    Visualiza1 = Print_PopupMenu->addAction(QStringLiteral("&Visualiza"));
    Visualiza1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    Imprime1 = Print_PopupMenu->addAction(QStringLiteral("&Imprime"));
    Imprime1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    N2 = Print_PopupMenu->addSeparator();
    Sair1 = Print_PopupMenu->addAction(QStringLiteral("&Sair"));
    Sair1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    connect(Visualiza1, &QAction::triggered, this, [this] { Visualiza1Click(); });
    connect(Imprime1, &QAction::triggered, this, [this] { Imprime1Click(); });
    connect(Sair1, &QAction::triggered, this, [this] { Sair1Click(); });

    connect(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(B_Sair); });
    // Comes last because it connects B_Visualiza and B_Imprime, which must exist by then.
    FormCreate();
}

void TCF_Print_Form7::FormCreate()
{
    // The handlers are looked up when they run, so a report form's overrides are the ones
    // that the guarded runners call.
    EventoVisualizaFilho = [this](QObject* sender) { return B_VisualizaClick(sender); };
    EventoImprimeFilho = [this](QObject* sender) { return B_ImprimeClick(sender); };
    connect(B_Visualiza, &QToolButton::clicked, this, [this] { ExecutaVisualiza(B_Visualiza); });
    connect(B_Imprime, &QToolButton::clicked, this, [this] { ExecutaImprime(B_Imprime); });
    BotaoClicado = false;
}

PrintOutcome TCF_Print_Form7::B_VisualizaClick(QObject*)
{
    // The base form has no report of its own, so an action that is not overridden ends as
    // cancelled, without a message.
    return PrintOutcome::Cancelled;
}

PrintOutcome TCF_Print_Form7::B_ImprimeClick(QObject*)
{
    return PrintOutcome::Cancelled;
}

void TCF_Print_Form7::B_SairClick(QObject*)
{
    close();
}

void TCF_Print_Form7::Visualiza1Click()
{
    // Going through the button gives the menu the same guard as a click, and a disabled button
    // blocks its menu entry too.
    B_Visualiza->click();
}

void TCF_Print_Form7::Imprime1Click()
{
    B_Imprime->click();
}

void TCF_Print_Form7::Sair1Click()
{
    B_Sair->click();
}

// Collects the properties a saved PDF carries: the form's own parameters first, then time, row
// count and digest. The rows are fetched once, so the digest and the attached CSV describe the
// same data. The digest is written even when the rows are not attached.
reportengine::PdfStamp TCF_Print_Form7::pdfStamp(bool attachRows) const
{
    reportengine::PdfStamp stamp;
    stamp.properties = stampParameters ? stampParameters() : QList<QPair<QString, QString>>();
    stamp.written = QDateTime::currentDateTime();
    const QList<reportengine::DataTable> tables =
        dataTables ? dataTables() : QList<reportengine::DataTable>();
    const auto add = [&stamp](const char* name, const QString& value) {
        stamp.properties.append({QString::fromLatin1(name), value});
    };
    // A local time in ISO form carries no offset; converting it to a fixed offset adds one, as in
    // 2026-12-17T10:00:00-03:00.
    add("written",
        stamp.written.toOffsetFromUtc(stamp.written.offsetFromUtc()).toString(Qt::ISODate));
    // Counts the first table only: tables of 40, 5 and 5 rows give 40, and no tables give 0.
    add("halves", QString::number(tables.isEmpty() ? 0 : tables.constFirst().rows.size()));
    add("digestForm", QString::number(reportengine::kDigestForm));
    add("digest", QString::fromLatin1(reportengine::dataDigest(tables)));
    if (attachRows) {
        const QString base = proposedFileName ? proposedFileName() : windowTitle();
        stamp.attachmentName = base + QStringLiteral(".csv");
        stamp.attachmentDescription =
            QStringLiteral("As linhas do relatório (CSV para planilhas pt_BR)");
        stamp.attachment = reportengine::csvBytes(tables);
        // Present only with an attachment, so a reader of the properties can tell which attached
        // file holds the rows.
        add("rows", stamp.attachmentName);
    }
    return stamp;
}

void TCF_Print_Form7::Preview(QObject*, reportengine::Report& Report)
{
    TCF_Preview7 preview;
    preview.dataTables = dataTables;
    if (stampParameters) {
        // Capturing this is sound because preview is local and Execute returns only once the
        // window has closed, so the callback cannot outlive the form.
        preview.pdfStamp = [this](bool attachRows) { return pdfStamp(attachRows); };
    }
    // Title, file name and input files are read once, before the window opens; the rows and the
    // stamp stay callbacks and are asked for on demand.
    preview.archiveTitle = archiveTitle ? archiveTitle() : windowTitle();
    preview.proposedFileName = proposedFileName ? proposedFileName() : QString();
    preview.inputFiles = inputFiles ? inputFiles() : QStringList();
    preview.Execute(Report);
}

void TCF_Print_Form7::showEvent(QShowEvent* event)
{
    TCF_Global_Form7::showEvent(event);
    // Spontaneous show events come from the window system, for instance on restoring a window;
    // FormShow must run only when the program itself shows the form.
    if (!event->spontaneous()) {
        openFailure_ = nullptr;
        runWithMessages(this, [this] {
            try {
                FormShow();
            } catch (...) {
                // Recorded and then rethrown, so runWithMessages still receives the exception
                // while openFailure_ keeps it for later. It is cleared at each showing, so an old
                // failure does not linger.
                openFailure_ = std::current_exception();
                throw;
            }
        });
    }
}

// Undoes minimising, so the form comes back to the front instead of staying an icon.
void TCF_Print_Form7::changeEvent(QEvent* event)
{
    TCF_Global_Form7::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized()) {
        // After the change has been delivered: the window system may still be minimising.
        QTimer::singleShot(0, this, [this] {
            // Asked again because the state may have changed before the timer fired.
            if (isMinimized()) {
                // Clears just the minimised bit, so a maximised window comes back maximised.
                setWindowState(windowState() & ~Qt::WindowMinimized);
                raise();
                activateWindow();
            }
        });
    }
}

// Chooses the target first, then generates and prints in one pass. A null target means the user
// cancelled, and no page is made. Failures leave as exceptions, which runGuarded turns into a
// message when the call comes from a handler.
PrintOutcome TCF_Print_Form7::printReport(reportengine::Report& report)
{
    const std::unique_ptr<reportengine::PrintTarget> target = choosePrintTarget(report);
    if (!target) {
        return PrintOutcome::Cancelled;
    }
    // Starts after the dialog has closed, so the user does not choose a printer under a wait
    // cursor.
    WaitCursor wait;
    reportengine::Generator generator;
    // The pages go to the target as they are made (a PDF is written while the layout goes on).
    switch (generator.print(report, *target)) {
    case reportengine::Document::State::Complete:
        break;
    case reportengine::Document::State::Failed:
        // An error of the target is looked at first and wins over a failure stored by the
        // generator.
        if (!generator.outputError().isEmpty()) {
            throw session::OutputError(generator.outputError());
        }
        // What a band handler threw, with its kind: a database error stays one, anything
        // else is not passed off as one.
        if (generator.failure()) {
            std::rethrow_exception(generator.failure());
        }
        throw session::Error(QStringLiteral("Falha ao gerar o relatório"));
    default:
        // Any state other than Complete or Failed counts as cancelled, so the user sees no error.
        return PrintOutcome::Cancelled;
    }
    return PrintOutcome::Printed;
}

// Runs the code that reads the filter fields. Only a conversion error, a value that cannot be
// read, is reported here and answered with false; other exceptions pass on to the caller.
bool TCF_Print_Form7::filtersAccepted(const std::function<void()>& buildFilters)
{
    try {
        buildFilters();
    } catch (const session::ConversionError& e) {
        MessageService::instance().error(this, QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

PrintOutcome TCF_Print_Form7::previewOrPrint(QObject* Sender, reportengine::Report& report,
                                             const std::function<void()>& openMain,
                                             const std::function<bool()>& mainIsEmpty,
                                             const QString& noData)
{
    {
        // The inner scope ends the wait cursor before a message, the preview or the print dialog
        // appears.
        WaitCursor wait;
        openMain();
    }
    if (mainIsEmpty()) {
        MessageService::instance().information(this, noData);
        return PrintOutcome::NoData;
    }
    // The sender decides: B_Visualiza previews, and any other sender, null included, prints.
    if (Sender == B_Visualiza) {
        Preview(Sender, report);
        // A preview that was shown and closed reports Printed as well, whether or not paper came
        // out; the outcome separates it from NoData and Cancelled.
        return PrintOutcome::Printed;
    }
    return printReport(report);
}

std::unique_ptr<reportengine::PrintTarget>
TCF_Print_Form7::choosePrintTarget(const reportengine::Report& report)
{
    // A form that supplies its own factory bypasses the dialog; a null from it is treated like a
    // cancelled dialog.
    if (printTarget) {
        return printTarget();
    }
    // The dialog comes before the pages are made: it cannot bound the page range.
    return choosePrinter(this, report.documentName, 0, 0,
                         proposedFileName ? proposedFileName() + QStringLiteral(".pdf")
                                          : QString());
}

void TCF_Print_Form7::ExecutaVisualiza(QObject* Sender)
{
    runGuarded(EventoVisualizaFilho, Sender);
}

void TCF_Print_Form7::ExecutaImprime(QObject* Sender)
{
    runGuarded(EventoImprimeFilho, Sender);
}

// Runs one handler at a time and turns whatever it throws into a result. A SilentAbort becomes
// Cancelled without a message; any other exception is stored and shown after the handler has
// ended. lastAction_ is empty while a handler runs and filled before the message appears.
void TCF_Print_Form7::runGuarded(const std::function<PrintOutcome(QObject*)>& handler,
                                 QObject* Sender)
{
    // The control that has the focus loses it first, so that its exit handler (a list field
    // refreshing its label, say) runs before the report handler reads it.
    if (QWidget* focused = focusWidget()) {
        // Happens before the check below, so a pending field is committed even when the click
        // itself is dropped.
        focused->clearFocus();
    }
    if (BotaoClicado) {
        return; // a second click while the handler pumps events: dropped without a word
    }
    const session::RunningCode running;
    lastAction_.reset();
    ActionResult result;
    {
        // Restores BotaoClicado however the handler ends; without that, one exception would leave
        // both buttons dead. The scope closes before the error is shown, so the flag is already
        // down by then.
        const QScopedValueRollback<bool> running(BotaoClicado, true);
        try {
            result.outcome = handler(Sender);
        } catch (const session::SilentAbort&) {
            result.outcome = PrintOutcome::Cancelled;
        } catch (...) {
            result.failure = std::current_exception();
        }
    }
    lastAction_ = result;
    if (result.failure) {
        MessageService::instance().error(this, session::errorText(result.failure));
    }
}

} // namespace forms
