// Finding a text in a generated document: every occurrence, in page and drawing order, with
// the box of its words on the page, and a current hit that steps forwards and backwards
// across the pages, wrapping at either end.
#pragma once

#include <QRectF>
#include <QString>

#include <vector>

namespace reportengine
{
class Document;
}

namespace forms
{

class TextSearch
{
public:
    struct Hit {
        int page;    // 0-based
        QRectF rect; // mm: the words found, on their line of the text
    };
    enum class Step { Found, Wrapped, NotFound };

    // Finds every occurrence of text (case-insensitive) in doc's texts; the current hit is
    // reset. An empty text finds nothing.
    void search(const reportengine::Document& doc, const QString& text);
    void clear();

    const QString& text() const { return text_; }
    int count() const { return int(hits_.size()); }
    // 0-based index of the current hit; -1 before the first step.
    int current() const { return current_; }
    const Hit& hit(int index) const { return hits_[size_t(index)]; }

    // The next hit after the current one (the first one first); Wrapped when it went past the
    // last hit back to the first.
    Step next();
    // The hit before the current one (the last one first); Wrapped past the first.
    Step previous();

private:
    void addHits(const reportengine::Document& doc, int page, int op);

    QString text_;
    std::vector<Hit> hits_;
    int current_ = -1;
};

} // namespace forms
