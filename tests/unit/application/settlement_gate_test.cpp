#include "app/application/settlement/settlement_gate.h"

#include <gtest/gtest.h>

using namespace brevane;

namespace {

// What a failed post with each kind of answer leaves: may the server have recorded it?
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
        {409, false},         {499, false}, {500, true},  {502, true},  {503, true},
        {504, true},          {599, true},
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
         receipt([](Receipt &r) { r.staffName = QStringLiteral("Do Van Owner"); }), cashier,
         false},
        {"other total", receipt([](Receipt &r) { r.totalAmount = 140000; }), cashier, false},
        {"other cash", receipt([](Receipt &r) { r.cashReceived = 200000; }), cashier, false},
        {"by card", receipt([](Receipt &r) { r.credit = 130000; }), cashier, false},
        {"with a cash tip", receipt([](Receipt &r) { r.cashtip = 10000; }), cashier, false},
        {"with a card tip", receipt([](Receipt &r) { r.credittip = 10000; }), cashier, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(SettlementGate::isOwnPayment(c.receipt, bill, c.staff, flight), c.own)
            << c.what;
    }
}

// The server times the post's payment while the post is on its way, by its own clock: from
// shortly before it left to its reply (or the moment the till learnt it failed), the clocks'
// difference read from the server's replies. A payment timed outside is another one.
TEST(SettlementGateMatch, OnlyAPaymentTimedWithinThePostsFlightIsThePosts)
{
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
        bool own;
    } cases[] = {
        // The clocks agree.
        {"as it left", {left, ended, 0}, left, true},
        {"a second before it left (a clock read to the second)", {left, ended, 0}, left.addSecs(-1),
         true},
        {"in its flight", {left, ended, 0}, left.addSecs(12), true},
        {"as its reply came", {left, ended, 0}, ended, true},
        {"a minute before it left", {left, ended, 0}, left.addSecs(-60), false},
        {"ten seconds before it left", {left, ended, 0}, left.addSecs(-10), false},
        {"five minutes before it left", {left, ended, 0}, left.addSecs(-300), false},
        {"a minute after its reply", {left, ended, 0}, ended.addSecs(60), false},
        {"three hours after", {left, ended, 0}, ended.addSecs(3 * 3600), false},
        {"a day after", {left, ended, 0}, ended.addDays(1), false},
        // The till's clock an hour ahead of the server's: the server times it an hour "earlier".
        {"till ahead, in its flight", {left, ended, -kHour}, left.addSecs(-3600 + 5), true},
        {"till ahead, before it left", {left, ended, -kHour}, left.addSecs(-3600 - 120), false},
        {"till ahead, after its reply", {left, ended, -kHour}, ended.addSecs(-3600 + 120), false},
        {"till ahead, by the till's clock in its flight", {left, ended, -kHour}, left.addSecs(5),
         false},
        // The till's clock two hours behind the server's.
        {"till behind, in its flight", {left, ended, 2 * kHour}, left.addSecs(7200 + 5), true},
        {"till behind, before it left", {left, ended, 2 * kHour}, left.addSecs(7200 - 120),
         false},
        {"till behind, after its reply", {left, ended, 2 * kHour}, ended.addSecs(7200 + 120),
         false},
        {"till behind, by the till's clock in its flight", {left, ended, 2 * kHour},
         left.addSecs(5), false},
        // The reply lost: the flight ends when the till learnt it failed.
        {"lost reply, before the failure was known", {left, ended, 0}, ended.addSecs(-1), true},
        // The till stopped while it was on its way: no longer than the REST client waits.
        {"end not known, a minute after it left", {left, QDateTime(), 0}, left.addSecs(60), true},
        {"end not known, an hour after it left", {left, QDateTime(), 0}, left.addSecs(3600),
         false},
        // A record written before the clocks were read: they may differ by ten minutes.
        {"clocks not read, five minutes before", {left, ended, std::nullopt}, left.addSecs(-300),
         true},
        {"clocks not read, an hour before", {left, ended, std::nullopt}, left.addSecs(-3600),
         false},
        {"clocks not read, three hours after", {left, ended, std::nullopt},
         ended.addSecs(3 * 3600), false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(SettlementGate::isOwnPayment(paidAt(c.timed), bill, std::nullopt, c.flight),
                  c.own)
            << c.what;
    }
}

} // namespace
