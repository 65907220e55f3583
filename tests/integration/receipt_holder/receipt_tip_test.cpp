// Tips entered on a paid receipt: the cash received and the change they imply, what reaches the
// store server, and what the list shows when the server does not take them.

#include "tests/integration/receipt_holder/receipt_holder_fixture.h"

#include "app/core/translator.h"
#include "tests/support/json_keys.h"

namespace brevane::test {
namespace {

// One row of the table below: the amounts put on a receipt, then the cash received and change
// expected once the tip is worked in. Rows are filled by position, so the field order matters.
struct TipCase
{
    const char *name;
    double credit, other, coupon, voucher, total, received, change, cashTip;
    double expectedReceived, expectedChange;
};

Receipt receiptOfTipCase(const TipCase &c)
{
    Receipt r;
    r.credit = c.credit;
    r.other = c.other;
    r.coupon = c.coupon;
    r.totalAmount = c.total;
    r.cashReceived = c.received;
    r.cashChange = c.change;
    r.cashtip = c.cashTip;
    r.credittip = 7; // never part of the cash
    // The voucher is entered as a promotion of type Voucher, not as an amount field; a value of 0
    // adds no promotion at all.
    if (c.voucher > 0) {
        ReceiptItemDiscount voucher;
        voucher.paymentType = QStringLiteral("Voucher");
        voucher.paymentValue = c.voucher;
        r.promotions.append(voucher);
    }
    return r;
}

TEST(ReceiptTipCash, TheCashTipDecidesCashReceivedAndChange)
{
    // Cash due is the total less card, other, coupon and voucher, plus the cash tip. In the first
    // row 50 - 30 + 5 = 25 exceeds the 20 received, so received rises to 25 and change is 0; in
    // the second, 40 received stays and 15 goes back. Where the card covers the bill (60 of 50),
    // received becomes just the tip, 5.
    const TipCase cases[] = {
        // name, credit, other, coupon, voucher, total, received, change, tip -> received, change
        {"card short of the tip", 30, 0, 0, 0, 50, 20, 0, 5, 25, 0},
        {"card, cash covers tip", 30, 0, 0, 0, 50, 40, 0, 5, 40, 15},
        {"card with a coupon", 30, 0, 10, 0, 50, 10, 0, 5, 15, 0},
        {"card covers the bill", 60, 0, 0, 0, 50, 20, 3, 5, 5, 0},
        {"other payment", 0, 30, 0, 0, 50, 20, 0, 5, 25, 0},
        {"cash only, change left", 0, 0, 0, 10, 50, 60, 0, 5, 60, 15},
        {"cash only, short", 0, 0, 0, 10, 50, 40, 2, 5, 45, 0},
        {"card, cash tip of 0", 30, 0, 0, 0, 50, 40, 20, 0, 40, 20},
    };
    for (const TipCase &c : cases) {
        SCOPED_TRACE(c.name);
        Receipt r = receiptOfTipCase(c);
        ReceiptBloc::recomputeCashForTip(r);
        EXPECT_DOUBLE_EQ(r.cashReceived, c.expectedReceived);
        EXPECT_DOUBLE_EQ(r.cashChange, c.expectedChange);
        EXPECT_DOUBLE_EQ(r.credittip, 7);
    }
}

TEST_F(ReceiptHolderTest, AcceptedTipsReachTheServerCreditFirstAndTheListShowsThem)
{
    openList();
    select(1); // card 65000 (its 5000 tip in it) and cash 47000 (received 50000) of 102000
    Receipt edited = *bloc->selectedReceipt();
    edited.credittip = 8000;
    edited.cashtip = 6000;
    const size_t from = seen->size();
    send(UpdateTipRequest{edited});
    EXPECT_EQ(namesSince(from), (std::vector<std::string>{"ReceiptLoading", "ReceiptLoaded"}));
    // The loaded state carries no receipt, yet the bloc still has its selected one, which is
    // checked below with the new tip.
    EXPECT_FALSE(receiptViewOf(bloc->state()).receipt);

    const Json body = server.requests().last("POST", "/pos/receipt-input-tip/")->json();
    // The keys are checked on their own and then the values; the tips array compares in order, so
    // credit has to come before cash.
    EXPECT_EQ(keysOf(body), (std::vector<std::string>{"store_code", "open_date", "check_number",
                                                      "cash_change", "cash_received", "tips"}));
    // 102000 - 65000 = 37000 due in cash, plus the 6000 tip: 7000 back of the 50000 received.
    EXPECT_EQ(body, Json::parse(R"({"store_code":"ST01","open_date":"20260115","check_number":1,
        "cash_change":7000.0,"cash_received":50000.0,
        "tips":[{"tip_type":"credit","amount":8000.0},{"tip_type":"cash","amount":6000.0}]})"));
    // The last two requests show that the list is fetched again after the tips are sent. The tip
    // of 14000 below is 8000 credit plus 6000 cash.
    EXPECT_EQ(requestLines(server.requests().size() - 2),
              (std::vector<std::string>{"POST /pos/receipt-input-tip/", "GET /pos/receipts/"}));
    EXPECT_DOUBLE_EQ(listed(1).tip, 14000);
    EXPECT_DOUBLE_EQ(listed(1).cashReceived, 50000);
    EXPECT_DOUBLE_EQ(bloc->selectedReceipt()->tip, 14000);
    EXPECT_TRUE(alerts.settle().empty());
}

TEST_F(ReceiptHolderTest, TipsTheServerDidNotTakeAreNeverShownAsSaved)
{
    struct Case
    {
        const char *name;
        RouteFault fault;
        int restAlerts;
        bool failureState;
    };
    // Staff get one message either way. A 202 raises no REST alert, so the bloc emits a failure
    // state; a 500 already raises the alert, so no failure state is expected.
    const std::vector<Case> cases = {
        {"another success status", RouteFault::reply(202, Json{{"data", "OK"}}), 0, true},
        {"server error", RouteFault::error(500, "internalServerError"), 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Makes a new bloc and a new state log for each case, so neither selection nor states
        // carry over.
        openList();
        select(4);
        server.setFault("POST", "/pos/receipt-input-tip/", c.fault);
        alerts.clear();
        Receipt edited = *bloc->selectedReceipt();
        edited.cashtip = 3000;
        const size_t from = seen->size();
        const size_t lists = server.requests().count("GET", "/pos/receipts/");
        send(UpdateTipRequest{edited});
        const std::vector<std::string> names = namesSince(from);
        EXPECT_EQ(std::count(names.begin(), names.end(), "ReceiptRequestFailure"),
                  c.failureState ? 1 : 0);
        if (c.failureState) {
            // The failure is expected as the second state of the update, directly after the first
            // one at `from`.
            EXPECT_EQ(get<ReceiptRequestFailure>((*seen)[from + 1]).message,
                      brevane::tr(QStringLiteral("clientNotification.requestFailure")));
        }
        EXPECT_EQ(names.back(), "ReceiptLoaded");
        // The list is fetched exactly once more whether or not a failure state came, which brings
        // the server's values back over the edited ones.
        EXPECT_EQ(server.requests().count("GET", "/pos/receipts/"), lists + 1);
        EXPECT_EQ(alerts.settle().size(), size_t(c.restAlerts));
        EXPECT_TRUE(notifier.alerts().isEmpty());
        EXPECT_DOUBLE_EQ(listed(4).tip, 0) << "the list shows the server's tips";
        EXPECT_DOUBLE_EQ(listed(4).cashReceived, 20000);
        server.clearFaults();
    }
}

} // namespace
} // namespace brevane::test
