// The keys of the key-list table VORLA.CLAUSULA_IN that report R10 writes and reads.
#pragma once

#include "reports/kit/keys.h"

namespace r10
{

enum class Key : int {
    ChambersInSearch = 1,   // NUMERO: chambers already in the memo, left out of the search
    Chambers = 2,           // NUMERO: chamber codes that filter the report
    Destinations = 3,       // CARACTER: destination codes that filter the report
    Lots = 4,               // NUMERO: lot sequence numbers that filter the report
    LegendDestinations = 5, // CARACTER, NUMERO = 1: destination of every half of the run
    LegendReasons = 6,      // CARACTER, NUMERO = 1: every reason code listed for a half
};

using kit::number;
using kit::sql;

} // namespace r10
