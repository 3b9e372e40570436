// Server clock and company logo against the embedded demo database.
#include "demodb.h"

#include "session/dbconnection.h"
#include "session/globallibrary.h"
#include "session/serverroutines.h"
#include "session/settingstext.h"

#include <QBuffer>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{

// Checks two routines that read through a session's connection: the server's time, compared with
// the local clock around the call, and the logo of the company set on the module. The logo tests
// first write four different contents into a private copy of the database, then connect to it. A
// missing or unusable logo must come back as an empty optional, while a clock read without a
// connection must throw.
TEST(DataHoraServidor, ReadsTheServerClockToTheSecond)
{
    // Shifts the server clock two hours ahead, so a routine that returned the local time would
    // fail the bounds below.
    qputenv("RASTRO_SERVER_CLOCK_OFFSET", "7200");
    session::TGlobal_Library module;
    module.Connect(session::SettingsText::parse(testdemo::settings(testdemo::folder())));
    const QDateTime before = QDateTime::currentDateTime().addSecs(7200);
    const QDateTime server = session::DataHoraServidor(*module.DBXConnection());
    const QDateTime after = QDateTime::currentDateTime().addSecs(7200);
    // The variable belongs to the whole process, so it is removed before the first ASSERT, which
    // could leave the test early.
    qunsetenv("RASTRO_SERVER_CLOCK_OFFSET");
    ASSERT_TRUE(server.isValid());
    EXPECT_EQ(server.time().msec(), 0);
    // The server time has no milliseconds, so the lower bound drops them too: with before at
    // 10:00:00.750, a server time of 10:00:00 is still accepted.
    EXPECT_GE(server, before.addMSecs(-before.time().msec()));
    EXPECT_LE(server, after);
}

TEST(DataHoraServidor, FailsWithoutAConnection)
{
    session::TGlobal_Library module;
    EXPECT_ANY_THROW(session::DataHoraServidor(*module.DBXConnection()));
}

QByteArray bitmap()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

QByteArray png()
{
    QImage image(4, 3, QImage::Format_RGB32);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A copy of the demo database whose companies 1 to 4 hold: a bitmap, nothing, bytes that are
// no image, and a PNG (a picture, but not a Windows bitmap).
class LogoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        testdemo::copyTo(dir.path());
        {
            // The inner block destroys the query and the database handle before removeDatabase,
            // which Qt requires to be called with no handle in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "logo-fix");
            db.setDatabaseName(dir.filePath(QStringLiteral("VORLA_FIS.db")));
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.prepare("UPDATE EMPRESA SET LOGOTIPO = :L WHERE CODIGO_EMPRESA = :C"));
            // The second entry is a null of byte array type, which is bound as SQL NULL. Company n
            // gets entry n - 1.
            const QVariant logos[] = {bitmap(), QVariant(QMetaType::fromType<QByteArray>()),
                                      QByteArray("not a picture"), png()};
            for (int company = 1; company <= 4; ++company) {
                q.bindValue(":L", logos[company - 1]);
                q.bindValue(":C", company);
                ASSERT_TRUE(q.exec());
            }
        }
        QSqlDatabase::removeDatabase("logo-fix");
        module.Connect(session::SettingsText::parse(testdemo::settings(dir.path())));
    }

    QTemporaryDir dir;
    session::TGlobal_Library module;
};

TEST_F(LogoTest, CompanyWithABitmap)
{
    module.SetEmpresa(1);
    const std::optional<QImage> logo = session::LogotipoEmpresa(*module.DBXConnection());
    ASSERT_TRUE(logo.has_value());
    EXPECT_EQ(logo->size(), QSize(4, 3));
    // Size and colour together show that the stored picture was decoded, not merely found.
    EXPECT_EQ(logo->pixelColor(0, 0), QColor(Qt::red));
}

TEST_F(LogoTest, NoLogoUnreadableLogoOrNoCompanyRowGiveNothing)
{
    // In order: a null logo, bytes that are no image, a PNG, and a company number that SetUp gave
    // no logo.
    for (double company : {2.0, 3.0, 4.0, 99.0}) {
        module.SetEmpresa(company);
        EXPECT_FALSE(session::LogotipoEmpresa(*module.DBXConnection()).has_value()) << company;
    }
}

TEST_F(LogoTest, DatabaseFailureGivesNothing)
{
    module.DBXConnection()->close();
    EXPECT_FALSE(session::LogotipoEmpresa(*module.DBXConnection()).has_value());
    // The fixture creates its module directly, without a SessionScope, so the form without
    // arguments finds no session to use.
    EXPECT_FALSE(session::LogotipoEmpresa().has_value()); // no session module at all
}

} // namespace
