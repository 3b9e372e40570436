// The keys of the key-list table VORLA.CLAUSULA_IN that report R08 writes and reads.
#pragma once

#include "reports/kit/keys.h"

namespace r08
{

enum class Key : int {
    Chambers = 1,           // NUMERO: chamber codes, the report's chamber filter (none: all)
    Destinations = 3,       // CARACTER: destination codes that filter the report
    Lots = 4,               // NUMERO: lot sequence numbers that filter the report
    LegendDestinations = 5, // CARACTER: classification codes of the summary's destination legend
    LegendReasons = 6,      // NUMERO: disqualification-reason codes of the summary's reason legend
    LegendStatuses = 7,     // CARACTER: status codes of the summary's "Conforme Para" legend
};

using kit::number;
using kit::sql;

} // namespace r08
