// The frame of the report parameter forms: preview, print and close buttons, and the guard
// that runs the report form's preview and print handlers one at a time.
#pragma once

#include "forms/globalform.h"

#include <functional>
#include <memory>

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

    // The report form's handlers; the frame's do nothing. Both run behind the guard, with the
    // button as sender, and may throw: the error's text is shown once the guard is released.
    virtual void B_VisualizaClick(QObject* Sender);
    virtual void B_ImprimeClick(QObject* Sender);
    // Closes the form (ends the modal run of the launcher).
    void B_SairClick(QObject* Sender);

    // The menu items click the button of the same caption, so they pass the guard too.
    void Visualiza1Click();
    void Imprime1Click();
    void Sair1Click();

    // Shows report in a preview window of its own and returns when the window closes.
    void Preview(QObject* Sender, reportengine::Report& Report);

    // Where "&Imprime" sends the report: by default the printer chosen in the print dialog;
    // the headless tool gives a PDF file.
    std::function<std::unique_ptr<reportengine::PrintTarget>()> printTarget;

protected:
    // The target for printing report, asked before its pages are made; null when the user
    // cancels the print dialog.
    std::unique_ptr<reportengine::PrintTarget>
    choosePrintTarget(const reportengine::Report& report);

    bool BotaoClicado = false;

private:
    void FormCreate();
    void ExecutaVisualiza(QObject* Sender);
    void ExecutaImprime(QObject* Sender);
    void runGuarded(const std::function<void(QObject*)>& handler, QObject* Sender);

    std::function<void(QObject*)> EventoVisualizaFilho;
    std::function<void(QObject*)> EventoImprimeFilho;
};

} // namespace forms
