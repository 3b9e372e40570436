/*
 * Ignores the work and returns nullopt, since no user switch exists here.
 */
#include "otheruser.h"

namespace testsupport
{

std::optional<QByteArray> asUnprivilegedUser(const std::function<QByteArray()>&)
{
    return std::nullopt;
}

} // namespace testsupport
