// The session scope: the globals live exactly as long as the scope, however its holder ends.
#include "demodb.h"

#include "session/dbconnection.h"
#include "session/error.h"
#include "session/globallibrary.h"
#include "session/sessionscope.h"
#include "session/settingstext.h"

#include <QSqlDatabase>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace
{

using session::Global_Library;
using session::SessionScope;

// A test body as the fixtures write them: a session installed, then an assertion that fails
// and returns early.
void failingTestBody()
{
    SessionScope scope;
    scope.connect(session::SettingsText::parse(testdemo::settings(testdemo::folder())));
    ASSERT_EQ(Global_Library, &scope.module());
    ASSERT_TRUE(false) << "planted failure";
}

TEST(SessionScope, AFailingTestBodyCannotLeaveTheSessionGlobalSet)
{
    EXPECT_FATAL_FAILURE(failingTestBody(), "planted failure");
    EXPECT_EQ(Global_Library, nullptr);
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty()) << "the connection went with it";
}

TEST(SessionScope, AnExceptionClearsTheGlobalToo)
{
    EXPECT_THROW(
        {
            SessionScope scope;
            throw std::runtime_error("out of the holder");
        },
        std::runtime_error);
    EXPECT_EQ(Global_Library, nullptr);
}

// Stands for the search dialogs: records what it sees when it is made and destroyed.
struct Probe : session::ScopedShared {
    explicit Probe(session::TGlobal_Library** seenAtEnd) : seenAtEnd(seenAtEnd)
    {
        seenAtStart = Global_Library;
    }
    ~Probe() override { *seenAtEnd = Global_Library; }
    static inline session::TGlobal_Library* seenAtStart = nullptr;
    session::TGlobal_Library** seenAtEnd;
};

TEST(SessionScope, SharedObjectsLiveInsideTheInstalledSession)
{
    session::TGlobal_Library* seenAtEnd = nullptr;
    session::TGlobal_Library* module = nullptr;
    {
        SessionScope scope([&] { return std::make_unique<Probe>(&seenAtEnd); });
        module = &scope.module();
        EXPECT_EQ(Global_Library, module);
    }
    EXPECT_EQ(Probe::seenAtStart, module) << "made after the session module is installed";
    EXPECT_EQ(seenAtEnd, module) << "destroyed before the session module goes";
    EXPECT_EQ(Global_Library, nullptr);
}

TEST(SessionScope, ASecondScopeIsRefusedAndTheFirstStays)
{
    SessionScope first;
    EXPECT_THROW(SessionScope second, session::Error);
    EXPECT_EQ(Global_Library, &first.module());
}

TEST(SessionScope, ASharedObjectThatFailsLeavesNoGlobal)
{
    EXPECT_THROW(SessionScope([]() -> std::unique_ptr<session::ScopedShared> {
                     throw session::Error(QStringLiteral("no dialogs"));
                 }),
                 session::Error);
    EXPECT_EQ(Global_Library, nullptr);
}

} // namespace
