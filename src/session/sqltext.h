// Scanning of Oracle SQL text for bind names and quoted identifiers.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace session
{

// Bind names (":Chave" gives "Chave") in order of first appearance, each once. String
// literals, quoted identifiers and comments are skipped; "::" and ":=" are not binds.
QStringList bindNames(const QString& sql);
// Every distinct spelling of every bind (":Chave" and ":CHAVE" give both).
QStringList bindSpellings(const QString& sql);

// The double-quoted identifiers of a statement, unquoted ("Descrição").
QSet<QString> quotedIdentifiers(const QString& sql);

} // namespace session
