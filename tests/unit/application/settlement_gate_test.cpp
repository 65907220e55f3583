#include "app/application/settlement/settlement_gate.h"
#include "app/core/iso_date_time.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

#include <ctime>

using namespace brevane;

namespace {

// What a failed post with each kind of answer leaves: may the server have recorded it? (A
// server timing out the request may still have acted on it.)
TEST(SettlementGateOutcome, UnknownWithoutAnAnswerAndOnAnyServerError)
{
    const struct
    {
        std::optional<int> status;
        bool unknown;
    } cases[] = {
        {std::nullopt, true}, // reset, time-out, refused connection
        {200, true},          // a reply of the wrong shape
        {204, true},          {301, false}, {400, false}, {401, false}, {404, false},
        {408, true},          {409, false}, {499, false}, {500, true},  {502, true},
        {503, true},          {504, true},  {599, true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(SettlementGate::unknownOutcome(c.status), c.unknown)
            << (c.status ? *c.status : 0);
    }
}

TEST(SettlementGateOutcome, OnlyAClosedOrderIsARefusalAsSettled)
{
    EXPECT_TRUE(SettlementGate::refusedAsSettled(
        ApiException(QStringLiteral("orderClosed"), 400, HttpErrorType::badResponse)));
    EXPECT_FALSE(SettlementGate::refusedAsSettled(
        ApiException(QStringLiteral("orderChanged"), 400, HttpErrorType::badResponse)));
    EXPECT_FALSE(SettlementGate::refusedAsSettled(
        ApiException(QStringLiteral("orderClosed"), 502, HttpErrorType::badResponse)));
    EXPECT_FALSE(SettlementGate::refusedAsSettled(
        ApiException(QStringLiteral("orderClosed"), std::nullopt, HttpErrorType::other)));
}

// A payment the server holds is this till's only when it is what this till posted: the same
// amounts, the same staff member.
TEST(SettlementGateMatch, AmountsAndStaffTellThisTillsPaymentFromAnother)
{
    const QDateTime posted =
        QDateTime::fromString(QStringLiteral("2026-01-15T11:30:00Z"), Qt::ISODate);
    const SettlementGate::Flight flight{posted, posted.addSecs(3), 0};
    Order bill;
    bill.totalAmount = 130000;
    bill.cashReceived = 150000;
    bill.credit = 0;
    bill.cashTip = 0;
    bill.creditTip = 0;
    User cashier;
    cashier.name = QStringLiteral("Tran Thi Cashier");
    cashier.displayName = QStringLiteral("Cashier");

    const auto receipt = [&](auto change) {
        Receipt r;
        r.totalAmount = 130000;
        r.cashReceived = 150000;
        r.staffName = cashier.name;
        r.timePayment = posted.addSecs(2);
        change(r);
        return r;
    };
    const struct
    {
        const char *what;
        Receipt receipt;
        std::optional<User> staff;
        bool own;
    } cases[] = {
        {"as posted", receipt([](Receipt &) {}), cashier, true},
        {"named by display name",
         receipt([](Receipt &r) { r.staffName = QStringLiteral("Cashier"); }), cashier, true},
        {"no staff on the receipt", receipt([](Receipt &r) { r.staffName.clear(); }), cashier,
         true},
        {"poster unknown", receipt([](Receipt &r) { r.staffName = QStringLiteral("Owner"); }),
         std::nullopt, true},
        {"no payment time", receipt([](Receipt &r) { r.timePayment = QDateTime(); }), cashier,
         true},
        {"another staff member",
         receipt([](Receipt &r) { r.staffName = QStringLiteral("Do Van Owner"); }), cashier, false},
        {"other total", receipt([](Receipt &r) { r.totalAmount = 140000; }), cashier, false},
        {"other cash", receipt([](Receipt &r) { r.cashReceived = 200000; }), cashier, false},
        {"by card", receipt([](Receipt &r) { r.credit = 130000; }), cashier, false},
        {"with a cash tip", receipt([](Receipt &r) { r.cashtip = 10000; }), cashier, false},
        {"with a card tip", receipt([](Receipt &r) { r.credittip = 10000; }), cashier, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(SettlementGate::matchOf(c.receipt, bill, c.staff, flight),
                  c.own ? SettlementGate::Match::Own : SettlementGate::Match::Other)
            << c.what;
    }
}

// The server times the post's payment while the post is on its way, by its own clock: from
// shortly before it left to its reply (or the moment the till learnt it failed), the clocks'
// difference read from the server's replies. A payment timed before it is another one; one timed
// after it, with the post's amounts and staff, is this post landing late or the same staff member
// paying elsewhere: asked about.
TEST(SettlementGateMatch, APaymentTimedBeforeThePostIsAnothersAndOneAfterItIsAsked)
{
    using Match = SettlementGate::Match;
    // The post left at 11:30:00 by the till's clock and its reply came 20 seconds later.
    const QDateTime left =
        QDateTime::fromString(QStringLiteral("2026-01-15T11:30:00Z"), Qt::ISODate);
    const QDateTime ended = left.addSecs(20);
    Order bill;
    bill.totalAmount = 130000;
    bill.cashReceived = 130000;
    const auto paidAt = [&](const QDateTime &at) {
        Receipt r;
        r.totalAmount = 130000;
        r.cashReceived = 130000;
        r.timePayment = at;
        return r;
    };
    constexpr qint64 kHour = 3600 * 1000;
    const struct
    {
        const char *what;
        SettlementGate::Flight flight;
        QDateTime timed; // by the server's clock
        Match match;
    } cases[] = {
        // The clocks agree.
        {"as it left", {left, ended, 0}, left, Match::Own},
        {"a second before it left (a clock read to the second)",
         {left, ended, 0},
         left.addSecs(-1),
         Match::Own},
        {"in its flight", {left, ended, 0}, left.addSecs(12), Match::Own},
        {"as its reply came", {left, ended, 0}, ended, Match::Own},
        {"half a minute after its end", {left, ended, 0}, ended.addSecs(29), Match::Own},
        {"a minute before it left", {left, ended, 0}, left.addSecs(-60), Match::Other},
        {"ten seconds before it left", {left, ended, 0}, left.addSecs(-10), Match::Other},
        {"five minutes before it left", {left, ended, 0}, left.addSecs(-300), Match::Other},
        {"40 seconds after its end", {left, ended, 0}, ended.addSecs(40), Match::After},
        {"a minute after its reply", {left, ended, 0}, ended.addSecs(60), Match::After},
        {"five minutes after its end", {left, ended, 0}, ended.addSecs(300), Match::After},
        {"three hours after", {left, ended, 0}, ended.addSecs(3 * 3600), Match::After},
        // The till's clock an hour ahead of the server's: the server times it an hour "earlier".
        {"till ahead, in its flight", {left, ended, -kHour}, left.addSecs(-3600 + 5), Match::Own},
        {"till ahead, before it left",
         {left, ended, -kHour},
         left.addSecs(-3600 - 120),
         Match::Other},
        {"till ahead, after its reply",
         {left, ended, -kHour},
         ended.addSecs(-3600 + 120),
         Match::After},
        {"till ahead, by the till's clock in its flight",
         {left, ended, -kHour},
         left.addSecs(5),
         Match::After},
        // The till's clock 50 minutes behind the server's.
        {"till behind, in its flight",
         {left, ended, 50 * 60000},
         left.addSecs(3000 + 5),
         Match::Own},
        {"till behind, before it left",
         {left, ended, 50 * 60000},
         left.addSecs(3000 - 120),
         Match::Other},
        {"till behind, after its reply",
         {left, ended, 50 * 60000},
         ended.addSecs(3000 + 120),
         Match::After},
        {"till behind, by the till's clock in its flight",
         {left, ended, 50 * 60000},
         left.addSecs(5),
         Match::Other},
        // The reply lost: the flight ends when the till learnt it failed.
        {"lost reply, before the failure was known",
         {left, ended, 0},
         ended.addSecs(-1),
         Match::Own},
        // The till stopped while it was on its way: no longer than the REST client waits.
        {"end not known, a minute after it left",
         {left, QDateTime(), 0},
         left.addSecs(60),
         Match::Own},
        {"end not known, an hour after it left",
         {left, QDateTime(), 0},
         left.addSecs(3600),
         Match::After},
        // A record written before the clocks were read: they may differ by ten minutes.
        {"clocks not read, five minutes before",
         {left, ended, std::nullopt},
         left.addSecs(-300),
         Match::Own},
        {"clocks not read, an hour before",
         {left, ended, std::nullopt},
         left.addSecs(-3600),
         Match::Other},
        {"clocks not read, three hours after",
         {left, ended, std::nullopt},
         ended.addSecs(3 * 3600),
         Match::After},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SettlementGate::matchOf(paidAt(c.timed), bill, std::nullopt, c.flight), c.match)
            << c.what;
}

// A payment time written with its zone is a moment; one written without is the store's clock on
// the wall, and the post's flight is taken to that wall clock before the two are compared. The
// till (and the store) run in the test zone; the server's "Date" names no zone of its own here.
TEST(SettlementGateMatch, APaymentTimeWithoutAZoneIsTheStoresWallClock)
{
    using Match = SettlementGate::Match;
    // The post left at 11:30:00 by the till's clock, as the store's wall clock says it.
    const QDateTime leftLocal(QDate(2026, 1, 15), QTime(11, 30), Qt::LocalTime);
    const QDateTime left = leftLocal.toUTC();
    const SettlementGate::Flight flight{left, left.addSecs(3), 0};
    const qint64 offset = leftLocal.offsetFromUtc();
    Order bill;
    bill.totalAmount = 130000;
    const struct
    {
        const char *what;
        QString written; // time_payment as the server wrote it
        Match match;
    } cases[] = {
        {"no zone, in the flight", QStringLiteral("2026-01-15T11:30:02"), Match::Own},
        {"no zone, fraction, in the flight", QStringLiteral("2026-01-15 11:30:01.250"), Match::Own},
        {"no zone, before", QStringLiteral("2026-01-15T11:25:00"), Match::Other},
        {"no zone, 40 seconds after", QStringLiteral("2026-01-15T11:30:43"), Match::After},
        {"no zone, five minutes after", QStringLiteral("2026-01-15T11:35:03"), Match::After},
        {"UTC, in the flight",
         left.addSecs(2).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('Z'),
         Match::Own},
        {"UTC, five minutes after",
         left.addSecs(303).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('Z'),
         Match::After},
        {"the store's offset, in the flight",
         leftLocal.addSecs(2).toOffsetFromUtc(int(offset)).toString(Qt::ISODate), Match::Own},
        {"another offset, the same moment",
         left.addSecs(2).toOffsetFromUtc(int(offset) + 3 * 3600).toString(Qt::ISODate), Match::Own},
        {"another offset, an hour before",
         left.addSecs(-3600).toOffsetFromUtc(int(offset) - 2 * 3600).toString(Qt::ISODate),
         Match::Other},
    };
    for (const auto &c : cases) {
        Receipt receipt;
        receipt.totalAmount = 130000;
        receipt.timePayment = readIsoDateTime(c.written).value_or(IsoDateTime{}).at;
        ASSERT_TRUE(receipt.timePayment.isValid()) << c.what;
        EXPECT_EQ(SettlementGate::matchOf(receipt, bill, std::nullopt, flight), c.match)
            << c.what << " " << c.written.toStdString();
    }
}

// Around the hour a change from summer time repeats, a payment time written without a zone is
// compared on the store's wall clock, as the flight is: the same reading on both sides, whichever
// of the two moments that reading names.
TEST(SettlementGateMatch, APaymentTimeWithoutAZoneComparesOnTheWallClockInTheRepeatedHour)
{
    using Match = SettlementGate::Match;
    const QByteArray zoneBefore = qgetenv("TZ");
    const auto restore = qScopeGuard([&] {
        if (zoneBefore.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", zoneBefore);
        tzset();
    });
    // 25 October 2026: Berlin's clocks go back from 03:00 to 02:00.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    const QDateTime firstTime = QDateTime::fromString(QStringLiteral("2026-10-25T00:30:00Z"),
                                                      Qt::ISODate); // 02:30 summer time
    const QDateTime secondTime = firstTime.addSecs(3600);           // 02:30 winter time
    Order bill;
    bill.totalAmount = 130000;
    Receipt receipt;
    receipt.totalAmount = 130000;
    receipt.timePayment = readIsoDateTime(QStringLiteral("2026-10-25T02:30:05"))->at;
    for (const QDateTime &left : {firstTime, secondTime}) {
        const SettlementGate::Flight flight{left, left.addSecs(10), 0};
        EXPECT_EQ(SettlementGate::matchOf(receipt, bill, std::nullopt, flight), Match::Own)
            << left.toString(Qt::ISODate).toStdString();
    }
}

} // namespace
