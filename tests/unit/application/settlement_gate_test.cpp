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
// amounts, the same staff member, not timed clearly before the post left.
TEST(SettlementGateMatch, AmountsStaffAndTimeTellThisTillsPaymentFromAnother)
{
    const QDateTime posted =
        QDateTime::fromString(QStringLiteral("2026-01-15T11:30:00Z"), Qt::ISODate);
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
        {"server clock a few minutes behind",
         receipt([&](Receipt &r) { r.timePayment = posted.addSecs(-5 * 60); }), cashier, true},
        {"no payment time", receipt([](Receipt &r) { r.timePayment = QDateTime(); }), cashier,
         true},
        {"another staff member",
         receipt([](Receipt &r) { r.staffName = QStringLiteral("Do Van Owner"); }), cashier,
         false},
        {"paid an hour before the post",
         receipt([&](Receipt &r) { r.timePayment = posted.addSecs(-3600); }), cashier, false},
        {"other total", receipt([](Receipt &r) { r.totalAmount = 140000; }), cashier, false},
        {"other cash", receipt([](Receipt &r) { r.cashReceived = 200000; }), cashier, false},
        {"by card", receipt([](Receipt &r) { r.credit = 130000; }), cashier, false},
        {"with a cash tip", receipt([](Receipt &r) { r.cashtip = 10000; }), cashier, false},
        {"with a card tip", receipt([](Receipt &r) { r.credittip = 10000; }), cashier, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(SettlementGate::isOwnPayment(c.receipt, bill, c.staff, posted), c.own)
            << c.what;
    }
}

} // namespace
