// R10 in the preview on a busy day, with real events: the window answers while a chamber's
// long list is laid out.
#include "reports/r10/r10report.h"

#include "demodb.h"
#include "forms/numedit.h"
#include "forms/previewwindow.h"
#include "reportengine/document.h"
#include "reportengine/subreport.h"
#include "session/globallibrary.h"
#include "session/serverroutines.h"
#include "session/sessionscope.h"
#include "session/settingstext.h"
#include "support/waitfor.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

// A day of 5,000 animals over 20 chambers, made once for this program.
const QString& busyDay()
{
    static QTemporaryDir dir;
    // The lambda runs on the first call only, and later calls return the stored path. The
    // directory is a static declared before the path, so it is destroyed after it and the
    // generated files last until the program ends.
    static const QString folder = [] {
        demodata::DemoOptions o;
        o.date = QDate(2026, 12, 15);
        o.animals = 5000;
        o.chambers = 20;
        o.rolePassword = QString::fromLatin1(testdemo::kRolePassword);
        const QString f = dir.filePath(QStringLiteral("erp"));
        demodata::generateDemoDatabase(f, o);
        return f;
    }();
    return folder;
}

TEST(R10Preview, escClosesTheWindowWhileTheFirstChambersLongListIsLaidOut)
{
    // Locals are destroyed in reverse order, so the window goes before the report it points to,
    // the report before its data, and the session last.
    session::SessionScope scope;
    session::TGlobal_Library& library = scope.module();
    library.Connect(session::SettingsText::parse(testdemo::settings(busyDay())));
    r10::R10Data data(library.DBXConnection());
    r10::R10FormState state;
    state.filtros.idLinhaProducao = 1;
    state.filtros.dataAbate = QDate(2026, 12, 15);
    state.listaCamaraFiltro = state.listaLoteFiltro = state.listaProcedenciaFiltro = "<Todas>";
    r10::R10Report report(data, state,
                          [&] { return session::LogotipoEmpresa(*library.DBXConnection()); });
    data.openRelatorio(state.filtros);
    // With a single opening, a close "during the first opening" would prove nothing about the
    // openings left unlaid.
    ASSERT_GT(data.cds_Relatorio.rowCount(), 1);

    forms::TCF_Preview7 w;
    // The list's rows: which opening, and how far into its list the layout is.
    auto* list = report.ppRelatorio.findAs<reportengine::SubReport>(QStringLiteral("ppSubReport3"));
    ASSERT_TRUE(list);
    reportengine::Band& row = list->report().band(reportengine::BandKind::Detail);
    int openings = 0;
    int listRows = 0;
    int lastRow = -1;
    bool escPosted = false;
    int openingAtClose = -1, rowAtClose = -1;
    // The report's own handler is kept and called first in the wrapper, so the row is still
    // prepared as in normal use and the test merely watches.
    const auto previous = row.beforePrint;
    row.beforePrint = [&] {
        previous();
        const int current = data.cds_RelatorioItem.currentRow();
        // A new opening shows as the cursor coming to row 0 from another value. Starting lastRow
        // at -1 makes the very first row count, and a second call for the same row 0 does not.
        if (current == 0 && lastRow != 0) {
            ++openings;
            listRows = data.cds_RelatorioItem.rowCount();
        }
        lastRow = current;
        if (!escPosted && openings == 1 && current == 100) {
            // As a user's key: queued, handled when the layout lets events run.
            escPosted = true;
            // postEvent takes ownership of the heap-allocated events and returns at once, so this
            // handler finishes before the key is handled.
            QCoreApplication::postEvent(
                w.NumEdit1, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
            QCoreApplication::postEvent(
                w.NumEdit1, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
        }
    };
    // The counters are copied at the moment the dialog finishes, so rows laid out after that would
    // not change them.
    QObject::connect(&w, &QDialog::finished, [&] {
        openingAtClose = openings;
        rowAtClose = lastRow;
    });
    w.setReport(&report.ppRelatorio);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(waitFor([&] { return w.Executed && !w.isGenerating() && !w.isVisible(); }, 60000));
    ASSERT_TRUE(escPosted);
    ASSERT_GT(listRows, 200) << "the first chamber's list is long";
    EXPECT_EQ(openingAtClose, 1) << "closed during the first opening";
    EXPECT_GE(rowAtClose, 100);
    // Rows count from 0, so a list of 250 rows ends at row 249 and the close must come at row 248
    // or earlier.
    EXPECT_LT(rowAtClose, listRows - 1) << "before its list was laid out";
    EXPECT_EQ(w.document().state(), reportengine::Document::State::Cancelled);
    EXPECT_EQ(w.document().pageCount(), 0);
}

} // namespace
