// rastro-report --archive: every report of a period, line and day, in one session, each to a
// PDF/A-3b with its rows attached, skipping those already complete, with a manifest kept whole
// after each file.
#include "reports/kit/headlessrun.h"
#include "reports/kit/manifest.h"
#include "reports/kit/progressbar.h"
#include "reports/kit/reportform.h"

#include "lookup/sharedsearchdialogs.h"
#include "platform/terminal.h"
#include "reportengine/pdfstamp.h"
#include "reportengine/stampedpdftarget.h"
#include "session/dbconnection.h"
#include "session/sessionscope.h"
#include "session/settingstext.h"

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <optional>

namespace reportrun
{

namespace
{

// Indexed by the situacao option, so the order must stay that of its numbers: 0, 1, 2.
const QStringList kSituacoes{QStringLiteral("Conforme"), QStringLiteral("Não Conforme"),
                             QStringLiteral("Todas")};

// One PDF of the archive: one report for one line on one day.
struct Item {
    QString report;
    QString line;
    QDate day;
};

// The lines the report's form lists for the user, in its order: (id, description).
QList<QPair<QString, QString>> listedLines(const QString& report, session::DbConnection& c,
                                           const Hooks& hooks)
{
    // These forms live only for this call, so the ids and texts are copied out before they go. The
    // form has to be shown and its events processed first, as opening it is what fills the line
    // list.
    ReportForms forms(c, hooks);
    kit::ReportForm& form = forms.form(report);
    form.show();
    QApplication::processEvents();
    // A failed opening would otherwise look like a report with no lines.
    if (form.openFailure()) {
        std::rethrow_exception(form.openFailure());
    }
    QList<QPair<QString, QString>> lines;
    const QComboBox* combo = form.DBLookupComboBoxLinha;
    for (int i = 0; i < combo->count(); ++i) {
        lines.append({combo->itemData(i).toString(), combo->itemText(i)});
    }
    return lines;
}

QString shownDate(const QDate& day)
{
    return day.toString(QStringLiteral("dd/MM/yyyy"));
}

// Where an item's PDF goes, relative to the archive folder.
QString relativePath(const Item& item)
{
    return QStringLiteral("%1/%2 - Linha %3 - %4.pdf")
        .arg(item.day.toString(QStringLiteral("yyyy/MM")), item.report, item.line,
             item.day.toString(Qt::ISODate));
}

// Works through the items one by one and keeps the manifest and the counts for the summary. Member
// order matters: folder_ is set before manifest_ takes its path from it, and bar_ exists before
// messages_, whose callback clears it. The options, hooks and connection are held by reference and
// must outlive this object.
class Archive
{
public:
    Archive(const Options& o, const Hooks& hooks, session::DbConnection& connection)
        : o_(o), hooks_(hooks), connection_(connection), folder_(QDir(o.archive).absolutePath()),
          manifest_(QDir(folder_).filePath(QStringLiteral("manifesto.csv"))),
          bar_(stderr, platform::isTerminal(stderr)), messages_([this] { bar_.clear(); }),
          forms_(connection, hooks)
    {
    }

    // False with the reason when the manifest there is none of ours.
    bool loadManifest(QString* error) { return manifest_.load(error); }
    int run(const QList<Item>& items);

private:
    // Complete means the file can be skipped, Foreign that something else holds the name and must
    // not be overwritten.
    enum class Found { Nothing, Complete, Foreign };
    // Fills entry only when it returns Complete.
    Found existing(const Item& item, const QString& path, ManifestEntry& entry) const;
    int make(const Item& item, const QString& path, ManifestEntry& entry);
    ManifestEntry entryFor(const Item& item) const;
    bool saveManifest();
    void summary(int total, bool stopped) const;

    const Options& o_;
    const Hooks& hooks_;
    session::DbConnection& connection_;
    QString folder_;
    Manifest manifest_;
    ProgressBar bar_;
    QuietMessages messages_;
    // Kept for the whole run, so each report's form is made once and reused for its later items.
    ReportForms forms_;
    QElapsedTimer clock_;
    int written_ = 0, skipped_ = 0, noData_ = 0, foreign_ = 0;
};

ManifestEntry Archive::entryFor(const Item& item) const
{
    // Holds just what identifies the item; existing or make adds the pages, halves and hashes. An
    // R10 situation outside the list gives an empty text.
    ManifestEntry entry;
    entry.report = item.report;
    entry.line = item.line;
    entry.day = item.day;
    if (item.report == QLatin1String("R10")) {
        entry.situacao = kSituacoes.value(o_.situacao);
    }
    return entry;
}

// A file already at path is this item's when its stamp names the same report, line, day and
// situation, for every destination, lot and chamber: complete, since files only ever appear
// there whole.
Archive::Found Archive::existing(const Item& item, const QString& path, ManifestEntry& entry) const
{
    const QFileInfo info(path);
    // A link whose target is gone does not exist for QFileInfo but still occupies the name. It
    // falls through to Foreign, so nothing is written through it.
    if (!info.exists() && !info.isSymLink()) {
        return Found::Nothing;
    }
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        return Found::Foreign;
    }
    const QByteArray bytes = file.readAll();
    const reportengine::StampReading reading = reportengine::readPdfStamp(bytes);
    if (!reading.stamp) {
        return Found::Foreign;
    }
    const reportengine::PdfStamp& s = *reading.stamp;
    const bool r10 = item.report == QLatin1String("R10");
    // The stamp decides, not the file name. One made with a destination, lot or chamber filter
    // covers only part of the day and is refused. The situation is compared for R10 alone.
    const bool same =
        s.value(QStringLiteral("report")) == item.report &&
        s.value(QStringLiteral("line")) == item.line &&
        s.value(QStringLiteral("date")) == item.day.toString(Qt::ISODate) &&
        (!r10 || s.value(QStringLiteral("situacao")) == QString::number(o_.situacao)) &&
        s.value(QStringLiteral("destinos")).isEmpty() &&
        s.value(QStringLiteral("lotes")).isEmpty() && s.value(QStringLiteral("camaras")).isEmpty();
    if (!same) {
        return Found::Foreign;
    }
    // The manifest line is rebuilt from the file itself, as make would fill it, so a lost manifest
    // can be made again without running the reports. The hash is taken over the whole file.
    entry.written = true;
    entry.pages = reading.pages;
    entry.halves = s.value(QStringLiteral("halves")).toInt();
    entry.sha256 =
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    entry.digest = s.value(QStringLiteral("digest"));
    return Found::Complete;
}

// Runs the item's report into path; the exit code of the run.
int Archive::make(const Item& item, const QString& path, ManifestEntry& entry)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        say(QStringLiteral("Não foi possível criar a pasta %1")
                .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
        return OutputFailed;
    }
    // Only the item's own options are set: destinations, lots and chambers stay empty, which is
    // what existing later demands of the stamp.
    Options o;
    o.report = item.report;
    o.line = item.line;
    o.date = shownDate(item.day);
    o.situacao = o_.situacao;
    // Borrowed: ownership leaves with the returned unique_ptr, while printed still reads the page
    // count and hash through this pointer.
    reportengine::StampedPdfTarget* target = nullptr;
    reportengine::PdfStamp stamp;
    Destination destination;
    destination.target = [&](kit::ReportForm& form) {
        auto made = std::make_unique<reportengine::StampedPdfTarget>(
            path, reportengine::PdfConformance::A3b, [&form, &stamp] {
                // A copy is kept because the manifest needs the half carcasses and digest of the
                // very stamp that went into the PDF.
                stamp = form.pdfStamp(true);
                return stamp;
            });
        made->setTitle(form.archiveTitle ? form.archiveTitle() : form.windowTitle());
        target = made.get();
        return made;
    };
    // Runs only after a successful print, so an item without data keeps the entry as entryFor made
    // it.
    destination.printed = [&](kit::ReportForm&) {
        entry.written = true;
        entry.pages = target->pages();
        entry.sha256 = QString::fromLatin1(target->sha256());
        entry.halves = stamp.value(QStringLiteral("halves")).toInt();
        entry.digest = stamp.value(QStringLiteral("digest"));
        return int(Written);
    };
    return forms_.run(o, destination);
}

bool Archive::saveManifest()
{
    QString error;
    if (manifest_.save(&error)) {
        return true;
    }
    // The bar shares standard error with the message, and say does not clear it as QuietMessages
    // does.
    bar_.clear();
    say(error);
    return false;
}

void Archive::summary(int total, bool stopped) const
{
    // total counts the planned items, so after an early stop the other figures may add up to less.
    // The text goes to standard output, apart from the bar and the messages.
    QString text = stopped ? QStringLiteral("Interrompido: ") : QString();
    text += QStringLiteral("%1 relatórios de %2 a %3 em %4: %5 gravados, %6 já completos "
                           "(pulados), %7 sem dados")
                .arg(total)
                .arg(shownDate(o_.from), shownDate(o_.to), ProgressBar::duration(clock_.elapsed()))
                .arg(written_)
                .arg(skipped_)
                .arg(noData_);
    if (foreign_ > 0) {
        text += QStringLiteral(", %1 não gravados porque outro arquivo tem o nome").arg(foreign_);
    }
    text +=
        QStringLiteral(". Manifesto: %1")
            .arg(QDir::toNativeSeparators(QDir(folder_).filePath(QStringLiteral("manifesto.csv"))));
    std::printf("%s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

int Archive::run(const QList<Item>& items)
{
    clock_.start();
    qint64 runMs = 0;
    int runs = 0;
    for (int i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        const QString relative = relativePath(item);
        const QString path = QDir(folder_).filePath(relative);
        // Average time of the reports really run, times the items left including this one: 3 runs
        // in 6000 ms with 5 items left give 10000 ms. Skipped files stay out of the average, and
        // -1 stands until a first run has been timed.
        const qint64 left = runs > 0 ? runMs / runs * (items.size() - i) : -1;
        bar_.show(
            i, int(items.size()),
            QStringLiteral("%1 - Linha %2 - %3").arg(item.report, item.line, shownDate(item.day)),
            left);
        ManifestEntry entry = entryFor(item);
        const Found found = existing(item, path, entry);
        // The entry is put in memory only; it reaches the disk with the next save, at the latest
        // after the loop.
        if (found == Found::Complete) {
            entry.file = relative;
            manifest_.put(entry);
            ++skipped_;
            continue;
        }
        // The archive goes on without a manifest entry for this item, but the count turns the
        // final exit code into Failed.
        if (found == Found::Foreign) {
            bar_.clear();
            say(QStringLiteral("%1 já existe e não é o arquivo de %2 da linha %3 em %4; deixado "
                               "como está")
                    .arg(QDir::toNativeSeparators(path), item.report, item.line,
                         shownDate(item.day)));
            ++foreign_;
            continue;
        }
        QElapsedTimer one;
        one.start();
        const int result = make(item, path, entry);
        runMs += one.elapsed();
        ++runs;
        // A day without slaughter data is a normal result: it is entered in the manifest without a
        // file name and the run goes on.
        if (result == NoData) {
            manifest_.put(entry);
            ++noData_;
            continue;
        }
        // Anything else ends the run. The manifest is saved first so that skipped and empty items
        // since the last save are kept; the failure's own code is returned even if that save
        // fails.
        if (result != Written) {
            bar_.clear();
            saveManifest();
            summary(int(items.size()), true);
            return result;
        }
        entry.file = relative;
        manifest_.put(entry);
        ++written_;
        // Saved after each file, so an interruption later on does not lose the entries of PDFs
        // already written.
        if (!saveManifest()) {
            return OutputFailed;
        }
        // The hook gets the number of files written so far and stops the run by returning false;
        // the manifest is already on disk by then.
        if (hooks_.afterFile && !hooks_.afterFile(written_)) {
            bar_.clear();
            summary(int(items.size()), true);
            return Failed;
        }
    }
    bar_.clear();
    if (!saveManifest()) {
        return OutputFailed;
    }
    summary(int(items.size()), false);
    return foreign_ > 0 ? Failed : Written;
}

} // namespace

int runArchive(const Options& o, const Hooks& hooks)
{
    // Read before the folder is made, so unreadable settings leave no empty archive folder behind.
    const session::SettingsText settings = readSettings(o.settings);
    const QFileInfo folder(o.archive);
    if (folder.exists() && !folder.isDir()) {
        throw BadInputError{QStringLiteral("--archive %1 não é uma pasta").arg(o.archive)};
    }
    if (!QDir().mkpath(o.archive) || !QFileInfo(o.archive).isWritable()) {
        throw BadInputError{
            QStringLiteral("Não foi possível criar ou gravar na pasta %1").arg(o.archive)};
    }
    // Declared before the archive, which uses its connection, and so destroyed after it.
    session::SessionScope scope(lookup::sharedSearchDialogs());
    scope.connect(settings);
    Archive archive(o, hooks, scope.connection());
    QString error;
    // Checked before a report is run, so a manifest that cannot be loaded stops the work while
    // nothing has been written.
    if (!archive.loadManifest(&error)) {
        throw BadInputError{error};
    }
    // Each report over the lines its own form lists; a line asked for must be one of them.
    QList<Item> items;
    QMap<QString, QStringList> linesOf;
    for (const QString& report : o.reports) {
        QStringList ids;
        for (const auto& [id, description] : listedLines(report, scope.connection(), hooks)) {
            if (o.lines.isEmpty() || o.lines.contains(id)) {
                ids << id;
            }
        }
        // A requested line must be listed by each requested report; one that only R08 lists is
        // refused when R10 is asked for too.
        for (const QString& line : o.lines) {
            if (!ids.contains(line)) {
                throw BadInputError{QStringLiteral("unknown production line '%1'").arg(line)};
            }
        }
        linesOf[report] = ids;
    }
    // The union of the reports' lines in order of first appearance: 1, 2 from one report and 2, 3
    // from the next give 1, 2, 3.
    QStringList allLines;
    for (const QString& report : o.reports) {
        for (const QString& line : linesOf[report]) {
            if (!allLines.contains(line)) {
                allLines << line;
            }
        }
    }
    // Day is the outer order, then line, then report, so an interrupted run leaves the earlier
    // days finished. Both end dates are included; from after to gives no items and an empty run.
    for (QDate day = o.from; day <= o.to; day = day.addDays(1)) {
        for (const QString& line : allLines) {
            for (const QString& report : o.reports) {
                if (linesOf[report].contains(line)) {
                    items.append({report, line, day});
                }
            }
        }
    }
    return archive.run(items);
}

} // namespace reportrun
