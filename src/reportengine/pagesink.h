// A destination that takes a report's pages one by one as they become final, so that a long
// report is written while it is still being laid out and its pages need not all be kept.
#pragma once

#include <QString>

namespace reportengine
{

class Document;
struct PageSetup;

// Called on a thread of its own (the painting thread), in this order: begin, page for every
// page from the first to the last, then finish, or abandon at any point after begin. Every
// call but abandon returns false with *error set when it fails; nothing is then called but
// abandon.
class PageSink
{
public:
    virtual ~PageSink() = default;
    virtual bool begin(const PageSetup& setup, const QString& documentName, QString* error) = 0;
    // Page `index` of `pages` is final: its operations and the styles they use are there (the
    // pages before it may be empty already).
    virtual bool page(const Document& pages, int index, QString* error) = 0;
    // Every page was handed over; pageCount is the report's total, for the page-count texts.
    virtual bool finish(int pageCount, QString* error) = 0;
    // The report failed or was cancelled: nothing may be left behind.
    virtual void abandon() = 0;
};

} // namespace reportengine
