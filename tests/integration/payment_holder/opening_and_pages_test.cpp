// Opening the payment screen and the promotion picker pages, against the stand-in store server.

#include "tests/integration/payment_holder/payment_holder_fixture.h"

using namespace brevane;
using namespace brevane::test;

namespace {

// Opens the payment screen against a test server, often after editing its data, then checks the
// requests sent, the states and overlay events, and what the holder keeps. promotionJson builds
// the records put into that data; a single order is reloaded on opening, so what a test writes on
// the server's copy reaches the holder. The later tests open a category and read its promotions as
// pages, 24 to a page, or 6 for a customer's e-promotions. Changes to the server's data therefore
// have to come before open(), and faults before the request they should hit.
Json promotionJson(const std::string &type, const std::string &code, Json subType = Json(),
                   double value = 0)
{
    return Json{{"payment_type", type},   {"payment_code", code},  {"payment_name", code},
                {"payment_value", value}, {"value_type", "money"}, {"promotion_sub_type", subType},
                {"quantity", 1},          {"promotion_id", code}};
}

using PaymentOpening = PaymentHolderTest;

TEST_F(PaymentOpening, LoadsCategoriesThenTheOrderAndDismissesEveryOverlay)
{
    changeMasterData([](Json &m) {
        // Two categories are added for the filter to drop; the seven others must remain.
        m["payment_categories"].push_back(promotionJson("CashIn", "CASHIN"));
        m["payment_categories"].push_back(promotionJson("CashOut", "CASHOUT"));
    });
    open({demoOrder(1)});

    EXPECT_EQ(namesSince(0),
              (std::vector<std::string>{"PaymentLoading", "FetchCategoryPromotionsSuccess"}));
    const auto all = server.requests().all();
    std::vector<std::string> paths;
    // Cuts off what stands before /pos/ so the comparison does not depend on the server's prefix.
    // A path without /pos/ would make substr throw, as rfind then gives npos.
    for (const auto &r : all)
        paths.push_back(r.method + " " + r.path.substr(r.path.rfind("/pos/")));
    ASSERT_GE(paths.size(), 2u);
    EXPECT_EQ(paths[0], "GET /pos/master-data/Payments/");
    EXPECT_EQ(paths[1], "GET /pos/order/");
    EXPECT_EQ(all[0].queryItem("store_code"), "ST01");
    EXPECT_EQ(all[0].queryItem("pos_code"), "01");
    EXPECT_EQ(all[1].queryItem("cleaning"), "true");
    EXPECT_EQ(all[1].queryItem("data_return_type"), "compare");
    EXPECT_EQ(all[1].queryItem("order_sequence"), "1");

    ASSERT_EQ(bloc->categoryPromotions().size(), 7);
    for (const Promotion &category : bloc->categoryPromotions()) {
        EXPECT_FALSE(category.isType(PaymentType::CashIn));
        EXPECT_FALSE(category.isType(PaymentType::CashOut));
    }
    EXPECT_EQ(notifier.events, (QStringList{"busy:Loading Promotion and Payment...",
                                            "done:Loading Promotion and Payment...",
                                            "busy:Fetching Order...", "done:Fetching Order..."}));
    // The reloaded order is the one being paid, with the engine's amounts copied.
    EXPECT_EQ(bloc->currentOrder().items.size(), 2);
    EXPECT_GT(bloc->total(), 0);
    EXPECT_EQ(bloc->due(), bloc->currentOrder().due);
    EXPECT_EQ(bloc->strTotal(), Pipe::currencyFormat(bloc->total(), 0));
}

TEST_F(PaymentOpening, SplitBillsAreNotReloaded)
{
    const QList<Order> bills{demoOrder(1), demoOrder(2)};
    open(bills);
    EXPECT_TRUE(isState<FetchCategoryPromotionsSuccess>(bloc->state()));
    // The order is read once, for what receipts of it that stand paid; the bills stay as they
    // were handed over.
    EXPECT_EQ(server.requests().count("GET", "/pos/order/"), 1u);
    ASSERT_EQ(bloc->orders().size(), 2);
    for (qsizetype i = 0; i < bills.size(); ++i) {
        EXPECT_EQ(bloc->orders()[i].orderCode, bills[i].orderCode);
        EXPECT_EQ(bloc->orders()[i].items, bills[i].items);
    }
    EXPECT_TRUE(bloc->paidBefore().isEmpty());
}

TEST_F(PaymentOpening, MirrorsThePaymentsTheOrderCarries)
{
    // The payments are put on the server's order, not on the one passed to open(), so they arrive
    // through the reload.
    changeServerOrder(1, [](Json &order) {
        Json discount = promotionJson("Discount", "MEMBER50K", "Members", 50000);
        Json voucher = promotionJson("Voucher", "VC50K", Json(), 50000);
        voucher["quantity"] = 2;
        order["promotions"] =
            Json::array({discount, voucher, promotionJson("Unpaid", "COMPANY"),
                         promotionJson("Credit", "VISA"), promotionJson("EMoney", "MOMO")});
    });
    open({demoOrder(1)});

    ASSERT_TRUE(bloc->billDiscountPromotion());
    EXPECT_EQ(bloc->billDiscountPromotion()->code, "MEMBER50K");
    ASSERT_EQ(bloc->voucherPromotions().size(), 1);
    EXPECT_EQ(bloc->voucherPromotions()[0].quantity, 2);
    // The value is the 50000 the order carries, not 2 x 50000: opening mirrors the record and does
    // not multiply it by the quantity.
    EXPECT_EQ(bloc->voucherPromotions()[0].value, 50000);
    // The holder's fields are the order's own records.
    EXPECT_EQ(bloc->voucherPromotions()[0].promotion, bloc->currentOrder().voucherPromotions()[0]);
    ASSERT_TRUE(bloc->unpaidPromotion());
    EXPECT_EQ(bloc->unpaidPromotion()->code, "COMPANY");
    ASSERT_EQ(bloc->creditPromotions().size(), 1);
    EXPECT_EQ(bloc->creditPromotions()[0]->code, "VISA");
    ASSERT_EQ(bloc->eMoneyPromotions().size(), 1);
    EXPECT_EQ(bloc->eMoneyPromotions()[0]->code, "MOMO");
    EXPECT_FALSE(bloc->serviceChargePromotion());
}

TEST_F(PaymentOpening, AppendsTheFirstServiceChargeForAServiceLine)
{
    // Three things are put in place before opening: the setting, a Service category and a line
    // flagged as service.
    settings.receipt([&](ReceiptConfig::Settings &s) { s.appendServiceCharge = true; });
    changeMasterData(
        [](Json &m) { m["payment_categories"].push_back(promotionJson("Service", "SERVICE")); });
    changeServerOrder(1, [](Json &order) { order["items"][0]["service_flag"] = true; });
    open({demoOrder(1)});

    ASSERT_TRUE(bloc->serviceChargePromotion());
    // SERVICE5 comes from the Service group fetched during opening, not from the category record,
    // whose code is SERVICE.
    EXPECT_EQ(bloc->serviceChargePromotion()->code, "SERVICE5");
    EXPECT_EQ(bloc->currentOrder().serviceChargePromotion(), bloc->serviceChargePromotion());
    EXPECT_EQ(server.requests().count("GET", "/pos/master-data/Service/"), 1u);
}

TEST_F(PaymentOpening, LooksUpTheCustomersEPromotionsOnlyWithTheCrmFeature)
{
    const Json customer = server.data().get("customers")["customers"][0];
    changeServerOrder(1, [&](Json &order) { order["customer"] = customer; });

    // The opening without the feature comes first, so that a count of 0 lookups can be checked
    // before the second opening sends one.
    open({demoOrder(1)}, {crmFeature(false)});
    EXPECT_EQ(server.requests().count("POST", "/pos/master-data/EPromotions/"), 0u);
    EXPECT_TRUE(bloc->ePromotions().isEmpty());
    ASSERT_TRUE(bloc->customer());
    EXPECT_EQ(bloc->pendingCustomer(), bloc->customer());

    open({demoOrder(1)}, {crmFeature(true)});
    const auto sent = server.requests().last("POST", "/pos/master-data/EPromotions/");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->json().value("search_text", Json()), "0901234567");
    // The demo customer's two item coupons and the bill coupon.
    EXPECT_EQ(bloc->ePromotions().size(), 3);
    EXPECT_TRUE(notifier.events.contains("done:Loading E-Promotion..."));
}

TEST_F(PaymentOpening, AFailedOpeningEndsInItsFailureAndARetryOpens)
{
    // The fault hits one order read, so the opening fails and the retry gets through.
    server.setFault("GET", "/pos/order/", RouteFault::reply(500).times(1));
    open({demoOrder(1)});
    EXPECT_TRUE(isState<FetchCategoryPromotionsFailure>(bloc->state()));
    EXPECT_EQ(alerts.waitFor(1).size(), 1u);
    // The overlay is dismissed on failure too; a last event of busy would leave it up.
    EXPECT_EQ(notifier.events.last(), "done:Fetching Order...");

    bloc->add(FetchCategoryPromotionsRequest{0});
    ASSERT_TRUE(waitUntil([&] { return isState<FetchCategoryPromotionsSuccess>(bloc->state()); }));
    EXPECT_EQ(alerts.settle().size(), 1u);
}

// SetUp prepares the server but does not open the order, because some tests still change the order
// or need the CRM feature.
class PaymentPages : public PaymentHolderTest
{
protected:
    // 25 cards of one sub-type, vouchers without one, discounts of two sub-types, seven item
    // coupons of the demo customer and one of another type.
    void SetUp() override
    {
        changeMasterData([](Json &m) {
            Json promotions = Json::array();
            // Leaves out the cards already there, so the 25 added below are the whole Credit
            // category and the page sizes can be counted.
            for (const Json &p : m["promotions"]) {
                if (p["payment_type"] != "Credit")
                    promotions.push_back(p);
            }
            for (int i = 1; i <= 25; ++i)
                promotions.push_back(promotionJson("Credit", "CARD" + std::to_string(i), "Cards"));
            m["promotions"] = promotions;
            Json coupons = Json::array();
            // Seven is one more than a page of 6 holds, so the coupons spill onto a second page.
            for (int i = 1; i <= 7; ++i) {
                Json coupon = promotionJson("ItemDiscount", "0901234567-C" + std::to_string(i),
                                            "Coupons", 10000);
                coupon["crm_source"] = "CRM";
                coupons.push_back(coupon);
            }
            Json other = promotionJson("EMoney", "0901234567-EM");
            other["crm_source"] = "CRM";
            coupons.push_back(other);
            m["e_promotions"] = coupons;
        });
        const Json customer = server.data().get("customers")["customers"][0];
        changeServerOrder(1, [&](Json &order) { order["customer"] = customer; });
    }
};

TEST_F(PaymentPages, CutsACategoryIntoPagesOf24InTheServersOrder)
{
    open({demoOrder(1)});
    const size_t from = seen->size();
    openCategory("Credit");
    EXPECT_EQ(namesSince(from),
              (std::vector<std::string>{"PaymentLoading", "ChangeCategoryPromotionSuccess",
                                        "FetchPromotionsSuccess"}));
    const PromotionPageMap &pages = bloc->promotionPages();
    // 25 cards in pages of 24 give page 0 with CARD1 to CARD24 and page 1 with CARD25; the keys
    // are checked first because the lines below index them.
    ASSERT_EQ(pages.keys(), (QList<int>{0, 1}));
    EXPECT_EQ(pages[0].size(), 24);
    EXPECT_EQ(pages[1].size(), 1);
    EXPECT_EQ(pages[0][0]->code, "CARD1");
    EXPECT_EQ(pages[1][0]->code, "CARD25");
    EXPECT_TRUE(bloc->isAllHaveSubType());
    EXPECT_EQ(bloc->promotionsBySubType().keys(), QStringList{"Cards"});
    const auto *shown = get_if<FetchPromotionsSuccess>(&bloc->state());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->promotionPages.size(), 2);
}

TEST_F(PaymentPages, PromotionsWithoutSubTypeAreDefaultAndOfferNoPicker)
{
    open({demoOrder(1)});
    openCategory("Voucher");
    // A promotion without a sub-type is filed under the key Default, which does not count as
    // having one, so isAllHaveSubType stays false.
    EXPECT_EQ(bloc->promotionsBySubType().keys(), QStringList{"Default"});
    EXPECT_FALSE(bloc->isAllHaveSubType());
    EXPECT_EQ(bloc->promotionPages()[0].size(), 3);
}

TEST_F(PaymentPages, ReopeningACategoryShowsTheSubTypeChosenThere)
{
    open({demoOrder(1)});
    openCategory("Discount");
    EXPECT_EQ(bloc->promotionPages()[0][0]->code, "HAPPY10"); // first sub-type met
    send(SelectSubPromotionTypeRequest{"Members"});
    EXPECT_EQ(bloc->promotionPages()[0][0]->code, "MEMBER50K");
    // Going through another category shows that the choice is remembered for Discount and not just
    // left on the page.
    openCategory("Credit");
    openCategory("Discount");
    EXPECT_EQ(bloc->promotionPages()[0][0]->code, "MEMBER50K");
}

TEST_F(PaymentPages, EPromotionsOfTheOpenedTypeOnlyInPagesOf6)
{
    open({demoOrder(1)}, {crmFeature(true)});
    // The eight coupons are held whatever their type: seven item discounts and one e-money.
    ASSERT_EQ(bloc->ePromotions().size(), 8);
    openCategory("ItemDiscount");
    const PromotionPageMap &ePages = bloc->ePromotionPages();
    ASSERT_EQ(ePages.keys(), (QList<int>{0, 1}));
    EXPECT_EQ(ePages[0].size(), 6);
    EXPECT_EQ(ePages[1].size(), 1);
    const auto *shown = get_if<FetchPromotionsSuccess>(&bloc->state());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->ePromotionPages.size(), 2);
    openCategory("Credit");
    // No coupon is a Credit one, so the pages from the last category must be gone rather than left
    // over.
    EXPECT_TRUE(bloc->ePromotionPages().isEmpty());
}

TEST_F(PaymentPages, CashDenominationsTakeTheOrdersCounts)
{
    changeServerOrder(1, [](Json &order) {
        Json note = promotionJson("Cash", "CASH100K", Json(), 100000);
        note["payment_name"] = "100,000";
        note["quantity"] = 3;
        order["promotions"] = Json::array({note});
    });
    open({demoOrder(1)});
    // Taken before the Cash category is loaded, to show that the order already has a record of its
    // own, which loading then replaces.
    const PromotionPtr held = bloc->currentOrder().cashPromotions().value(0);
    ASSERT_TRUE(held);
    openCategory("Cash");
    const PromotionPtr shown = onPages("CASH100K");
    ASSERT_TRUE(shown);
    // The count of 3 is carried from the order onto the page; a note the order does not hold shows
    // 0.
    EXPECT_EQ(shown->quantity, 3);
    EXPECT_EQ(onPages("CASH500K")->quantity, 0);
    // The order now holds the shown record itself.
    ASSERT_EQ(bloc->currentOrder().cashPromotions().size(), 1);
    EXPECT_EQ(bloc->currentOrder().cashPromotions()[0], shown);
}

TEST_F(PaymentPages, AFailedCategoryShowsNoPagesAndKeepsThePaymentLists)
{
    changeServerOrder(1, [](Json &order) {
        order["promotions"] = Json::array(
            {promotionJson("Credit", "CARD1", "Cards"), promotionJson("EMoney", "MOMO")});
    });
    open({demoOrder(1)});
    // Loads a category that works first, so there are pages for the failing one to clear.
    openCategory("Credit");
    ASSERT_EQ(bloc->creditPromotions().size(), 1);
    ASSERT_FALSE(bloc->promotionPages().isEmpty());

    // Set after Credit has loaded and without a limit on the number of hits, so the Voucher read
    // fails.
    server.setFault("GET", "/pos/master-data/{group}/", RouteFault::reply(500));
    const size_t from = seen->size();
    openCategory("Voucher");
    EXPECT_EQ(alerts.waitFor(1).size(), 1u);
    // The states are the same as for a category that loads; the failure shows in the alert and the
    // empty pages.
    EXPECT_EQ(namesSince(from),
              (std::vector<std::string>{"PaymentLoading", "ChangeCategoryPromotionSuccess",
                                        "FetchPromotionsSuccess"}));
    EXPECT_TRUE(bloc->promotionPages().isEmpty());
    EXPECT_TRUE(bloc->promotionsBySubType().isEmpty());
    // The payment lists come from the order, not from the opened category, so a failed load leaves
    // them alone.
    EXPECT_EQ(bloc->creditPromotions().size(), 1);
    EXPECT_EQ(bloc->eMoneyPromotions().size(), 1);
    EXPECT_EQ(alerts.settle().size(), 1u);
}

TEST(PaymentPromotionHelpers, SelectedCashComesFromTheLastPageHoldingOne)
{
    auto make = [](const char *code, bool selected) {
        auto p = std::make_shared<Promotion>();
        p->code = code;
        p->isSelected = selected;
        return p;
    };
    const PromotionPtr early = make("A", true);
    const PromotionPtr late = make("C", true);
    // Page 0 has A selected and page 1 has C and D. The later page wins over A, and within it the
    // first match, C, is the result.
    PromotionPageMap pages{{0, {early, make("B", false)}}, {1, {late, make("D", true)}}};
    EXPECT_EQ(checkIsSelectedCashPromotion(pages), late);
    EXPECT_FALSE(checkIsSelectedCashPromotion({{0, {make("E", false)}}}));

    const PromotionPtr paid = make("F", false);
    paid->customizeValue = 300;
    paid->applyValueInclude = 250;
    // Resets the record in place and returns the same pointer, so other holders of it see the
    // cleared amounts.
    EXPECT_EQ(setDefaultValuePromotion(paid), paid);
    EXPECT_EQ(paid->customizeValue, 0);
    EXPECT_EQ(paid->applyValueInclude, 0);
}

} // namespace
