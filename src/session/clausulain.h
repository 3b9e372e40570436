// The key-list table VORLA.CLAUSULA_IN: lists of chosen values reach the report SQL under
// small integer keys.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <variant>

namespace session
{

class DbConnection;

// The kinds of value a caller can hand to InsereClausulaIn. Every kind has its own
// alternative, refused ones included, so that no refused kind converts into an accepted one.
namespace valor
{
struct Empty {
}; // unassigned
struct Null {
};                     // SQL null
struct Currency {      // 64-bit fixed point with four decimals
    qint64 scaled = 0; // value * 10000
};
struct OleString { // an OLE string (BSTR)
    QString text;
};
struct Array { // an array of values
    QVariantList items;
};
struct Reference { // a value passed by reference
    const void* target = nullptr;
};
} // namespace valor

using ClausulaValor =
    std::variant<valor::Empty, valor::Null, bool, qint8, quint8, qint16, quint16, qint32, quint32,
                 qint64, quint64, float, double, valor::Currency, QDateTime,
                 QByteArray, // 8-bit string in the system's code page
                 QString,    // UTF-16 string
                 valor::OleString, valor::Array, valor::Reference>;

// The column line a kind fills ("NUMERO ) ", "DATA )", "CARACTER ) "); empty for a refused kind.
QString clausulaColumnLine(const ClausulaValor& Valor);

// Deletes every row of key Chave.
void LimpaClausulaIn(DbConnection& connection, int Chave);
void LimpaClausulaIn(int Chave); // on Global_Library's connection

// Inserts one row with Valor under key Chave, in the column its kind chooses. A refused kind
// throws session::Error "Tipo de dado inválido!" before anything runs.
void InsereClausulaIn(DbConnection& connection, int Chave, const ClausulaValor& Valor);
void InsereClausulaIn(int Chave, const ClausulaValor& Valor);

// How a list's lines are stored under its key.
enum class KeyListValues {
    Text,        // each line as typed, in CARACTER
    WholeNumbers // each line converted to a whole number, in NUMERO
};

struct KeyListFill {
    int count = 0;  // the values written
    QString header; // the lines as typed joined with ", ", or the empty-list text
};

// Rewrites key Chave from a list's lines: clears the key, then adds every line whose trimmed
// text is not empty, first to last. With WholeNumbers a line that is not a whole number stops
// the work with the conversion error "'<line>' is not a valid integer value"; the values
// added before it stay under the key. The header is emptyText when no value was added.
KeyListFill fillKeyList(DbConnection& connection, int Chave, const QStringList& lines,
                        KeyListValues values, const QString& emptyText);

} // namespace session
