// Routines that read the database server's clock, the current company and its logo.
#pragma once

#include <QDateTime>
#include <QImage>

#include <optional>

namespace session
{

class DbConnection;

// The server's current date and time, to the second. Throws the database's error.
QDateTime DataHoraServidor(DbConnection& connection);
QDateTime DataHoraServidor(); // on Global_Library's connection

// The session's current company. Throws the database's error.
double EmpresaAtual(DbConnection& connection);

// The current company's logo (a Windows bitmap in VORLA_FIS.EMPRESA.LOGOTIPO), or nothing
// when there is none or it cannot be read. Never throws.
std::optional<QImage> LogotipoEmpresa(DbConnection& connection);
std::optional<QImage> LogotipoEmpresa();

} // namespace session
