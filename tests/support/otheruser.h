// Work done by another, unprivileged user of the machine (nobody), for tests of file
// permissions: in a child process, which returns what the work gave. Empty where the platform
// has no such users to switch to (Windows).
#pragma once

#include <QByteArray>

#include <functional>
#include <optional>

namespace testsupport
{

std::optional<QByteArray> asUnprivilegedUser(const std::function<QByteArray()>& work);

} // namespace testsupport
