/*
 * Runs one table of date texts through the ISO reader and through the staff, receipt and customer
 * records that carry times. The first test checks the reader against the table; the second uses
 * the reader's result as the reference for the records, so all of them must accept and refuse the
 * same texts.
 */
#include "app/core/iso_date_time.h"
#include "app/domain/customer/customer.h"
#include "app/domain/receipt/receipt.h"
#include "app/domain/user.h"

#include "tests/unit/domain_records/qt_printers.h"

#include <gtest/gtest.h>

using namespace brevane;

namespace {

// An invalid utc on an accepted text means that it had no zone, and the result is then expected in
// local time.
struct IsoCase
{
    const char *text;
    bool read;
    QDateTime utc;        // when the text carries a zone
    int microseconds = 0; // below the millisecond
};

QDateTime isoUtc(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

const std::vector<IsoCase> &isoCases()
{
    // Expected moments are already shifted to UTC: 10:20:30 at +09:00 becomes 01:20:30, and at
    // -0130 it becomes 11:50:30. The fraction .123456 splits into 123 milliseconds and 456
    // microseconds.
    static const std::vector<IsoCase> table = {
        {"2024-03-05T10:20:30Z", true, isoUtc(2024, 3, 5, 10, 20, 30)},
        {"2024-03-05t10:20:30.123456+09:00", true, isoUtc(2024, 3, 5, 1, 20, 30, 123), 456},
        {"20240305T102030-0130", true, isoUtc(2024, 3, 5, 11, 50, 30)},
        {"2024-03-05 10:20 +07", true, isoUtc(2024, 3, 5, 3, 20, 0)},
        {"2024-03-05T10:20:30,5Z", true, isoUtc(2024, 3, 5, 10, 20, 30, 500)},
        {"2024-03-05", true, {}},
        {"2024-03-05T10:20:30", true, {}},
        {"2024-03-05T10:20:30Z and more", false, {}},
        {"2024-03-05T10:20:30+24:00", false, {}},
        {"2024-02-30T10:20:30Z", false, {}},
        {"2024-03-05T25:00:00Z", false, {}},
        {"yesterday", false, {}},
        {"", false, {}},
    };
    return table;
}

TEST(IsoDateTime, ReadsTheServersFormsAndRefusesTheRest)
{
    for (const IsoCase &c : isoCases()) {
        SCOPED_TRACE(c.text);
        const std::optional<IsoDateTime> read = readIsoDateTime(QString::fromUtf8(c.text));
        // Must be an ASSERT, since a wrongly empty result would be dereferenced below.
        ASSERT_EQ(read.has_value(), c.read);
        if (!read)
            continue;
        if (c.utc.isValid()) {
            EXPECT_EQ(read->at.timeSpec(), Qt::UTC);
            EXPECT_EQ(read->at, c.utc);
        } else {
            EXPECT_EQ(read->at.timeSpec(), Qt::LocalTime);
        }
        EXPECT_EQ(read->microseconds, c.microseconds);
    }
}

// The staff, receipt and customer records read their times alike: a text one accepts, the others
// accept as the same moment.
TEST(IsoDateTime, StaffReceiptAndCustomerRecordsAgree)
{
    for (const IsoCase &c : isoCases()) {
        SCOPED_TRACE(c.text);
        const std::optional<IsoDateTime> read = readIsoDateTime(QString::fromUtf8(c.text));

        // Each record gets its own try block, so one refusal still lets the others run; an
        // optional left empty stands for a refusal.
        std::optional<QDateTime> staff;
        try {
            staff = User::fromJson(Json{{"name", "A"}, {"log_time", c.text}}).logTime;
        } catch (const DecodeError &) {
        }
        std::optional<QDateTime> paid;
        try {
            Json receipt{{"store_code", "S1"}, {"time_payment", c.text}};
            paid = Receipt::fromJson(receipt).timePayment;
        } catch (const DecodeError &) {
        }
        std::optional<QDateTime> login;
        try {
            login = Customer::fromJson(Json{{"last_login_time", c.text}}).lastLoginDateTime;
        } catch (const DecodeError &) {
        }

        EXPECT_EQ(staff.has_value(), c.read);
        EXPECT_EQ(paid.has_value(), c.read);
        EXPECT_EQ(login.has_value(), c.read);
        if (!read)
            continue;
        EXPECT_EQ(*staff, read->at);
        EXPECT_EQ(*paid, read->at);
        // The login time keeps whole seconds, so the reference loses its milliseconds first:
        // 01:20:30.123 is compared as 01:20:30.
        EXPECT_EQ(login->toUTC(), read->at.addMSecs(-read->at.time().msec()).toUTC());
    }
}

} // namespace
