// The text conversions the report forms apply to lists typed by users or returned by the
// database: comma-delimited code lists and whole numbers.
#pragma once

#include <QString>
#include <QStringList>

namespace session
{

// Splits a delimited text the way the ERP's string lists read it: blanks and control
// characters before an item are skipped; an item ends at the delimiter or at a blank or control
// character; an item that starts with a double quote runs to the closing quote (two quotes
// inside stand for one); a delimiter right after another, or at the very end, yields an empty
// item; the text ends at its first NUL character. "12, 15" and "12 15" both give 12 and 15;
// "12,,15," gives 12, "", 15, "".
QStringList splitDelimitedText(const QString& text, QChar delimiter = u',');

// A whole number written with optional leading blanks, an optional sign and decimal digits.
// Anything else (a trailing blank, a letter, a fraction, out of 32-bit range) throws
// session::ConversionError "'<text>' is not a valid integer value".
int StrToInt(const QString& text);

} // namespace session
