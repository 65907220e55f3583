// Opening a check bill, its category pages and cash, against the stand-in store server.

#include "tests/integration/check_bill_holder/check_bill_fixture.h"

using namespace brevane;
using namespace brevane::test;

namespace {

using CheckBillOpening = CheckBillHolderTest;

TEST_F(CheckBillOpening, OneOrderIsReloadedBeforeThePaymentCategories)
{
    // CashIn and Service are added so that the list of types below can show that the bloc leaves
    // them out.
    changeMasterData([](Json &m) {
        m["payment_categories"].push_back(checkBillPromotionJson("CashIn", "CASHIN"));
        m["payment_categories"].push_back(checkBillPromotionJson("Service", "SERVICE"));
    });
    open({demoOrder(1)});

    EXPECT_EQ(namesSince(0),
              (std::vector<std::string>{"Loading", "FetchCategoryPromotionsSuccess"}));
    const auto all = server.requests().all();
    // The order is fetched first, then the payments, each exactly once.
    ASSERT_EQ(requestLines(),
              (std::vector<std::string>{"GET /pos/order/", "GET /pos/master-data/Payments/"}));
    EXPECT_EQ(all[0].queryItem("cleaning"), "true");
    EXPECT_EQ(all[0].queryItem("data_return_type"), "compare");
    EXPECT_EQ(all[0].queryItem("order_sequence"), "1");

    QStringList types;
    for (const Promotion &category : bloc->categoryPromotions())
        types << category.type;
    EXPECT_EQ(types, (QStringList{"Cash", "Credit", "EMoney", "Voucher", "Unpaid"}));
    // Each overlay is closed before the next one opens; a busy without its done would leave the
    // screen covered.
    EXPECT_EQ(notifier.events, (QStringList{"busy:Fetching Order...", "done:Fetching Order...",
                                            "busy:Loading Promotion and Payment...",
                                            "done:Loading Promotion and Payment..."}));
    EXPECT_GT(bloc->total(), 0);
    EXPECT_EQ(bloc->due(), bloc->currentOrder().due);
}

TEST_F(CheckBillOpening, SeveralOrdersAreTakenAsHandedOver)
{
    // The bills are kept here so that the bloc's orders can be compared with what was handed in,
    // after the server's copy has been read.
    const QList<Order> bills{demoOrder(1), demoOrder(2)};
    open(bills);
    // The order is read once, for what receipts of it that stand paid; the bills stay as they
    // were handed over.
    EXPECT_EQ(requestLines(),
              (std::vector<std::string>{"GET /pos/order/", "GET /pos/master-data/Payments/"}));
    EXPECT_TRUE(isCheckBillState<CheckBillCategoriesLoaded>(bloc->state()));
    EXPECT_EQ(bloc->currentOrderIndex(), 0);
    ASSERT_EQ(bloc->orders().size(), 2);
    for (qsizetype i = 0; i < bills.size(); ++i) {
        EXPECT_EQ(bloc->orders()[i].orderCode, bills[i].orderCode);
        EXPECT_EQ(bloc->orders()[i].items, bills[i].items);
    }
    EXPECT_TRUE(bloc->paidBefore().isEmpty());
}

// A load that fails, or brings an order that does not decode whole: one alert, no overlay left,
// and nothing is paid or reprinted from the bill held.
TEST_F(CheckBillOpening, AFailedOrderLoadShowsOneAlertAndLeavesNoOverlay)
{
    struct Case
    {
        const char *name;
        std::function<void(Json &)> forge; // none: the server answers 500
        const char *told;
    };
    const Case cases[] = {
        {"answered 500", {}, "apiError.internalServerError"},
        {"a quantity of 1.5", [](Json &line) { line["quantity"] = 1.5; },
         "clientError.orderNotRead"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Order given = demoOrder(1);
        // An empty std::function converts to false, which selects the plain 500.
        if (c.forge) {
            // The body is the order's own JSON with only its first line altered and is answered
            // with 200, so the failure comes from decoding and not from transport.
            Json forged = Json{{"result", given.toJson()}};
            c.forge(forged["result"]["items"][0]);
            server.setFault("GET", "/pos/order/", RouteFault::reply(200, forged).times(1));
        } else {
            server.setFault("GET", "/pos/order/", RouteFault::reply(500).times(1));
        }
        notifier.events.clear();
        open({given});
        const std::vector<HttpError> &told = alerts.settle();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].message, QLatin1String(c.told));
        // The failure is announced again, for the screen to follow it.
        EXPECT_EQ(namesSince(0), (std::vector<std::string>{"Loading", "Loading"}));
        // The promotion overlay never appears, because the opening stops at the failed order.
        EXPECT_EQ(notifier.events,
                  (QStringList{"busy:Fetching Order...", "done:Fetching Order..."}));
        // The bloc still holds the order it was given, with none of the forged data mixed in.
        EXPECT_EQ(bloc->currentOrder().toJson(), given.toJson());
        EXPECT_TRUE(bloc->categoryPromotions().isEmpty());
        EXPECT_TRUE(bloc->openingFailed());
        // Cleared after the failed opening, so that any line found below comes from the three
        // events that try to pay or reprint.
        server.requests().clear();
        send(CheckBillPaymentRequest{});
        send(CheckBillHandlePaymentRequest{});
        send(CheckBillReprintRequest{});
        EXPECT_TRUE(requestLines().empty()) << "nothing paid";
        // The alerts outlive the case, and the next one again expects exactly one.
        alerts.clear();
    }
}

TEST_F(CheckBillOpening, PaymentsOnTheOrderAreTakenOver)
{
    // The payments are put on the server's order before opening, because the opening reloads the
    // order and takes them from that copy.
    changeServerOrder(1, [](Json &order) {
        order["promotions"] = Json::array(
            {checkBillPromotionJson("Credit", "VISA"), checkBillPromotionJson("Unpaid", "COMPANY"),
             checkBillPromotionJson("Voucher", "VC50K", Json(), 50000)});
    });
    open({demoOrder(1)});
    ASSERT_EQ(bloc->creditPromotions().size(), 1);
    EXPECT_EQ(bloc->creditPromotions()[0], bloc->currentOrder().creditPromotions()[0]);
    ASSERT_TRUE(bloc->unpaidPromotion());
    EXPECT_EQ(bloc->unpaidPromotion()->code, "COMPANY");
    ASSERT_EQ(bloc->voucherPromotions().size(), 1);
    EXPECT_EQ(bloc->voucherPromotions()[0].value, 50000);
}

TEST(CheckBillAmounts, BelowOneShowsZeroOnlyWithoutDecimals)
{
    struct Case
    {
        double amount;
        int digits;
        QString shown;
    };
    // Without decimals, 0.5 is shown as "0" instead of being rounded up, and so is -20. With two
    // decimals 0.5 becomes "0.50", but an exact zero is still the bare "0".
    const Case cases[] = {{0.5, 0, "0"},    {0, 0, "0"}, {-20, 0, "0"},     {1500, 0, "1,500"},
                          {0.5, 2, "0.50"}, {0, 2, "0"}, {12.3, 2, "12.30"}};
    for (const Case &c : cases)
        EXPECT_EQ(CheckBillBloc::formatCheckBillAmount(c.amount, c.digits), c.shown)
            << c.amount << " with " << c.digits;
}

class CheckBillPages : public CheckBillHolderTest
{
protected:
    // Swaps all vouchers in the master data and leaves other payment types as they are. Call it
    // before open(), which is when the payments are loaded.
    void replaceVouchers(const Json &vouchers)
    {
        changeMasterData([&](Json &m) {
            Json kept = Json::array();
            for (const Json &p : m["promotions"]) {
                if (p.value("payment_type", "") != "Voucher")
                    kept.push_back(p);
            }
            for (const Json &v : vouchers)
                kept.push_back(v);
            m["promotions"] = kept;
        });
    }
};

TEST_F(CheckBillPages, PagesHold24AndSubTypesAreFiled)
{
    struct Case
    {
        int count;
        bool lastWithoutSubType;
        std::vector<int> pageSizes;
        bool hasSubType;
        QStringList groups;
    };
    // 25 vouchers spill one onto a second page, while exactly 24 must not leave an empty page
    // behind. In the third case two of the three are "Gift" and the last has no sub-type: it is
    // filed under "Default", the page shows only the two gifts, and hasSubType is false.
    const Case cases[] = {{25, false, {24, 1}, true, {"Gift"}},
                          {24, false, {24}, true, {"Gift"}},
                          {3, true, {2}, false, {"Default", "Gift"}}};
    for (const Case &c : cases) {
        Json vouchers = Json::array();
        for (int i = 0; i < c.count; ++i) {
            // Only the last voucher of a case can lack a sub-type; it is then given as null.
            const bool plain = c.lastWithoutSubType && i == c.count - 1;
            vouchers.push_back(checkBillPromotionJson("Voucher", "V" + std::to_string(i),
                                                      plain ? Json() : Json("Gift"), 1000));
        }
        replaceVouchers(vouchers);
        open({demoOrder(1), demoOrder(2)});
        openCategory("Voucher");
        std::vector<int> sizes;
        for (const auto &page : bloc->promotionPages())
            sizes.push_back(int(page.size()));
        EXPECT_EQ(sizes, c.pageSizes) << c.count;
        EXPECT_EQ(bloc->hasSubType(), c.hasSubType) << c.count;
        EXPECT_EQ(bloc->promotionGroups().keys(), c.groups) << c.count;
    }
}

TEST_F(CheckBillPages, TheSubTypeChosenIsShownAgainForItsCategory)
{
    replaceVouchers(Json::array({checkBillPromotionJson("Voucher", "VA", "Gift", 1000),
                                 checkBillPromotionJson("Voucher", "VB", "Paper", 1000)}));
    open({demoOrder(1), demoOrder(2)});
    openCategory("Voucher");
    // Before any choice is made, the "Gift" vouchers are the ones shown.
    ASSERT_TRUE(onPages("VA"));
    send(CheckBillSelectSubTypeRequest{"Paper"});
    EXPECT_TRUE(onPages("VB"));
    // Going through another category shows that the choice is kept per category and not just left
    // on the page.
    openCategory("Credit");
    EXPECT_TRUE(onPages("VISA"));
    openCategory("Voucher");
    EXPECT_TRUE(onPages("VB"));
    EXPECT_FALSE(onPages("VA"));
    EXPECT_EQ(bloc->selectedSubTypes().value("Voucher"), "Paper");
}

// An order that already carries one 50,000 note, so opening Cash turns denominations on.
class CheckBillDenominations : public CheckBillHolderTest
{
protected:
    void SetUp() override
    {
        Json noteJson;
        const Json masterData = server.data().get("master_data");
        // The note is copied from the master data so that the order's payment matches the
        // denomination offered on the Cash page.
        for (const Json &p : masterData["promotions"]) {
            if (p.value("payment_code", "") == "CASH50K")
                noteJson = p;
        }
        noteJson["quantity"] = 1;
        // Changing the server's order is enough, as open() reloads it from there.
        changeServerOrder(1, [&](Json &order) { order["promotions"] = Json::array({noteJson}); });
        open({demoOrder(1)});
        openCategory("Cash");
        // Both pointers are entries of the pages on display, so the tests can read quantities from
        // them after each event.
        note = onPages("CASH50K");
        coin = onPages("CASH1000");
        ASSERT_TRUE(note && coin);
    }
    PromotionPtr note;
    PromotionPtr coin;
};

TEST_F(CheckBillDenominations, OpeningCashFollowsTheCashOnTheOrder)
{
    EXPECT_TRUE(bloc->useCashType());
    EXPECT_EQ(note->quantity, 1);
    // The order and the page share one object, so a quantity changed through either is seen by
    // both.
    EXPECT_EQ(bloc->currentOrder().cashPromotions().value(0), note);
    EXPECT_EQ(bloc->cashReceived(), 50000);

    settings.config([&](FileReader::Settings &s) {
        s.useCashType = true; // the configuration does not decide for a check bill
    });
    open({demoOrder(2)});
    openCategory("Cash");
    // The second demo order carries no cash, so the mode stays off even with the setting turned
    // on.
    EXPECT_FALSE(bloc->useCashType());
}

TEST_F(CheckBillDenominations, ATypedQuantityIsCappedOrIgnored)
{
    struct Case
    {
        qint64 startAt;
        std::optional<qint64> typed;
        qint64 endsAt;
    };
    // 95 + 10 stops at 99, and 0 + 10 gives 10. A typed 120 is out of range, so the press leaves 3
    // as it was. With nothing typed a press adds one, and 99 becomes 100: the cap applies to typed
    // quantities only.
    const Case cases[] = {{95, 10, 99}, {0, 10, 10}, {3, 120, 3}, {99, std::nullopt, 100}};
    for (const Case &c : cases) {
        coin->quantity = c.startAt;
        if (c.typed)
            send(CheckBillSetCashQuantityRequest{*c.typed});
        // A typed quantity above 99 is held as -1, the mark that makes the next press do nothing;
        // 0 means nothing typed.
        EXPECT_EQ(bloc->cashQuantity(), c.typed ? (*c.typed > 99 ? -1 : *c.typed) : 0);
        send(CheckBillDenominationPressed{coin});
        EXPECT_EQ(coin->quantity, c.endsAt) << c.startAt;
        EXPECT_TRUE(bloc->currentOrder().isContainsPromotion(*coin));
        EXPECT_EQ(bloc->cashQuantity(), 0) << "reset once cash was received";
        // Makes sure that no typed quantity is left over for the next case.
        send(CheckBillSetCashQuantityRequest{0});
    }
}

TEST_F(CheckBillDenominations, AKeypadValueBecomesTheSelectedCountBelow99)
{
    send(CheckBillSelectCashRequest{coin});
    ASSERT_EQ(checkIsSelectedCashPromotion(bloc->promotionPages()), coin);
    size_t from = seen->size();
    // 99 is already too large for a count and is dropped without a state; 98 is the highest value
    // accepted.
    send(CheckBillCashInRequest{99});
    EXPECT_EQ(seen->size(), from);
    send(CheckBillCashInRequest{98});
    EXPECT_EQ(namesSince(from), (std::vector<std::string>{"Loading", "IncreQuantityCashSuccess"}));
    EXPECT_EQ(coin->quantity, 98);
    EXPECT_FALSE(coin->isSelected);
    // The note from the order still counts: 50000 + 98 * 1000 = 148000.
    EXPECT_EQ(bloc->cashReceived(), 50000 + 98 * 1000);
    // Nothing selected any more: a keypad value in denomination mode announces nothing.
    from = seen->size();
    send(CheckBillCashInRequest{5});
    EXPECT_EQ(seen->size(), from);
}

TEST_F(CheckBillDenominations, DenominationHandlersAreSilentWhileTheModeIsOff)
{
    // Switching the mode off also empties the order's cash and sets the note's quantity back to 0.
    send(CheckBillToggleCashTypeRequest{});
    EXPECT_FALSE(bloc->useCashType());
    EXPECT_TRUE(bloc->currentOrder().cashPromotions().isEmpty());
    EXPECT_EQ(note->quantity, 0);
    // One index covers all six events below, and it still serves for the keypad check because none
    // of them emits a state.
    const size_t from = seen->size();
    send(CheckBillSelectCashRequest{coin});
    send(CheckBillSetCashQuantityRequest{3});
    send(CheckBillDenominationPressed{coin});
    send(CheckBillIncreaseCashRequest{});
    send(CheckBillDecreaseCashRequest{});
    send(CheckBillDeleteCashQuantityRequest{});
    EXPECT_EQ(seen->size(), from);
    EXPECT_EQ(coin->quantity, 0);

    // Out of denomination mode the keypad value is the cash received.
    send(CheckBillCashInRequest{1000000});
    EXPECT_EQ(namesSince(from), (std::vector<std::string>{"Loading", "CashInSuccess"}));
    EXPECT_EQ(bloc->cashReceived(), 1000000);
    EXPECT_EQ(bloc->change(), bloc->currentOrder().change);
    // The demo order costs less than 1000000, so change must be due.
    EXPECT_GT(bloc->change(), 0);
}

TEST_F(CheckBillDenominations, DecreasingTheOnlyNoteToNothingClearsTheCash)
{
    // A decrease acts on the selected denomination, so the note is selected first; its quantity
    // then goes from 1 to 0.
    send(CheckBillSelectCashRequest{note});
    send(CheckBillDecreaseCashRequest{});
    EXPECT_EQ(note->quantity, 0);
    EXPECT_EQ(bloc->cashReceived(), 0);
    EXPECT_TRUE(bloc->currentOrder().cashPromotions().isEmpty());
}

TEST_F(CheckBillDenominations, DeleteCashTakesEveryNoteOff)
{
    // Adds a second denomination, so that the deletion has more than the order's own note to
    // clear. No selection is made, unlike for a decrease.
    send(CheckBillDenominationPressed{coin});
    send(CheckBillDeleteCashRequest{});
    EXPECT_TRUE(bloc->currentOrder().cashPromotions().isEmpty());
    EXPECT_EQ(note->quantity, 0);
    EXPECT_EQ(coin->quantity, 0);
    EXPECT_EQ(bloc->cashReceived(), 0);
}

TEST_F(CheckBillDenominations, ATipIsTheCashTip)
{
    const size_t from = seen->size();
    send(CheckBillInputTipRequest{3000});
    // The tip passes through the cash state first and then refreshes the promotions, all from one
    // event.
    EXPECT_EQ(namesSince(from),
              (std::vector<std::string>{"Loading", "CashInSuccess", "FetchPromotionsSuccess"}));
    EXPECT_EQ(bloc->currentOrder().cashTip, 3000);
    // With no other tip entered, the total tip equals the cash tip.
    EXPECT_EQ(bloc->tip(), 3000);
}

} // namespace
