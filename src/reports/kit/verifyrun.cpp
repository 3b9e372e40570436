// rastro-report --verify: the report a PDF was made from, run again with the parameters its
// metadata carries, and its rows compared with those the PDF was written with.
#include "reports/kit/headlessrun.h"
#include "reports/kit/reportform.h"
#include "reports/kit/rowchanges.h"

#include "lookup/sharedsearchdialogs.h"
#include "reportengine/csvreader.h"
#include "reportengine/datadigest.h"
#include "reportengine/pdfstamp.h"
#include "reportengine/printtarget.h"
#include "session/dbconnection.h"
#include "session/error.h"
#include "session/globallibrary.h"
#include "session/sessionscope.h"
#include "session/settingstext.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace reportrun
{

namespace
{

// The pages are made, so that every statement the report runs runs again, and dropped.
class NoOutput : public reportengine::PrintTarget
{
public:
    // Returns true without touching the error text, so the run sees a print that succeeded
    // although nothing was written.
    bool output(const reportengine::Document&, QString*) override { return true; }
};

void print(const QString& text)
{
    // The converted bytes are a temporary that lives until the end of this statement, long enough
    // for printf to read them. The text goes in as an argument, not as the format, so a % in a
    // file name prints as it is.
    std::printf("%s\n", text.toLocal8Bit().constData());
}

QString fileShown(const QString& path)
{
    // For messages only: on Windows C:/rastro/a.pdf shows as C:\rastro\a.pdf, while the file is
    // still opened by the path as given.
    return QDir::toNativeSeparators(path);
}

// The stamp of the PDF at path; BadInputError when there is none to check against.
reportengine::PdfStamp stampOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw BadInputError{
            QStringLiteral("Não foi possível ler %1: %2").arg(fileShown(path), file.errorString())};
    }
    const reportengine::StampReading reading = reportengine::readPdfStamp(file.readAll());
    if (reading.stamp) {
        return *reading.stamp;
    }
    // Reached only without a stamp. Damaged breaks out to the throw below the switch, so each way
    // through this function either returns a stamp or throws.
    switch (reading.error) {
    case reportengine::StampReadError::NoStamp:
        throw BadInputError{QStringLiteral("%1 não traz os metadados do rastro (o relatório, "
                                           "seus parâmetros e o digest dos dados): não há o "
                                           "que conferir")
                                .arg(fileShown(path))};
    case reportengine::StampReadError::Inconsistent:
        throw BadInputError{QStringLiteral("Os metadados de %1 não conferem entre si (%2): o "
                                           "arquivo foi alterado depois de gravado")
                                .arg(fileShown(path), reading.detail)};
    case reportengine::StampReadError::Damaged:
        break;
    }
    throw BadInputError{QStringLiteral("%1 não é um PDF legível ou está danificado: %2")
                            .arg(fileShown(path), reading.detail)};
}

// The options of the run the stamp describes, of one of the reports this run can make.
Options optionsOf(const reportengine::PdfStamp& stamp, const QString& path, const Reports& reports)
{
    // Builds the error but does not throw it; the throw stays at each check, where a reader sees
    // that the function ends there.
    const auto missing = [&](const char* name) {
        return BadInputError{QStringLiteral("Os metadados de %1 não dizem %2: não há o que "
                                            "conferir")
                                 .arg(fileShown(path), QString::fromLatin1(name))};
    };
    Options o;
    o.report = stamp.value(QStringLiteral("report"));
    // The name must be a key of the reports this run was given, so a stamp of some other report
    // stops here, before a database is involved.
    if (!reports.count(o.report)) {
        throw missing("o relatório");
    }
    o.line = stamp.value(QStringLiteral("line"));
    // The stamp holds the day in ISO form and the options take it as day/month/year: 2024-03-05
    // becomes 05/03/2024. Text that is no date gives an invalid QDate and is refused with the same
    // error as an empty line.
    const QDate day = QDate::fromString(stamp.value(QStringLiteral("date")), Qt::ISODate);
    if (o.line.isEmpty() || !day.isValid()) {
        throw missing("a linha e o dia");
    }
    o.date = day.toString(QStringLiteral("dd/MM/yyyy"));
    o.destinos = stamp.value(QStringLiteral("destinos"));
    o.lotes = stamp.value(QStringLiteral("lotes"));
    o.camaras = stamp.value(QStringLiteral("camaras"));
    // The two flags treat an empty value differently: Conforme Para stays on unless the stamp says
    // "off", and the signatures stay off unless it says "on". These are also the states the R08
    // form starts its check boxes in.
    o.conformePara = stamp.value(QStringLiteral("conformePara")) != QLatin1String("off");
    o.assinaturas = stamp.value(QStringLiteral("assinaturas")) == QLatin1String("on");
    // Starts true because an empty situacao takes 2 without calling toInt. "1" gives 1; "x" clears
    // ok, and "3" converts but falls outside 0 to 2, so both are refused.
    bool ok = true;
    const QString situacao = stamp.value(QStringLiteral("situacao"));
    o.situacao = situacao.isEmpty() ? 2 : situacao.toInt(&ok);
    if (!ok || o.situacao < 0 || o.situacao > 2) {
        throw missing("a situação");
    }
    // A digest computed in another form could differ over identical rows, and the comparison in
    // report() would then announce changes that never happened. Both the form number and a digest
    // must therefore be there before the run starts.
    if (stamp.value(QStringLiteral("digestForm")) != QString::number(reportengine::kDigestForm) ||
        stamp.value(QStringLiteral("digest")).isEmpty()) {
        throw BadInputError{QStringLiteral("O digest de %1 é de uma forma que esta versão do "
                                           "rastro não conhece")
                                .arg(fileShown(path))};
    }
    return o;
}

QString writtenShown(const reportengine::PdfStamp& stamp)
{
    // The time is only shown in messages, so an unreadable one becomes a fallback text instead of
    // stopping the check.
    const QDateTime written =
        QDateTime::fromString(stamp.value(QStringLiteral("written")), Qt::ISODate);
    return written.isValid() ? written.toString(QStringLiteral("dd/MM/yyyy HH:mm"))
                             : QStringLiteral("data desconhecida");
}

// Works from the cheapest answer to the most detailed: equal digests end it with Written.
// Otherwise the result is DataChanged, whether or not the attached rows allow the changes to be
// listed.
int report(const reportengine::PdfStamp& stamp, const QList<reportengine::DataTable>& now)
{
    const QString when = writtenShown(stamp);
    if (reportengine::dataDigest(now) == stamp.value(QStringLiteral("digest")).toLatin1()) {
        print(QStringLiteral("Dados conferem com o relatório de %1").arg(when));
        return Written;
    }
    if (stamp.attachment.isEmpty()) {
        print(QStringLiteral("Os dados mudaram desde o relatório de %1. O PDF não traz as linhas "
                             "do relatório anexadas: não se pode dizer o que mudou.")
                  .arg(when));
        return DataChanged;
    }
    const auto before = reportengine::readCsvTables(stamp.attachment);
    // The new rows are written as CSV and read back so that both sides have been through the same
    // text form. Comparing typed values with the attachment's text could show differences that are
    // only formatting.
    const auto after = reportengine::readCsvTables(reportengine::csvBytes(now));
    if (!before || !after) {
        print(QStringLiteral("Os dados mudaram desde o relatório de %1. As linhas anexadas ao PDF "
                             "não puderam ser lidas: não se pode dizer o que mudou.")
                  .arg(when));
        return DataChanged;
    }
    const RowChanges changes = rowChanges(*before, *after);
    print(QStringLiteral("Os dados mudaram desde o relatório de %1:").arg(when));
    for (const QString& line : changes.halves) {
        print(QStringLiteral("  ") + line);
    }
    if (!changes.otherTables.isEmpty()) {
        print(QStringLiteral("  também mudaram: ") +
              changes.otherTables.join(QStringLiteral(", ")));
    }
    // The digests differed, yet the comparison of the CSV rows found nothing. The line says so,
    // because the heading printed above would otherwise be followed by an empty list.
    if (changes.empty()) {
        print(QStringLiteral("  (as diferenças não aparecem nas linhas anexadas)"));
    }
    return DataChanged;
}

} // namespace

// Reads the stamp, rebuilds the options, checks the database and only then connects and runs the
// report. BadInputError leaves from the early steps, before a session exists.
int runVerify(const Options& verify, const Hooks& hooks)
{
    const reportengine::PdfStamp stamp = stampOf(verify.verify);
    Options o = optionsOf(stamp, verify.verify, hooks.reports);
    const session::SettingsText settings = readSettings(verify.settings);
    // The rows of another database would differ in everything: refused, not reported as
    // changes.
    const QString written = stamp.value(QStringLiteral("database"));
    // The identity is taken from the settings alone, so a mismatch is found before scope.connect
    // opens the connection.
    const QString here = session::databaseIdentity(settings.value(session::kServerName));
    if (written != here) {
        throw BadInputError{QStringLiteral("%1 foi gravado a partir de outro banco de dados (%2); "
                                           "estas configurações levam a %3")
                                .arg(fileShown(verify.verify), written, here)};
    }
    session::SessionScope scope(lookup::sharedSearchDialogs());
    scope.connect(settings);
    bool company = false;
    // An empty or non-numeric company leaves the flag false, and SetEmpresa is then not called.
    // Otherwise it has to be called before runForm, so that the report runs under the company it
    // was written for.
    const double code = stamp.value(QStringLiteral("company")).toDouble(&company);
    if (company) {
        scope.module().SetEmpresa(code);
    }
    // A named object, so it lives until the function returns and spans the whole run; an unnamed
    // temporary would be gone at the end of this line.
    const QuietMessages messages;
    QList<reportengine::DataTable> now;
    Destination destination;
    destination.target = [](kit::ReportForm&) { return std::make_unique<NoOutput>(); };
    // Takes the rows while the form is still at hand and stores them in the local now, which
    // outlives the runForm call. A form that has no dataTables function leaves the list empty.
    destination.printed = [&now](kit::ReportForm& form) {
        now = form.dataTables ? form.dataTables() : QList<reportengine::DataTable>();
        return int(Written);
    };
    // Written and NoData both go on to the comparison; any other result is returned unchanged,
    // since its rows would not stand for a complete run. After NoData the list is still empty
    // unless the printed step filled it.
    const int result = runForm(o, scope.connection(), hooks, destination);
    // Nothing to report now: every half the report listed is gone.
    if (result != Written && result != NoData) {
        return result;
    }
    return report(stamp, now);
}

} // namespace reportrun
