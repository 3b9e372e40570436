// The archive's progress on a terminal: one line redrawn in place, with a bar, the count, the
// report being made and an estimate of the time left. Draws nothing when the stream is not a
// terminal (a log file, a pipe).
#pragma once

#include <QString>

#include <cstdio>

namespace reportrun
{

class ProgressBar
{
public:
    ProgressBar(std::FILE* stream, bool enabled) : stream_(stream), enabled_(enabled) {}
    ~ProgressBar() { clear(); }

    // done of total finished; current is being made now; msLeft < 0: no estimate yet.
    void show(int done, int total, const QString& current, qint64 msLeft);
    // Removes the line, so that a message can be printed in its place.
    void clear();

    // "1 min 05 s", "45 s".
    static QString duration(qint64 ms);

private:
    std::FILE* stream_;
    bool enabled_;
    bool shown_ = false;
    int width_ = 0;
};

} // namespace reportrun
