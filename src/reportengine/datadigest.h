// The data digest: a SHA-256 over a canonical text of the rows behind a report's pages, so
// that a report written today can be checked against the database months later. The text
// depends on the values alone: never on the workstation's locale, time zone or the type a
// value happened to be read as (6 and 6.0 are one value).
#pragma once

#include "reportengine/datatable.h"

#include <QByteArray>
#include <QList>

namespace reportengine
{

// The form of the canonical text that dataDigest hashes; stored beside a digest, so that a
// later form can still check the digests written before it.
inline constexpr int kDigestForm = 1;

// The canonical text (UTF-8) of tables, in their order: a first line "rastro-rows 1", then per
// table a line "table NAME", a line "captions C1<TAB>C2..." and a line "row V1<TAB>V2..." per
// row. A value is written as:
//   null                  \N
//   a whole or real number its shortest round-trip decimal form, "." for the point: 5.8, 6, -0.5
//   a date                YYYY-MM-DD
//   a date and time       YYYY-MM-DDTHH:MM:SS (and .mmm when it has milliseconds), as read
//   true / false          true / false
//   a text                itself, with \ as \\, a tab as \t, a line feed as \n, a CR as \r
QByteArray canonicalRows(const QList<DataTable>& tables);

// The SHA-256 of canonicalRows(tables), as 64 lower-case hexadecimal digits.
QByteArray dataDigest(const QList<DataTable>& tables);

} // namespace reportengine
