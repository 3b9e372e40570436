/*
 * Scans the text ops of a document page by page and turns each match into a rectangle on its page.
 * search() drops the earlier result and refills hits_ through addHits(), while next() and
 * previous() only move current_ over that list. The hits are a snapshot, so a changed document
 * needs a new search() before the boxes fit again.
 */
#include "forms/textsearch.h"

#include "reportengine/document.h"
#include "reportengine/textmeasurer.h"

namespace forms
{

using reportengine::Alignment;
using reportengine::TextMeasurer;

void TextSearch::clear()
{
    text_.clear();
    hits_.clear();
    current_ = -1;
}

void TextSearch::search(const reportengine::Document& doc, const QString& text)
{
    clear();
    text_ = text;
    // An empty needle would match everywhere and never advance the loop in addHits().
    if (text.isEmpty()) {
        return;
    }
    for (int page = 0; page < doc.pageCount(); ++page) {
        const auto& ops = doc.page(page).ops;
        for (int op = 0; op < int(ops.size()); ++op) {
            if (ops[size_t(op)].kind == reportengine::OpKind::Text) {
                addHits(doc, page, op);
            }
        }
    }
}

// Each occurrence in the op's text, on the line it is on, as wide as its characters are drawn
// in the op's font and alignment.
void TextSearch::addHits(const reportengine::Document& doc, int page, int op)
{
    const reportengine::DrawOp& d = doc.page(page).ops[size_t(op)];
    const QFont& font = doc.textStyleAt(d.style).font;
    const double lineHeight = TextMeasurer::lineHeight(font);
    const QStringList lines = d.text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const double lineWidth = TextMeasurer::width(font, line);
        const double left = d.align == Alignment::Right    ? d.x + d.w - lineWidth
                            : d.align == Alignment::Center ? d.x + (d.w - lineWidth) / 2
                                                           : d.x;
        // Matches do not overlap: "aa" in "aaaa" is found at 0 and 2.
        for (qsizetype at = line.indexOf(text_, 0, Qt::CaseInsensitive); at >= 0;
             at = line.indexOf(text_, at + text_.size(), Qt::CaseInsensitive)) {
            const double x = left + TextMeasurer::width(font, line.left(at));
            const double w = TextMeasurer::width(font, line.mid(at, text_.size()));
            hits_.push_back({page, QRectF(x, d.y + i * lineHeight, w, lineHeight)});
        }
    }
}

TextSearch::Step TextSearch::next()
{
    if (hits_.empty()) {
        return Step::NotFound;
    }
    const bool wraps = current_ + 1 >= count() && current_ >= 0;
    current_ = wraps ? 0 : current_ + 1;
    return wraps ? Step::Wrapped : Step::Found;
}

TextSearch::Step TextSearch::previous()
{
    if (hits_.empty()) {
        return Step::NotFound;
    }
    // Both -1 and 0 lead to the last hit, but only 0 counts as wrapping.
    const bool wraps = current_ == 0;
    current_ = current_ <= 0 ? count() - 1 : current_ - 1;
    return wraps ? Step::Wrapped : Step::Found;
}

} // namespace forms
