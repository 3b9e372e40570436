// The preview's search for a text (a SISBOV number, a lot and sequence): Ctrl+F puts the
// focus in the search box, Enter or F3 goes to the next hit and Shift+F3 to the previous one,
// across the pages and round at either end; the hit is marked on its page and scrolled into
// view, and the status line counts the hits ("3 de 12").
#pragma once

#include "forms/textsearch.h"

#include <QObject>

class QLineEdit;

namespace reportengine
{
class Document;
}

namespace forms
{

class ReportViewer;

class PreviewSearch : public QObject
{
    Q_OBJECT
public:
    // box and viewer belong to the preview and outlive the search.
    PreviewSearch(QLineEdit* box, ReportViewer* viewer, QObject* parent = nullptr);

    // The document searched (not owned); null while there is none. Searching waits until it
    // is complete.
    void setDocument(const reportengine::Document* doc);
    // Ctrl+F: the search box gets the focus with its text selected.
    void focusBox();
    // The next or previous hit of the box's text, marked and shown; false when there is none
    // (or no complete document yet).
    bool next();
    bool previous();
    const TextSearch& search() const { return search_; }

    static QString countText(int current, int count);

private:
    bool step(bool forwards);
    void forget();

    QLineEdit* box_;
    ReportViewer* viewer_;
    const reportengine::Document* doc_ = nullptr;
    TextSearch search_;
};

} // namespace forms
