/*
 * Redraws one terminal line in place: show builds the text and overprints the old line after a
 * carriage return, and clear blanks the same cells. width_ carries the last line's length between
 * calls and shown_ tells clear whether there is a line to remove, so a disabled bar prints nothing
 * in either method.
 */
#include "reports/kit/progressbar.h"

namespace reportrun
{

namespace
{

constexpr int kBarWidth = 24;
constexpr int kLineWidth = 79; // a terminal's narrowest common width, less the cursor's cell

} // namespace

QString ProgressBar::duration(qint64 ms)
{
    // Rounded before the unit is chosen: 59500 ms becomes 60 seconds and reads "1 min 00 s".
    const qint64 seconds = (ms + 500) / 1000;
    if (seconds < 60) {
        return QStringLiteral("%1 s").arg(seconds);
    }
    if (seconds < 3600) {
        return QStringLiteral("%1 min %2 s")
            .arg(seconds / 60)
            .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    }
    return QStringLiteral("%1 h %2 min")
        .arg(seconds / 3600)
        .arg((seconds % 3600) / 60, 2, 10, QLatin1Char('0'));
}

void ProgressBar::show(int done, int total, const QString& current, qint64 msLeft)
{
    if (!enabled_) {
        return;
    }
    // Integer division rounds down, so 29 of 30 fills 23 cells and the bar is not full early.
    const int filled = total > 0 ? kBarWidth * done / total : kBarWidth;
    QString line = u'[' + QString(filled, u'#') + QString(kBarWidth - filled, u'.') + u']' +
                   QStringLiteral(" %1/%2").arg(done).arg(total);
    if (msLeft >= 0) {
        line += QStringLiteral(" restam ~") + duration(msLeft);
    }
    if (!current.isEmpty()) {
        line += QStringLiteral("  ") + current;
    }
    if (line.size() > kLineWidth) {
        line = line.left(kLineWidth - 1) + u'…';
    }
    // Taken before the padding, so width_ holds the text alone: 50 characters after 60 get ten
    // spaces.
    const int width = int(line.size());
    // Spaces over what a longer line before left behind.
    line += QString(std::max(0, width_ - width), u' ');
    width_ = width;
    std::fprintf(stream_, "\r%s", line.toLocal8Bit().constData());
    std::fflush(stream_);
    shown_ = true;
}

void ProgressBar::clear()
{
    if (!shown_) {
        return;
    }
    std::fprintf(stream_, "\r%s\r", QString(width_, u' ').toLocal8Bit().constData());
    std::fflush(stream_);
    shown_ = false;
    width_ = 0;
}

} // namespace reportrun
