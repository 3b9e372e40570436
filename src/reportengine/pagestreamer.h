// Hands a generation's final pages to a PageSink on a second thread: the layout goes on while
// the pages it finished are painted. A page handed over leaves the generating document, so
// memory stays flat however long the report; only a few pages wait in the queue at a time.
#pragma once

#include "reportengine/document.h"
#include "reportengine/pagesink.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace reportengine
{

class PageStreamer
{
public:
    // Pages laid out but not yet painted, at most: enough for the pages a long list lays out
    // between two of its queries (while the painting catches up, the next queries run), few
    // enough that memory does not grow with the report (a page holds some 100 KB).
    static constexpr int kMaxQueuedPages = 64;

    // The painting thread starts with the first pages handed over, and begins the sink with
    // their document's page set-up and name.
    explicit PageStreamer(PageSink& sink);
    ~PageStreamer(); // abandons the sink unless finish() succeeded
    PageStreamer(const PageStreamer&) = delete;
    PageStreamer& operator=(const PageStreamer&) = delete;

    // Moves pages [handed so far, count) of doc to the painting thread with the styles they
    // use; waits while the queue is full. False once the sink has failed (see error()).
    bool handOver(Document& doc, int count);
    // After the last page: waits until every page is painted and the sink finished. False
    // with the sink's error.
    bool finish(int pageCount);
    // Stops the painting thread and abandons the sink (a failed or cancelled generation).
    void abandon();
    QString error() const;

private:
    struct Batch {
        int first = 0;
        std::vector<Page> pages;
        std::vector<TextStyle> textStyles;
        std::vector<ShapeStyle> shapeStyles;
        std::vector<QImage> images;
    };
    enum class End { None, Finish, Abandon };

    void paintPages(const PageSetup& setup, const QString& name);
    bool paintBatch(Batch& batch, QString* error);
    void stop(End end);

    PageSink& sink_;
    Document shadow_; // the painting thread's copy of the styles and the pages in hand
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Batch> queue_;
    int queuedPages_ = 0;
    End end_ = End::None;
    int pageCount_ = 0;
    bool failed_ = false;
    bool finished_ = false;
    QString error_;
    int handed_ = 0;
    int textStyles_ = 0;
    int shapeStyles_ = 0;
    int images_ = 0;
    std::thread thread_;
};

} // namespace reportengine
