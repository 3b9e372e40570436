// TCF_Preview7: the modal window in which a report is shown before or instead of printing.
// A tool bar (close, print, page navigation with the page box, zoom list) around the report
// viewer, a status line and a context menu. The page box is the keyboard centre: its first
// focus in a showing generates the report.
#pragma once

#include "reportengine/datatable.h"
#include "reportengine/document.h"
#include "reportengine/generator.h"
#include "reportengine/pdfstamp.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QSplitter;
class QToolButton;
class QTreeWidget;

namespace reportengine
{
class Report;
}

namespace forms
{

class PreviewSearch;
class ReportViewer;
class TNumEdit;
class ThumbnailModel;

class TCF_Preview7 : public QDialog
{
    Q_OBJECT
public:
    explicit TCF_Preview7(QWidget* parent = nullptr);
    ~TCF_Preview7() override;

    // Shows `report` modally (maximized); returns when the window closes. The caller owns
    // the report and the window.
    void Execute(reportengine::Report& report);
    // The report the next showing previews (Execute sets it).
    void setReport(reportengine::Report* report) { report_ = report; }

    // Prints a complete document; the default asks QPrintDialog for a printer. Returns false
    // when nothing was printed.
    std::function<bool(const reportengine::Document&, QWidget*)> printHandler;

    // The rows behind the report, for "Exportar dados…"; unset: the action is not offered.
    // Called only once every page exists: they are the rows the generation read for them.
    std::function<QList<reportengine::DataTable>()> dataTables;
    // The title a saved PDF carries (the report, its line and date); empty: the document's name.
    QString archiveTitle;
    // The stamp a saved PDF carries (with the rows attached or not); unset: none.
    std::function<reportengine::PdfStamp(bool attachRows)> pdfStamp;
    // The name, without extension, that "Salvar" and "Exportar" propose ("R08 - Linha 1 -
    // 17-12-2026"); empty: the document's name.
    QString proposedFileName;
    // The files the report's run reads (its database's): "Salvar" and "Exportar" refuse to
    // write over them, as they refuse a folder or a device (forms::checkOutputPath).
    QStringList inputFiles;

    bool Executed = false;
    const reportengine::Document& document() const { return doc_; }
    bool isGenerating() const { return generator_.isRunning(); }

    // Named as the window's components are.
    QToolButton* B_Sair;
    QToolButton* B_Imprime;
    // Saving the pages as a PDF (plain or PDF/A-1b) and the rows as a spreadsheet; enabled once
    // every page exists.
    QToolButton* B_SalvarPdf;
    QToolButton* B_ExportarDados;
    QFrame* Panel2;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton4;
    TNumEdit* NumEdit1;
    QToolButton* SpeedButton5;
    QToolButton* SpeedButton6;
    QFrame* Panel3;
    QComboBox* AdrockComboBox1;
    ReportViewer* ppViewer1;
    QLabel* L_Status;
    QMenu* PopupMenu1;
    QAction* Imprime1;
    QAction* SalvarPdf1;
    QAction* ExportarDados1;
    QAction* Irparapgina1;
    QAction* Zoom1;
    QAction* Sair1;
    // Preview aids, each present when the report's settings ask for it, in a side panel
    // beside the viewer that can be resized (its width kept while the window is open) and
    // hidden.
    QListView* thumbnails = nullptr;
    QTreeWidget* outline = nullptr;
    QLineEdit* edtLocalizar = nullptr;
    QSplitter* splitter = nullptr;
    QWidget* aidsPanel = nullptr;
    QAction* PainelLateral1 = nullptr; // F9: shows or hides the side panel
    QAction* Localizar1 = nullptr;     // Ctrl+F
    QAction* LocalizarProximo1 = nullptr;
    QAction* LocalizarAnterior1 = nullptr;
    QAction* AumentarZoom1 = nullptr;  // Ctrl++
    QAction* ReduzirZoom1 = nullptr;   // Ctrl+-
    QAction* LarguraPagina1 = nullptr; // Ctrl+0

    // Finds the next occurrence of `text` (case-insensitive) after the current one, marks it
    // and shows it. False when there is none.
    bool findText(const QString& text);
    PreviewSearch& search() { return *search_; }

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildToolBar(QWidget* bar);
    void buildMenu();
    void buildAids();
    void FormShow();
    void NumEdit1Enter();
    void NumEdit1Exit();
    void NumEdit1KeyDown(QKeyEvent* e);
    void AdrockComboBox1Change(int index);
    void B_ImprimeClick();
    void B_SalvarPdfClick();
    void B_ExportarDadosClick();
    void updateFileActions();
    void generate();
    void onPagesReady(int count);
    void onGenerated(reportengine::Document::State state);
    void fillOutline();
    void updatePageStatus();
    void buildSidePanel(QWidget* viewer);
    void buildViewerActions();
    void setSidePanelVisible(bool visible);
    void showAids();
    void followPage(int page);
    void stepZoom(int steps);
    QString fileName(const QString& suffix) const;
    // False, the user told why, when path may not be written (see inputFiles).
    bool outputAccepted(const QString& path);

    reportengine::Report* report_ = nullptr;
    reportengine::Document doc_;
    reportengine::Generator generator_;
    ThumbnailModel* thumbnailModel_ = nullptr;
    bool printPending_ = false;
    PreviewSearch* search_ = nullptr;
    int panelWidth_ = 220; // the side panel's width, kept while it is hidden
};

} // namespace forms
