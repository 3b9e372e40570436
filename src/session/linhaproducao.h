// The production lines both report forms offer.
#pragma once

#include <QString>

namespace session
{

// The active slaughter lines of the companies the user may see, the current company's first,
// each group by description; programTag ("/*PRG#8425*/") heads the text.
QString linhaProducaoSql(const QString& programTag);

} // namespace session
