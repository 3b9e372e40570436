// The statement text of the search dialogs: a list of lines that wraps the caller's statement
// as an inline view, with one WHERE line after the WHERE marker and one ORDER BY line after the
// ORDER BY marker. Values the user types only ever land inside string literals.
#pragma once

#include <QString>
#include <QStringList>

namespace lookup
{

inline const QString kWhereMarker = QStringLiteral("/* Clausula WHERE */");
inline const QString kOrderMarker = QStringLiteral("/* Clausula ORDER BY */");

// The search operators in the order of the operator list.
QStringList searchOperators();

// The case options of a search.
enum class CaseOption { Upper, Lower, Identical };

// Text without the blanks and control characters at both ends.
QString trimBlanks(const QString& text);

// The comparison for one operator: "LIKE '<v>%' " for "Iniciado", "LIKE '%<v>' " for
// "Finalizado", "LIKE '%<v>%' " for "Contendo", otherwise the operator and ' <v>' ; v is the
// trimmed value with each single quote doubled. Percent signs and underscores keep their LIKE
// meaning.
QString Predicado(const QString& operador, const QString& valor);

// name between double quotes, each double quote in it doubled.
QString quotedIdentifier(const QString& name);

// The value converted as the database's UPPER and LOWER convert the column (every letter).
QString convertCase(const QString& value, CaseOption option);

// Index of the last line that contains text; 0 when none does.
int lastLineContaining(const QStringList& lines, const QString& text);

// Replaces the WHERE line after the WHERE marker by the search of value in field.
void putWhereLine(QStringList& lines, const QString& field, const QString& operador,
                  const QString& value, CaseOption option);

// Replaces everything from the ORDER BY marker on by the marker and the order by field.
void putOrderLine(QStringList& lines, const QString& field);

} // namespace lookup
