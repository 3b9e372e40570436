/*
 * Builds and edits the search statement as a list of lines. putWhereLine() and putOrderLine() find
 * their places by the marker comments, so a new search replaces the previous condition or order
 * instead of adding to it. The value goes through convertCase() and then Predicado(), which trims
 * and quotes it, so it meets the column in the same case. Both editing functions rely on the
 * markers being in the list already, WHERE before ORDER BY.
 */
#include "lookup/searchstatement.h"

namespace lookup
{

QStringList searchOperators()
{
    return {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
            QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
            QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};
}

QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= u' ') {
        ++begin;
    }
    while (end > begin && text.at(end - 1).unicode() <= u' ') {
        --end;
    }
    return text.mid(begin, end - begin);
}

QString Predicado(const QString& operador, const QString& valor)
{
    QString v = trimBlanks(valor);
    // Doubling keeps a quote inside the literal: O'Neil under "Contendo" gives LIKE '%O''Neil%'.
    v.replace(u'\'', QStringLiteral("''"));
    if (operador == QStringLiteral("Iniciado")) {
        return QStringLiteral("LIKE '") + v + QStringLiteral("%' ");
    }
    if (operador == QStringLiteral("Finalizado")) {
        return QStringLiteral("LIKE '%") + v + QStringLiteral("' ");
    }
    if (operador == QStringLiteral("Contendo")) {
        return QStringLiteral("LIKE '%") + v + QStringLiteral("%' ");
    }
    return operador + QStringLiteral(" '") + v + QStringLiteral("' ");
}

QString quotedIdentifier(const QString& name)
{
    QString body = name;
    body.replace(u'"', QStringLiteral("\"\""));
    return u'"' + body + u'"';
}

QString convertCase(const QString& value, CaseOption option)
{
    switch (option) {
    case CaseOption::Upper:
        return value.toUpper();
    case CaseOption::Lower:
        return value.toLower();
    case CaseOption::Identical:
        break;
    }
    return value;
}

int lastLineContaining(const QStringList& lines, const QString& text)
{
    for (int i = int(lines.size()) - 1; i >= 0; --i) {
        if (lines.at(i).contains(text)) {
            return i;
        }
    }
    return 0;
}

void putWhereLine(QStringList& lines, const QString& field, const QString& operador,
                  const QString& value, CaseOption option)
{
    const int w = lastLineContaining(lines, kWhereMarker);
    const int o = lastLineContaining(lines, kOrderMarker);
    for (int i = 0; i < o - w; ++i) {
        lines.removeAt(w);
    }
    const QString quoted = quotedIdentifier(field);
    QString expression = quoted;
    if (option == CaseOption::Upper) {
        expression = QStringLiteral("Upper(") + quoted + u')';
    } else if (option == CaseOption::Lower) {
        expression = QStringLiteral("Lower(") + quoted + u')';
    }
    lines.insert(w, kWhereMarker);
    lines.insert(w + 1, QStringLiteral("WHERE ") + expression + u' ' +
                            Predicado(operador, convertCase(value, option)));
}

void putOrderLine(QStringList& lines, const QString& field)
{
    const int o = lastLineContaining(lines, kOrderMarker);
    // The index must belong to a real marker: the 0 returned for a missing one would erase the
    // whole statement.
    lines.erase(lines.begin() + o, lines.end());
    lines.append(kOrderMarker);
    lines.append(QStringLiteral("ORDER BY ") + quotedIdentifier(field));
}

} // namespace lookup
