// The keys of the key-list table VORLA.CLAUSULA_IN that report R08 writes and reads. The C++
// and the statements both name a key through this enum, never through its number.
#pragma once

#include <QString>

namespace r08
{

enum class Chave : int {
    Camaras = 1,             // chamber codes: the report's chamber filter (none: all)
    Destinos = 3,            // destination codes filtering the report
    Lotes = 4,               // lot sequence numbers filtering the report
    LegendaDestinos = 5,     // classification codes of the summary: destination legend
    LegendaAnomalias = 6,    // disqualification-reason codes of the summary: reason legend
    LegendaConformePara = 7, // status codes of the summary: "Conforme Para" legend
};

constexpr int key(Chave chave)
{
    return int(chave);
}

// The key as it stands in a statement's text.
inline QString sqlKey(Chave chave)
{
    return QString::number(key(chave));
}

} // namespace r08
