// How soon the preview shows its first page for R08 and R10 on a busy day (5,000 animals),
// and how soon Esc closes it while the rest is still being laid out. Run it under a real X
// server (DISPLAY set) for figures a user sees; without one it runs offscreen.
#include "benchday.h"

#include "forms/numedit.h"
#include "forms/previewwindow.h"
#include "forms/reportviewer.h"
#include "reportengine/document.h"
#include "reports/r08/r08data.h"
#include "reports/r08/r08report.h"
#include "reports/r10/r10data.h"
#include "reports/r10/r10report.h"
#include "session/globallibrary.h"
#include "session/serverroutines.h"
#include "session/sessionscope.h"
#include "session/settingstext.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTest>

#include <cstdio>
#include <functional>

namespace
{

struct Figures {
    double firstPaintMs = -1;
    double closeMs = -1;
    int pagesWhenPainted = 0;
};

// Opens the preview on report (its main data set opened by openMain, timed as the user's
// wait), notes the first paint of a page, then presses Esc and notes when the window closed.
Figures preview(reportengine::Report& report, const std::function<void()>& openMain)
{
    Figures f;
    QElapsedTimer clock;
    clock.start();
    openMain();
    forms::TCF_Preview7 w;
    struct PaintWatch : QObject {
        std::function<void()> painted;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Paint && painted) {
                painted();
            }
            return QObject::eventFilter(o, e);
        }
    } watch;
    double escAt = -1;
    watch.painted = [&] {
        if (f.firstPaintMs < 0 && w.document().finalPages() > 0) {
            f.firstPaintMs = double(clock.nsecsElapsed()) / 1e6;
            f.pagesWhenPainted = w.document().finalPages();
            escAt = f.firstPaintMs;
            QCoreApplication::postEvent(
                w.NumEdit1, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
            QCoreApplication::postEvent(
                w.NumEdit1, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
        }
    };
    w.ppViewer1->viewport()->installEventFilter(&watch);
    QObject::connect(&w, &QDialog::finished, [&] {
        if (escAt >= 0) {
            f.closeMs = double(clock.nsecsElapsed()) / 1e6 - escAt;
        }
    });
    w.setReport(&report);
    w.show();
    w.activateWindow();
    QElapsedTimer limit;
    limit.start();
    while ((w.isVisible() || w.isGenerating()) && limit.elapsed() < 60000) {
        QTest::qWait(1);
    }
    w.ppViewer1->viewport()->removeEventFilter(&watch);
    return f;
}

void print(const char* name, const Figures& f)
{
    std::printf("%s: first page painted after %.0f ms (goal 300 ms; %d pages final then); "
                "Esc closed the window %.0f ms later (goal 100 ms)\n",
                name, f.firstPaintMs, f.pagesWhenPainted, f.closeMs);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    std::printf("platform: %s\n", qPrintable(QGuiApplication::platformName()));
    const bench::BusyDay day;
    session::SessionScope scope;
    session::TGlobal_Library& library = scope.module();
    library.Connect(session::SettingsText::parse(day.settings()));
    const auto logo = [&] { return session::LogotipoEmpresa(*library.DBXConnection()); };
    for (int run = 0; run < 3; ++run) {
        {
            r08::R08Data data(library.DBXConnection());
            auto state = day.stateOfTheDay<r08::R08FormState>();
            r08::R08Report report(data, state, logo);
            print("R08", preview(report.ppRel, [&] { data.openRelatorio(state.filtros); }));
        }
        {
            r10::R10Data data(library.DBXConnection());
            auto state = day.stateOfTheDay<r10::R10FormState>();
            state.listaCamaraFiltro = state.listaLoteFiltro = state.listaProcedenciaFiltro =
                QStringLiteral("<Todas>");
            r10::R10Report report(data, state, logo);
            print("R10", preview(report.ppRelatorio, [&] { data.openRelatorio(state.filtros); }));
        }
    }
    return 0;
}
