// The keys of the key-list table VORLA.CLAUSULA_IN as a report names them: each report declares
// its keys as an enum (`enum class Key`), and the C++ and the statements both reach a key's
// number through these two, never through a bare number.
#pragma once

#include <QString>

#include <type_traits>

namespace kit
{

template <class Key, class = std::enable_if_t<std::is_enum_v<Key>>> constexpr int number(Key key)
{
    return int(key);
}

// The key as a statement's text writes it, for its "CHAVE = n".
template <class Key, class = std::enable_if_t<std::is_enum_v<Key>>> QString sql(Key key)
{
    return QString::number(number(key));
}

} // namespace kit
