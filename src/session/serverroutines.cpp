/*
 * Each routine runs one fixed query through a short-lived DataSet and reads a single field. The
 * clock and company routines let errors through, while the logo routines turn every failure into
 * an empty result.
 */
#include "session/serverroutines.h"

#include "session/dataset.h"
#include "session/globallibrary.h"

#include <QByteArray>

namespace session
{
namespace
{

// The column names in these queries are the ones passed to field() below, so change both together.
const QString kServerClockSql = QStringLiteral("SELECT SYSDATE AS Data FROM DUAL");
const QString kCompanySql =
    QStringLiteral("SELECT VORLA.PKG_VORLA.GET_EMPRESA AS EMPRESA FROM DUAL");
const QString kLogoSql = QStringLiteral("SELECT LOGOTIPO FROM VORLA_FIS.EMPRESA\n"
                                        " WHERE CODIGO_EMPRESA = VORLA.PKG_VORLA.GET_EMPRESA");

} // namespace

QDateTime DataHoraServidor(DbConnection& connection)
{
    DataSet query(&connection, kServerClockSql);
    query.open();
    const QDateTime value = query.field(QStringLiteral("Data")).toDateTime();
    query.close();
    return value;
}

double EmpresaAtual(DbConnection& connection)
{
    DataSet query(&connection, kCompanySql);
    query.open();
    return query.field(QStringLiteral("EMPRESA")).toDouble();
}

QDateTime DataHoraServidor()
{
    return DataHoraServidor(mainConnection());
}

std::optional<QImage> LogotipoEmpresa(DbConnection& connection)
{
    try {
        DataSet query(&connection, kLogoSql);
        query.open();
        if (query.eof()) {
            return std::nullopt;
        }
        const QVariant logo = query.field(QStringLiteral("LOGOTIPO"));
        if (logo.isNull()) {
            return std::nullopt;
        }
        QImage image;
        // Bytes that do not load as an image count as no logo, so a caller never receives a null
        // QImage.
        if (!image.loadFromData(logo.toByteArray(), "BMP")) {
            return std::nullopt;
        }
        return image;
    } catch (...) {
        // The reports print without a logo; a broken one must not stop them.
        return std::nullopt;
    }
}

std::optional<QImage> LogotipoEmpresa()
{
    // mainConnection() is evaluated before the other overload's try block is entered, so an
    // exception from it has to be caught here.
    try {
        return LogotipoEmpresa(mainConnection());
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace session
