/*
 * Passes finished pages from the thread that generates a report to a second thread that drives the
 * sink. handOver() packs new pages and newly added styles into a batch and queues it; paintPages()
 * takes the batches in order, paints them through a document of its own and, once told to end,
 * finishes or abandons the sink. The queue, its page count, the end request and the outcome are
 * shared under one mutex, with one condition variable for both directions. The handed-over
 * counters are used by handOver() alone and the shadow document by the painting thread, so neither
 * is locked.
 */
#include "reportengine/pagestreamer.h"

namespace reportengine
{

namespace
{

template <class T>
std::vector<T> tail(int from, int to, const T& (Document::*at)(int) const, const Document& doc)
{
    std::vector<T> out;
    for (int i = from; i < to; ++i) {
        out.push_back((doc.*at)(i));
    }
    return out;
}

std::vector<QImage> imagesFrom(int from, const Document& doc)
{
    std::vector<QImage> out;
    for (int i = from; i < doc.imageCount(); ++i) {
        out.push_back(doc.imageAt(i));
    }
    return out;
}

} // namespace

PageStreamer::PageStreamer(PageSink& sink) : sink_(sink) {}

PageStreamer::~PageStreamer()
{
    // Destroying a std::thread that is still joinable would end the program, so it is joined
    // first.
    if (thread_.joinable()) {
        stop(End::Abandon);
    }
}

bool PageStreamer::handOver(Document& doc, int count)
{
    if (count <= handed_) {
        return true;
    }
    if (!thread_.joinable()) {
        const PageSetup setup = doc.pageSetup();
        const QString name = doc.documentName;
        // The thread gets copies of the set-up and name, so it does not read doc while the
        // generating thread goes on with it.
        thread_ = std::thread([this, setup, name] { paintPages(setup, name); });
    }
    Batch batch;
    batch.first = handed_;
    for (int i = handed_; i < count; ++i) {
        batch.pages.push_back(doc.takePage(i));
    }
    // Only styles added since the last batch travel: with 3 sent and 5 present, entries 3 and 4
    // go. Appended in the same order, they keep the indices that the operations use.
    batch.textStyles = tail(textStyles_, doc.textStyleCount(), &Document::textStyleAt, doc);
    batch.shapeStyles = tail(shapeStyles_, doc.shapeStyleCount(), &Document::shapeStyleAt, doc);
    batch.images = imagesFrom(images_, doc);
    textStyles_ = doc.textStyleCount();
    shapeStyles_ = doc.shapeStyleCount();
    images_ = doc.imageCount();
    handed_ = count;

    std::unique_lock<std::mutex> lock(mutex_);
    // Room is tested before the batch is added, so 63 waiting pages and a batch of 10 make 73; a
    // batch larger than the limit therefore does not wait forever.
    changed_.wait(lock, [this] { return failed_ || queuedPages_ < kMaxQueuedPages; });
    if (failed_) {
        return false;
    }
    queuedPages_ += int(batch.pages.size());
    queue_.push_back(std::move(batch));
    changed_.notify_all();
    return true;
}

bool PageStreamer::finish(int pageCount)
{
    if (!thread_.joinable()) {
        error_ = QStringLiteral("Nenhuma página foi gerada");
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pageCount_ = pageCount;
    }
    stop(End::Finish);
    std::lock_guard<std::mutex> lock(mutex_);
    return finished_;
}

void PageStreamer::abandon()
{
    if (thread_.joinable()) {
        stop(End::Abandon);
    }
}

QString PageStreamer::error() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return error_;
}

void PageStreamer::stop(End end)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        end_ = end;
        changed_.notify_all();
    }
    // Joined without the lock, which the painting thread needs in order to end.
    if (thread_.joinable()) {
        thread_.join();
    }
}

// The painting thread: begins the sink, paints each batch as it comes, then finishes or
// abandons the sink as the generating thread decides.
void PageStreamer::paintPages(const PageSetup& setup, const QString& name)
{
    QString error;
    bool ok = sink_.begin(setup, name, &error);
    for (;;) {
        Batch batch;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (!ok && !failed_) {
                // Nothing more is painted; the generating thread learns it at its next page.
                failed_ = true;
                error_ = error;
                queue_.clear();
                queuedPages_ = 0;
                changed_.notify_all();
            }
            // After a failure the queue stays empty, so this waits for the end request before the
            // sink is abandoned.
            changed_.wait(lock, [this] { return !queue_.empty() || end_ != End::None; });
            // A finish waits for the queue to drain; an abandon or a failure ends at once.
            if (end_ == End::Abandon || (end_ == End::Finish && (failed_ || queue_.empty()))) {
                break;
            }
            batch = std::move(queue_.front());
            queue_.pop_front();
        }
        ok = paintBatch(batch, &error);
        std::lock_guard<std::mutex> lock(mutex_);
        // Pages count as waiting until they are painted; moving them out left the vector's size
        // unchanged.
        queuedPages_ -= int(batch.pages.size());
        changed_.notify_all();
    }
    End end;
    int pageCount;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        end = failed_ ? End::Abandon : end_;
        pageCount = pageCount_;
    }
    if (end == End::Finish && sink_.finish(pageCount, &error)) {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
        return;
    }
    sink_.abandon();
    std::lock_guard<std::mutex> lock(mutex_);
    // Only a failed finish() of the sink meets this condition; an earlier failure keeps its own
    // message.
    if (end == End::Finish && !failed_) {
        failed_ = true;
        error_ = error;
    }
}

bool PageStreamer::paintBatch(Batch& batch, QString* error)
{
    shadow_.appendStyles(std::move(batch.textStyles), std::move(batch.shapeStyles),
                         std::move(batch.images));
    for (size_t k = 0; k < batch.pages.size(); ++k) {
        const int index = batch.first + int(k);
        shadow_.putPage(index, std::move(batch.pages[k]));
        const bool ok = sink_.page(shadow_, index, error);
        shadow_.releasePage(index);
        if (!ok) {
            return false;
        }
    }
    return true;
}

} // namespace reportengine
