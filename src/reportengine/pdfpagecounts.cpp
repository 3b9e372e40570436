/*
 * Moves the content of the last pages of a finished PDF onto earlier pages by appending an
 * incremental update, so the bytes already in the file stay where they are. PdfObjects finds the
 * trailer and the cross-reference table when constructed, then hands out objects by number.
 * movePageCounts follows /Root to /Pages to the page list, edits the affected dictionaries as text
 * and gathers the results in Update. Update writes after all reading is done, since both sides
 * move the position of the same file. A mismatch throws BadPdf, which movePageCounts turns into
 * false and a message.
 */
#include "reportengine/pdfpagecounts.h"

#include <QFileDevice>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace reportengine
{

namespace
{

struct BadPdf : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The plain objects of a PDF by number, through its cross-reference table: QPdfWriter writes
// one classic table and no object streams.
class PdfObjects
{
public:
    explicit PdfObjects(QFileDevice& file) : file_(file)
    {
        const qint64 size = file_.size();
        // A file shorter than 1024 bytes is read whole; without the minimum the seek below would
        // go negative.
        const qint64 tailSize = std::min<qint64>(size, 1024);
        file_.seek(size - tailSize);
        const QByteArray tail = file_.read(tailSize);
        // The last occurrences count: after an earlier update the file holds several trailers, and
        // the newest one is in force.
        const qsizetype at = tail.lastIndexOf("startxref");
        const qsizetype trailerAt = tail.lastIndexOf("trailer");
        if (at < 0 || trailerAt < 0 || trailerAt > at) {
            throw BadPdf("no trailer");
        }
        trailer_ = tail.mid(trailerAt, at - trailerAt);
        bool ok = false;
        // 9 is the length of "startxref", and the offset stands on the next line:
        // "startxref\n5120\n%%EOF" gives 5120.
        xrefAt_ = tail.mid(at + 9).trimmed().split('\n').first().trimmed().toLongLong(&ok);
        if (!ok) {
            throw BadPdf("no cross-reference offset");
        }
        readTable();
    }

    qint64 xrefOffset() const { return xrefAt_; }
    // One more than the highest number in the table, so also the first number free for a new
    // object.
    int size() const { return int(offsets_.size()); }
    const QByteArray& trailer() const { return trailer_; }

    // The text of object n from "n 0 obj" to "endobj"; plain objects only (no stream).
    QByteArray object(int n)
    {
        // Offset 0 marks a number that is free or that no section listed.
        if (n <= 0 || n >= size() || offsets_[size_t(n)] <= 0) {
            throw BadPdf("missing object");
        }
        file_.seek(offsets_[size_t(n)]);
        const QByteArray head = QByteArray::number(n) + " 0 obj";
        QByteArray text;
        // The search runs over all the text gathered so far, so an "endobj" cut in two by a
        // 1024-byte read is still found. The size limit stops a wrong offset from pulling in a
        // large file.
        while (!text.contains("endobj")) {
            const QByteArray more = file_.read(1024);
            if (more.isEmpty() || text.size() > (1 << 20)) {
                throw BadPdf("unterminated object");
            }
            text += more;
        }
        text.truncate(text.indexOf("endobj"));
        // The head must match exactly, which catches a table offset that points to another object
        // or into the middle of one.
        if (!text.startsWith(head) || text.contains("stream")) {
            throw BadPdf("unexpected object");
        }
        return text;
    }

private:
    void readTable()
    {
        file_.seek(xrefAt_);
        if (file_.readLine().trimmed() != "xref") {
            throw BadPdf("no cross-reference table");
        }
        // Each turn reads one section: a head such as "0 12", then its 12 entries. The "trailer"
        // line is a single word and ends the loop.
        for (;;) {
            const QList<QByteArray> head = file_.readLine().trimmed().split(' ');
            if (head.size() != 2) {
                return; // "trailer"
            }
            const int first = head[0].toInt();
            const int count = head[1].toInt();
            if (first < 0 || count < 0 || first + count > 10000000) {
                throw BadPdf("bad cross-reference section");
            }
            // Sections may leave gaps or come in any order: the list only grows, and numbers not
            // listed stay 0.
            offsets_.resize(std::max(offsets_.size(), size_t(first) + size_t(count)), 0);
            // Entries have a fixed width of 20 bytes, as in "0000001234 00000 n \n", so a section
            // is read in one go and entry i starts at i * 20.
            const QByteArray entries = file_.read(qint64(count) * 20);
            if (entries.size() != qsizetype(count) * 20) {
                throw BadPdf("short cross-reference table");
            }
            for (int i = 0; i < count; ++i) {
                const QByteArray entry = entries.mid(qsizetype(i) * 20, 20);
                // Position 17 follows ten offset digits, a space, five generation digits and a
                // space. Free entries have 'f' there and keep offset 0.
                if (entry.at(17) == 'n') {
                    offsets_[size_t(first) + size_t(i)] = entry.left(10).toLongLong();
                }
            }
        }
    }

    // Not owned: the device must outlive this object, and each call to object() moves its
    // position.
    QFileDevice& file_;
    QByteArray trailer_;
    qint64 xrefAt_ = 0;
    // File offsets indexed by object number.
    std::vector<qint64> offsets_;
};

// The object number that key refers to ("/Contents 9 0 R" -> 9).
int reference(const QByteArray& text, const char* key)
{
    // The space keeps a key from matching a longer name that starts with it, and requires the
    // value to follow on the same line.
    const QByteArray name = QByteArray(key) + ' ';
    const qsizetype at = text.indexOf(name);
    if (at < 0) {
        throw BadPdf("missing reference");
    }
    const QList<QByteArray> words = text.mid(at + name.size(), 32).simplified().split(' ');
    bool ok = false;
    // Only generation 0 is accepted. The 'R' may touch what follows it, as in "R>>". For other
    // text ok stays false and the check below throws.
    const int n =
        words.size() >= 3 && words[1] == "0" && words[2].startsWith('R') ? words[0].toInt(&ok) : 0;
    if (!ok) {
        throw BadPdf("missing reference");
    }
    return n;
}

// The object numbers in /Kids, in page order, so that index i is page i. The list is taken as
// flat: an entry is not opened to look for pages below it.
std::vector<int> kids(const QByteArray& pages)
{
    const qsizetype open = pages.indexOf('[', pages.indexOf("/Kids"));
    const qsizetype close = pages.indexOf(']', open);
    if (open < 0 || close < 0) {
        throw BadPdf("no page list");
    }
    // References "n 0 R", read as words: no regular expression on the painting thread, whose
    // JIT-compiled matching fails on 32-bit Windows off Qt's own threads.
    const QList<QByteArray> words = pages.mid(open + 1, close - open - 1).simplified().split(' ');
    std::vector<int> out;
    // A match skips its three words, so "4 0 R 9 0 R" gives 4 and 9; otherwise the scan moves on
    // by one word.
    for (qsizetype i = 0; i + 2 < words.size(); ++i) {
        bool ok = false;
        const int n = words[i].toInt(&ok);
        if (ok && words[i + 1] == "0" && words[i + 2] == "R") {
            out.push_back(n);
            i += 2;
        }
    }
    return out;
}

// The page tree's dictionary with its /Count set to count.
QByteArray withCount(QByteArray pages, int count)
{
    const qsizetype at = pages.indexOf("/Count");
    if (at < 0) {
        throw BadPdf("no page count");
    }
    // 6 is the length of "/Count". The old digits go whatever their number: "/Count 12" with count
    // 9 becomes "/Count 9".
    qsizetype end = at + 6;
    while (end < pages.size() && std::isspace(static_cast<unsigned char>(pages[end]))) {
        ++end;
    }
    while (end < pages.size() && std::isdigit(static_cast<unsigned char>(pages[end]))) {
        ++end;
    }
    return pages.replace(at, end - at, "/Count " + QByteArray::number(count));
}

// The body of a dictionary object: what stands between its "n 0 obj" line and "endobj".
QByteArray body(const QByteArray& object)
{
    return object.mid(object.indexOf('\n') + 1).trimmed();
}

// Adds to the resources `into` every entry of the sub-dictionaries of `from` (fonts, graphics
// states, colour spaces, ...) it lacks; QPdfWriter writes each entry on a line of its own.
QByteArray mergeResources(QByteArray into, const QByteArray& from)
{
    for (const char* kind : {"/ColorSpace", "/ExtGState", "/Pattern", "/Font", "/XObject"}) {
        const QByteArray head = QByteArray(kind) + " <<\n";
        const qsizetype at = from.indexOf(head);
        if (at < 0) {
            continue;
        }
        // The first ">>" ends the sub-dictionary, so its entries have to be plain references
        // without dictionaries of their own.
        const qsizetype end = from.indexOf(">>", at + head.size());
        const QList<QByteArray> entries =
            from.mid(at + head.size(), end - at - head.size()).split('\n');
        qsizetype target = into.indexOf(head);
        // A kind that `into` lacks gets an empty sub-dictionary just before the outer ">>", and
        // the code below then fills it like an existing one.
        if (target < 0) {
            const qsizetype last = into.lastIndexOf(">>");
            into.insert(last, head + ">>\n");
            target = last;
        }
        const qsizetype targetEnd = into.indexOf(">>", target + head.size());
        const QByteArray present = into.mid(target, targetEnd - target);
        QByteArray added;
        for (const QByteArray& entry : entries) {
            const QByteArray name = entry.trimmed().split(' ').first();
            // The space after the name tells /F1 from /F10. With "/F7 7 0 R" present, entries /F7
            // and /F9 add only /F9.
            if (!name.isEmpty() && !present.contains(name + ' ')) {
                added += entry.trimmed() + '\n';
            }
        }
        into.insert(target + head.size(), added);
    }
    return into;
}

// The objects of the update, gathered while the file is read and written after it.
class Update
{
public:
    // A number already in the file replaces that object for readers; a new number adds one.
    void object(int n, const QByteArray& body) { objects_.push_back({n, body}); }
    // /Length counts the data alone, without the line break before "endstream": 1 for "q".
    void stream(int n, const QByteArray& data)
    {
        object(n, "<<\n/Length " + QByteArray::number(data.size()) + "\n>>\nstream\n" + data +
                      "\nendstream");
    }
    void write(QFileDevice& file, const PdfObjects& objects, int size)
    {
        if (!file.seek(file.size())) {
            throw BadPdf(file.errorString().toStdString());
        }
        std::vector<std::pair<int, qint64>> offsets;
        for (const auto& [n, body] : objects_) {
            // The position is taken just before the object is written, as the table must point at
            // its "n 0 obj".
            offsets.push_back({n, file.pos()});
            put(file, QByteArray::number(n) + " 0 obj\n" + body + "\nendobj\n");
        }
        const qint64 xref = file.pos();
        QByteArray table = "xref\n";
        // The table lists objects by rising number, each in a section of its own ("n 1").
        std::sort(offsets.begin(), offsets.end());
        for (const auto& [n, offset] : offsets) {
            // Ten digits and the ten characters after them make the 20-byte entry that readTable
            // also relies on.
            table += QByteArray::number(n) + " 1\n" +
                     QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
        }
        QByteArray trailer = "trailer\n<<\n/Size " + QByteArray::number(size) + "\n";
        // Readers start from the newest trailer, so these entries must be carried over. Each is
        // copied up to its line end.
        for (const char* key : {"/Root", "/Info", "/ID"}) {
            const QByteArray& old = objects.trailer();
            const qsizetype at = old.indexOf(key);
            if (at >= 0) {
                trailer += old.mid(at, old.indexOf('\n', at) - at).trimmed() + "\n";
            }
        }
        // /Prev leads to the former table, where readers find the objects that this update leaves
        // alone.
        trailer += "/Prev " + QByteArray::number(objects.xrefOffset()) + "\n>>\nstartxref\n" +
                   QByteArray::number(xref) + "\n%%EOF\n";
        put(file, table + trailer);
    }

private:
    static void put(QFileDevice& file, const QByteArray& bytes)
    {
        if (file.write(bytes) != bytes.size()) {
            throw BadPdf(file.errorString().toStdString());
        }
    }

    std::vector<std::pair<int, QByteArray>> objects_;
};

} // namespace

bool movePageCounts(QFileDevice& pdf, const std::vector<int>& targets, QString* error)
{
    try {
        PdfObjects objects(pdf);
        const int pagesRef =
            reference(objects.object(reference(objects.trailer(), "/Root")), "/Pages");
        const QByteArray pagesObject = objects.object(pagesRef);
        const std::vector<int> all = kids(pagesObject);
        // The first test keeps the subtraction in the second from wrapping below zero. The last
        // target is the largest, as targets are in increasing order, so checking it covers the
        // others.
        if (all.size() < 2 * targets.size() ||
            (!targets.empty() && targets.back() >= int(all.size() - targets.size()))) {
            throw BadPdf("page counts do not match");
        }
        // With 12 pages and targets {0, 3}, 10 pages remain: page 10 goes onto page 0 and page 11
        // onto page 3.
        const int reportPages = int(all.size() - targets.size());
        const int before = objects.size();
        const int open = before;      // "q": the page's own drawing keeps its state to itself
        const int close = before + 1; // "Q"
        Update update;
        update.stream(open, "q");
        update.stream(close, "Q");
        for (size_t k = 0; k < targets.size(); ++k) {
            const int page = all[size_t(targets[k])];
            const QByteArray pageObject = objects.object(page);
            const QByteArray countObject = objects.object(all[size_t(reportPages) + k]);
            const int resources = reference(pageObject, "/Resources");
            const QByteArray merged =
                mergeResources(body(objects.object(resources)),
                               body(objects.object(reference(countObject, "/Resources"))));
            update.object(resources, merged);
            const QByteArray contents =
                "/Contents " + QByteArray::number(reference(pageObject, "/Contents")) + " 0 R";
            QByteArray revised = body(pageObject);
            // The reference is rebuilt with single spaces, so a page that spaces it differently is
            // refused here.
            const qsizetype at = revised.indexOf(contents);
            if (at < 0) {
                throw BadPdf("unexpected page");
            }
            // mid(10) drops "/Contents ". With content 9, new objects 40 and 41 and count content
            // 30, the result is "/Contents [40 0 R 9 0 R 41 0 R 30 0 R]". The "Q" comes before the
            // count content, so that starts from the page's initial graphics state.
            revised.replace(at, contents.size(),
                            "/Contents [" + QByteArray::number(open) + " 0 R " + contents.mid(10) +
                                " " + QByteArray::number(close) + " 0 R " +
                                QByteArray::number(reference(countObject, "/Contents")) + " 0 R]");
            update.object(page, revised);
        }
        // The list of pages without the extra ones.
        QByteArray pages = body(pagesObject);
        const qsizetype listAt = pages.indexOf('[', pages.indexOf("/Kids"));
        const qsizetype listEnd = pages.indexOf(']', listAt);
        QByteArray list = "[\n";
        for (int i = 0; i < reportPages; ++i) {
            list += QByteArray::number(all[size_t(i)]) + " 0 R\n";
        }
        pages.replace(listAt, listEnd - listAt + 1, list + "]");
        update.object(pagesRef, withCount(pages, reportPages));
        // Two objects were added, "q" and "Q", so /Size grows by 2.
        update.write(pdf, objects, before + 2);
        return pdf.flush();
    } catch (const std::exception& e) {
        if (error) {
            *error = QString::fromLocal8Bit(e.what());
        }
        return false;
    }
}

} // namespace reportengine
