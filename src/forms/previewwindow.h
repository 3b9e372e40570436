// TCF_Preview7: the modal window in which a report is shown before or instead of printing.
// A tool bar (close, print, page navigation with the page box, zoom list) around the report
// viewer, a status line and a context menu. The page box is the keyboard centre: its first
// focus in a showing generates the report.
#pragma once

#include "reportengine/datatable.h"
#include "reportengine/document.h"
#include "reportengine/generator.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QToolButton;
class QTreeWidget;

namespace reportengine
{
class Report;
}

namespace forms
{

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
    // Preview aids, each present when the report's settings ask for it.
    QListView* thumbnails = nullptr;
    QTreeWidget* outline = nullptr;
    QLineEdit* edtLocalizar = nullptr;

    // Finds the next drawing of `text` (case-insensitive) after the current find; shows its
    // page. False when there is none.
    bool findText(const QString& text);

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

    reportengine::Report* report_ = nullptr;
    reportengine::Document doc_;
    reportengine::Generator generator_;
    ThumbnailModel* thumbnailModel_ = nullptr;
    bool printPending_ = false;
    int findPage_ = 0;
    int findOp_ = -1;
};

} // namespace forms
