/*
 * Checks how Pipe turns dates and compact digit times into text. The Dates fixture pins the locale
 * to en_US before each test and clears it afterwards, because the override is static and would
 * carry over into later tests. Patterns come either from the settings edited through
 * ScopedSettings or from the call itself, and the compact times run as a table of cases.
 */
#include "app/core/file_reader.h"
#include "app/core/pipe.h"
#include "tests/support/scoped_settings.h"
#include "tests/support/test_env.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace brevane;

namespace {

class Dates : public ::testing::Test
{
protected:
    void SetUp() override { Pipe::setLocaleOverride(QStringLiteral("en_US")); }
    void TearDown() override { Pipe::setLocaleOverride(QString()); }
    test::ScopedSettings settings;
    const QDateTime morning{QDate(2026, 1, 15), QTime(9, 5, 7)};
};

TEST_F(Dates, ConfiguredPatternsUseTheCldrLetters)
{
    settings.config([&](FileReader::Settings &s) {
        s.dateFormat = QStringLiteral("yyyy/MM/dd (EEEE)");
        s.dateTimeFormat = QStringLiteral("dd-MM-yyyy hh:mm a");
    });
    EXPECT_EQ(Pipe::dateFormat(morning), QStringLiteral("2026/01/15 (Thursday)"));
    EXPECT_EQ(Pipe::dateTimeFormat(morning), QStringLiteral("15-01-2026 09:05 AM"));
    // Six hours after 09:05:07 is 15:05:07, so hh has to wrap to 03 while a changes to PM.
    EXPECT_EQ(Pipe::dateTimeFormat(morning.addSecs(6 * 3600)),
              QStringLiteral("15-01-2026 03:05 PM"));
    EXPECT_EQ(Pipe::dateFormat(morning, QStringLiteral("HH:mm:ss E")),
              QStringLiteral("09:05:07 Thu"));
    // Two quotes in a row stand for one apostrophe, and the quoted 'at' is copied as it is instead
    // of being read as pattern letters.
    EXPECT_EQ(Pipe::dateFormat(morning, QStringLiteral("MMM d, ''yy 'at' H")),
              QStringLiteral("Jan 15, '26 at 9"));
    EXPECT_EQ(Pipe::dateFormat(QDateTime()), QString());
}

TEST_F(Dates, ATimeIsWrittenInItsOwnZone)
{
    // Two different zones are tried, so a conversion to the machine's own zone shows up in at
    // least one of them wherever the test runs.
    const QDateTime utc(QDate(2026, 1, 15), QTime(23, 30), Qt::UTC);
    EXPECT_EQ(Pipe::dateFormat(utc, QStringLiteral("yyyy-MM-dd HH:mm")),
              QStringLiteral("2026-01-15 23:30"));
    const QDateTime tokyo(QDate(2026, 1, 15), QTime(8, 0), QTimeZone(9 * 3600));
    EXPECT_EQ(Pipe::dateFormat(tokyo, QStringLiteral("HH:mm")), QStringLiteral("08:00"));
}

TEST_F(Dates, NamesFollowTheLocale)
{
    Pipe::setLocaleOverride(QStringLiteral("ja"));
    EXPECT_EQ(Pipe::dateFormat(morning, QStringLiteral("EEEE")), QStringLiteral("木曜日"));
}

TEST_F(Dates, TodayAsANumber)
{
    test::ManualClock clock(QDateTime(QDate(2026, 12, 3), QTime(23, 59)));
    EXPECT_EQ(Pipe::nowDateFormatNumber(), 20261203);
}

struct CompactCase
{
    const char *text;
    const char *defaultValue;
    const char *expected;
};

class CompactTimes : public ::testing::TestWithParam<CompactCase>
{
};

TEST_P(CompactTimes, ByLength)
{
    const CompactCase c = GetParam();
    EXPECT_EQ(
        Pipe::timehhmmFormat(QString::fromLatin1(c.text), QString::fromLatin1(c.defaultValue)),
        QString::fromLatin1(c.expected));
}

// In these cases the length picks the form: 202612131845 has 12 digits, so its last four give
// 18:45. Lengths of 3 and 10 come back unchanged, and the default replaces empty text only, so
// "930" ignores "x".
INSTANTIATE_TEST_SUITE_P(Cases, CompactTimes,
                         ::testing::Values(CompactCase{"", "", ""}, CompactCase{"", "--", "--"},
                                           CompactCase{"0930", "", "09:30"},
                                           CompactCase{"20261213", "", "2026/12/13"},
                                           CompactCase{"202612131845", "", "18:45"},
                                           CompactCase{"20261213184530", "", "18:45"},
                                           CompactCase{"2026121318", "", "2026121318"},
                                           CompactCase{"930", "x", "930"}));

} // namespace
