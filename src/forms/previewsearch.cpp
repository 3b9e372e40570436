/*
 * Turns the preview's search box into steps through the hits of a text. next and previous both go
 * through step, which searches the document again when the box's text differs from the one
 * searched, moves the current hit, has the viewer mark it and writes the count to the status line.
 * forget drops the hits and the mark together, on a changed text and on a changed document.
 */
#include "forms/previewsearch.h"

#include "forms/reportviewer.h"

#include "reportengine/document.h"

#include <QLineEdit>

namespace forms
{

PreviewSearch::PreviewSearch(QLineEdit* box, ReportViewer* viewer, QObject* parent)
    : QObject(parent), box_(box), viewer_(viewer)
{
    // A changed text is a new search: the old mark goes away at once.
    connect(box_, &QLineEdit::textChanged, this, [this] { forget(); });
    connect(box_, &QLineEdit::returnPressed, this, [this] { next(); });
}

void PreviewSearch::setDocument(const reportengine::Document* doc)
{
    doc_ = doc;
    forget();
}

void PreviewSearch::forget()
{
    search_.clear();
    viewer_->clearMark();
}

void PreviewSearch::focusBox()
{
    box_->setFocus(Qt::ShortcutFocusReason);
    box_->selectAll();
}

bool PreviewSearch::next()
{
    return step(true);
}

bool PreviewSearch::previous()
{
    return step(false);
}

// current is 0-based: current 2 of count 12 gives "3 de 12".
QString PreviewSearch::countText(int current, int count)
{
    return QStringLiteral("%1 de %2").arg(current + 1).arg(count);
}

bool PreviewSearch::step(bool forwards)
{
    const QString text = box_->text();
    if (!doc_ || !doc_->isComplete() || text.isEmpty()) {
        return false;
    }
    // With the text unchanged the hits are kept, and the step below moves on from the current one.
    if (search_.text() != text) {
        search_.search(*doc_, text);
    }
    const TextSearch::Step step = forwards ? search_.next() : search_.previous();
    if (step == TextSearch::Step::NotFound) {
        viewer_->clearMark();
        viewer_->setStatus(QStringLiteral("Texto não encontrado: \"%1\"").arg(text));
        return false;
    }
    const TextSearch::Hit& hit = search_.hit(search_.current());
    viewer_->showMark(hit.page, hit.rect);
    QString status = countText(search_.current(), search_.count());
    if (step == TextSearch::Step::Wrapped) {
        status += forwards ? QStringLiteral(" (chegou ao fim do relatório; continua do início)")
                           : QStringLiteral(" (chegou ao início do relatório; continua do fim)");
    }
    viewer_->setStatus(status); // after the page change, which shows the page's number
    return true;
}

} // namespace forms
