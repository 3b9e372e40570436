/*
 * Walks SQL text once from left to right and steps over literals, quoted identifiers and comments
 * as whole units, so that a colon inside them is not taken for a bind. The public functions share
 * that walk and differ in the callback they use and in what counts as a duplicate: bindNames
 * ignores case, bindSpellings compares exactly, and quotedIdentifiers collects into a set without
 * order.
 */
#include "session/sqltext.h"

namespace session
{
namespace
{

bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

// Walks sql and calls onBind(name) for every bind and onQuoted(identifier) for every quoted
// identifier.
template <class OnBind, class OnQuoted>
void scan(const QString& sql, OnBind onBind, OnQuoted onQuoted)
{
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'') {
            // '' inside a literal is an escaped quote: the loop simply re-enters the literal.
            i = sql.indexOf(u'\'', i + 1);
            // An unclosed literal swallows the rest of the text and ends the walk, as an unclosed
            // quoted identifier or block comment does below.
            i = i < 0 ? n : i + 1;
        } else if (c == u'"') {
            const qsizetype end = sql.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? n : end;
            onQuoted(sql.mid(i + 1, stop - i - 1));
            i = stop + 1;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            i = sql.indexOf(u'\n', i);
            i = i < 0 ? n : i + 1;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            i = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = i < 0 ? n : i + 2;
        } else if (c == u':' && i + 1 < n && isNameStart(sql[i + 1]) &&
                   (i == 0 || sql[i - 1] != u':')) {
            // Neither colon of "a::b" gets here: the first is not followed by a name start, the
            // second has a colon before it. In ":Chave, 1" the run stops at the comma and gives
            // "Chave".
            qsizetype end = i + 1;
            while (end < n && isNameChar(sql[end])) {
                ++end;
            }
            onBind(sql.mid(i + 1, end - i - 1));
            i = end;
        } else {
            ++i;
        }
    }
}

} // namespace

QStringList bindNames(const QString& sql)
{
    QStringList names;
    QSet<QString> seen;
    scan(
        sql,
        [&](const QString& name) {
            if (!seen.contains(name.toUpper())) {
                seen.insert(name.toUpper());
                names.append(name);
            }
        },
        [](const QString&) {});
    return names;
}

QStringList bindSpellings(const QString& sql)
{
    QStringList names;
    scan(
        sql,
        [&](const QString& name) {
            if (!names.contains(name)) {
                names.append(name);
            }
        },
        [](const QString&) {});
    return names;
}

QSet<QString> quotedIdentifiers(const QString& sql)
{
    QSet<QString> quoted;
    scan(
        sql, [](const QString&) {}, [&](const QString& id) { quoted.insert(id); });
    return quoted;
}

} // namespace session
