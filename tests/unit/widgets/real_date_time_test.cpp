/*
 * Checks the header's date and time texts against a clock moved by hand and a forced en_US locale,
 * so the machine's own time and language do not matter.
 */
#include "app/core/pipe.h"
#include "app/widgets/header/real_date_time.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

using namespace brevane;
using namespace brevane::test;

namespace {

class Clock24 : public ::testing::Test
{
protected:
    Clock24() { Pipe::setLocaleOverride(QStringLiteral("en_US")); }
    // Replaces the override so that later tests do not inherit en_US.
    ~Clock24() override { Pipe::setLocaleOverride(QString()); }
    ManualClock clock{QDateTime(QDate(2026, 12, 14), QTime(13, 5, 30))};
};

TEST_F(Clock24, ShowsTheConfiguredFormatsAndFollowsTheClock)
{
    RealDateTime header(22, true, true);
    EXPECT_EQ(header.timeString(), "13:05");

    RealDateTime top(22, false, false, Qt::AlignRight);
    EXPECT_EQ(top.dateString(), "Monday, Dec 14");
    EXPECT_EQ(top.timeString(), "1:05 PM");

    // From 13:05:30, 30 seconds reach 13:06:00, so both texts must change.
    clock.advance(30 * 1000);
    EXPECT_EQ(header.timeString(), "13:06");
    EXPECT_EQ(top.timeString(), "1:06 PM");
}

TEST_F(Clock24, StopsTickingWhenRemoved)
{
    {
        // The inner block destroys the widget before the tickers are counted again.
        RealDateTime shown;
        EXPECT_EQ(clock.activeTickers(), 1);
    }
    EXPECT_EQ(clock.activeTickers(), 0);
}

} // namespace
