// Waiting for a condition while events are processed, with the outcome reported to gtest.
//
// QtTest's QTRY_*, QCOMPARE and QVERIFY must not be used in gtest bodies: when they fail they
// log to QtTest's own result and return from the function, so gtest counts the test as passed.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

// Waits, processing events, until condition holds; false when timeoutMs pass first.
inline bool waitFor(const std::function<bool()>& condition, int timeoutMs = 20000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QTest::qWait(5);
    }
    return true;
}

// For ASSERT_TRUE / EXPECT_TRUE: condition comes to hold while events are processed.
inline ::testing::AssertionResult eventually(const std::function<bool()>& condition,
                                             int timeoutMs = 20000)
{
    if (waitFor(condition, timeoutMs)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "still false after " << timeoutMs << " ms";
}

// For ASSERT_TRUE / EXPECT_TRUE: actual() comes to equal expected while events are processed;
// a failure tells the last value seen.
template <class Actual, class T>
::testing::AssertionResult eventuallyEquals(Actual actual, const T& expected, int timeoutMs = 20000)
{
    if (waitFor([&] { return actual() == expected; }, timeoutMs)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "still " << ::testing::PrintToString(actual()) << " after " << timeoutMs
           << " ms, expected " << ::testing::PrintToString(expected);
}
