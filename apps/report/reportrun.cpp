#include "reportrun.h"

#include "erpdb/embeddeddb.h"
#include "forms/dateedit.h"
#include "forms/messageservice.h"
#include "forms/selectionlist.h"
#include "lookup/pesquisaglobal7report.h"
#include "reportengine/pdftarget.h"
#include "reports/r08/rmapeamentocamararesfriamentov6.h"
#include "session/dbconnection.h"
#include "session/error.h"
#include "session/globallibrary.h"
#include "session/settingstext.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QToolButton>

#include <cstdio>
#include <memory>

namespace reportrun
{

namespace
{

const char* const kUsage =
    "usage: rastro-report --settings FILE --report R08 --line ID --date DD/MM/YYYY\n"
    "                     [--destinos A,B] [--lotes 1,2] [--camaras 3,4]\n"
    "                     [--conforme-para on|off] [--assinaturas on|off] --pdf OUT.pdf\n";

void say(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

struct BadInputError {
    QString text;
};

// The form's messages on standard error instead of message boxes.
class StderrMessages : public forms::MessageService
{
public:
    StderrMessages() { setInstance(this); }
    ~StderrMessages() override { setInstance(nullptr); }
    void information(QWidget*, const QString& text) override { show(text); }
    void warning(QWidget*, const QString& text) override { show(text); }
    void error(QWidget*, const QString& text) override { show(text); }
    void beep() override {}
    QStringList shown;

private:
    void show(const QString& text)
    {
        shown << text;
        say(text);
    }
};

struct Options {
    QString settings, report, line, date, destinos, lotes, camaras, pdf;
    bool conformePara = true;
    bool assinaturas = false;
};

bool onOff(const QString& option, const QString& value)
{
    if (value == QLatin1String("on")) {
        return true;
    }
    if (value == QLatin1String("off")) {
        return false;
    }
    throw BadInputError{QStringLiteral("%1 takes on or off, not '%2'").arg(option, value)};
}

Options parse(const QStringList& args)
{
    Options o;
    for (int i = 0; i < args.size(); ++i) {
        const QString& name = args[i];
        if (i + 1 >= args.size()) {
            throw BadInputError{QStringLiteral("%1 needs a value").arg(name)};
        }
        const QString value = args[++i];
        if (name == QLatin1String("--settings")) {
            o.settings = value;
        } else if (name == QLatin1String("--report")) {
            o.report = value;
        } else if (name == QLatin1String("--line")) {
            o.line = value;
        } else if (name == QLatin1String("--date")) {
            o.date = value;
        } else if (name == QLatin1String("--destinos")) {
            o.destinos = value;
        } else if (name == QLatin1String("--lotes")) {
            o.lotes = value;
        } else if (name == QLatin1String("--camaras")) {
            o.camaras = value;
        } else if (name == QLatin1String("--conforme-para")) {
            o.conformePara = onOff(name, value);
        } else if (name == QLatin1String("--assinaturas")) {
            o.assinaturas = onOff(name, value);
        } else if (name == QLatin1String("--pdf")) {
            o.pdf = value;
        } else {
            throw BadInputError{QStringLiteral("unknown option %1").arg(name)};
        }
    }
    for (const auto& [value, option] :
         {std::pair{o.settings, "--settings"}, std::pair{o.report, "--report"},
          std::pair{o.line, "--line"}, std::pair{o.date, "--date"}, std::pair{o.pdf, "--pdf"}}) {
        if (value.isEmpty()) {
            throw BadInputError{QStringLiteral("%1 is required").arg(QLatin1String(option))};
        }
    }
    if (o.report != QLatin1String("R08")) {
        throw BadInputError{
            QStringLiteral("unknown report '%1' (this tool runs R08)").arg(o.report)};
    }
    if (!QDate::fromString(o.date, QStringLiteral("dd/MM/yyyy")).isValid()) {
        throw BadInputError{QStringLiteral("--date takes a date DD/MM/YYYY, not '%1'").arg(o.date)};
    }
    const QFileInfo out(o.pdf);
    const QFileInfo folder(out.absolutePath());
    if (!folder.isDir() || !folder.isWritable() || (out.exists() && !out.isWritable())) {
        throw BadInputError{QStringLiteral("cannot write %1").arg(o.pdf)};
    }
    return o;
}

QString lines(const QString& commaList)
{
    return commaList.split(u',').join(u'\n');
}

int runR08(const Options& o, StderrMessages& messages)
{
    r08::TF_RMapeamentoCamaraResfriamentoV6 form;
    form.show(); // shows the form as the launcher would: today's date, the line list
    QApplication::processEvents();
    const int index = form.DBLookupComboBoxLinha->findData(o.line.toDouble());
    bool numeric = false;
    o.line.toDouble(&numeric);
    if (!numeric || index < 0) {
        throw BadInputError{QStringLiteral("unknown production line '%1'").arg(o.line)};
    }
    form.DBLookupComboBoxLinha->setCurrentIndex(index);
    form.cxDateEditDataAbate->setText(o.date);
    form.edtDestinos()->setPlainText(lines(o.destinos));
    form.edtLote()->setPlainText(lines(o.lotes));
    form.edtCamara()->setPlainText(lines(o.camaras));
    for (forms::SelectionList* list : {form.destinos, form.lotes, form.camaras}) {
        list->exitHandler();
    }
    form.chkExibirConformePara->setChecked(o.conformePara);
    form.chkExibirAssinatura->setChecked(o.assinaturas);
    form.printTarget = [&o] { return std::make_unique<reportengine::PdfTarget>(o.pdf); };

    const int before = int(messages.shown.size());
    form.B_ImprimeClick(form.B_Imprime);
    if (messages.shown.size() > before &&
        messages.shown.back().startsWith(QLatin1String("Nenhum Mapeamento"))) {
        return NoData;
    }
    if (!QFileInfo::exists(o.pdf)) {
        return Failed;
    }
    std::printf("%s\n", QDir::toNativeSeparators(o.pdf).toLocal8Bit().constData());
    return Written;
}

} // namespace

int run(const QStringList& arguments)
{
    StderrMessages messages;
    Options options;
    try {
        options = parse(arguments);
    } catch (const BadInputError& e) {
        say(e.text);
        std::fputs(kUsage, stderr);
        return BadInput;
    }
    QFile file(options.settings);
    if (!file.open(QIODevice::ReadOnly)) {
        say(QStringLiteral("cannot read the settings file %1").arg(options.settings));
        return BadInput;
    }
    session::TGlobal_Library library;
    session::Global_Library = &library;
    lookup::TF_PesquisaGlobal7Report search;
    lookup::F_PesquisaGlobal7Report = &search;
    int code = Failed;
    try {
        library.Connect(session::SettingsText::parse(file.readAll()));
        code = runR08(options, messages);
    } catch (const BadInputError& e) {
        say(e.text);
        code = BadInput;
    } catch (const erpdb::DatabaseError& e) {
        say(QString::fromUtf8(e.what()));
        code = DatabaseError;
    } catch (const session::Error& e) {
        const QString text = QString::fromUtf8(e.what());
        say(text);
        code = text.endsWith(QLatin1String("is not a valid integer value")) ? BadInput : Failed;
    } catch (const std::exception& e) {
        say(QString::fromUtf8(e.what()));
        code = Failed;
    }
    lookup::F_PesquisaGlobal7Report = nullptr;
    library.DBXConnection()->close();
    session::Global_Library = nullptr;
    return code;
}

} // namespace reportrun
