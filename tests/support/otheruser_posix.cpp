/*
 * Forks a child that gives up root, runs the work and sends the resulting bytes back through a
 * pipe.
 */
#include "otheruser.h"

#include <sys/wait.h>
#include <unistd.h>

namespace testsupport
{

std::optional<QByteArray> asUnprivilegedUser(const std::function<QByteArray()>& work)
{
    int out[2];
    if (::pipe(out) != 0) {
        return QByteArray("cannot make a pipe");
    }
    const pid_t child = ::fork();
    if (child < 0) {
        return QByteArray("cannot fork");
    }
    if (child == 0) {
        ::close(out[0]);
        // Sent if the drop fails. The group must change first, since after setuid the process may
        // no longer change it.
        QByteArray text = "cannot drop privileges";
        // Root searches every folder: drop to nobody first.
        if (::geteuid() != 0 || (::setgid(65534) == 0 && ::setuid(65534) == 0)) {
            text = work();
        }
        [[maybe_unused]] const auto written =
            ::write(out[1], text.constData(), size_t(text.size()));
        ::_exit(0);
    }
    ::close(out[1]);
    QByteArray text;
    char buffer[512];
    // Reading to the end comes before waitpid: a child with more output than the pipe holds would
    // otherwise block forever.
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, n);
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return text;
}

} // namespace testsupport
