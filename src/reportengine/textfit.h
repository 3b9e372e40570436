// A one-line text in a box of fixed width: drawn inside it, never across its border.
#pragma once

#include <QFont>
#include <QString>

namespace reportengine
{

struct FittedText {
    QString text;
    double pointSize;
};

// The smallest size a text is set in to fit its box; below it the text is cut.
constexpr double kSmallestTextPt = 5.0;

// The text as it is where it fits widthMm; else in a smaller size, down to kSmallestTextPt,
// where that makes it fit (an identifier keeps every digit); else at that size, cut with "…"
// where it reaches the box's edge.
FittedText fitText(const QFont& font, const QString& text, double widthMm);

} // namespace reportengine
