// Amounts, item and bill promotions, and the payment or bill-check request of the handheld order.

#include "tests/integration/order_detail_holder/order_detail_fixture.h"

#include "app/core/translator.h"

using namespace brevane;
using namespace brevane::test;

namespace {

class OrderDetailPayment : public OrderDetailHolderTest
{
public:
    // The order's promotions as "code×quantity", in order.
    std::vector<std::string> promotionList() const
    {
        std::vector<std::string> list;
        // Code and quantity together tell a counted entry from a repeated one: two notes of one
        // code give "CASH100Kx2", two separate entries give "MOMOx1" twice.
        for (const PromotionPtr &p : bloc->order().promotions)
            list.push_back(p->code.toStdString() + "x" + std::to_string(p->quantity));
        return list;
    }
    void add(const std::string &code) { send(AddPromotionOrderEvent{masterPromotion(code)}); }
    // Removal passes a fresh copy of the master promotion, not the order's record, so the bloc has
    // to find the entry by its contents.
    void remove(const std::string &code) { send(RemovePromotionOrderEvent{masterPromotion(code)}); }
    void pay(bool isCheckBill = false)
    {
        bloc->add(PaymentOrderEvent{User{}, isCheckBill});
        ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }, 15000));
    }
    std::vector<RecordedRequest> payments()
    {
        return server.requests().matching("POST", "/pos/table-payment/");
    }
};

TEST_F(OrderDetailPayment, BillPromotionsAreAddedReplacedAndRemovedByTheirPaymentType)
{
    struct Case
    {
        const char *name;
        // Takes the fixture as an argument, because the lambdas of the table are built without
        // capturing it.
        std::function<void(OrderDetailPayment &)> steps;
        std::vector<std::string> promotions;
        double cashReceived;
    };
    // The payment type decides what a second add does: cash and vouchers count up, a card stays
    // single, a bill discount gives way to the next one, and e-money depends on its amount and on
    // whether it is paid. Only cash moves the cash received, here 2 × 100000 = 200000.
    const std::vector<Case> cases = {
        {"the same cash twice counts",
         [](auto &t) {
             t.add("CASH100K");
             t.add("CASH100K");
         },
         {"CASH100Kx2"},
         200000},
        {"the same voucher twice counts",
         [](auto &t) {
             t.add("VC50K");
             t.add("VC50K");
         },
         {"VC50Kx2"},
         0},
        {"the same card twice is one",
         [](auto &t) {
             t.add("VISA");
             t.add("VISA");
         },
         {"VISAx1"},
         0},
        {"a second bill discount replaces the first",
         [](auto &t) {
             t.add("HAPPY10");
             t.add("MEMBER50K");
         },
         {"MEMBER50Kx1"},
         0},
        {"an e-money payment worth nothing yet is replaced",
         [](auto &t) {
             t.add("MOMO");
             // Changes the order's own record through its shared pointer to reach an entry worth
             // nothing, which adding alone does not give.
             t.bloc->order().promotions.front()->applyValueInclude = 0;
             t.add("MOMO");
         },
         {"MOMOx1"},
         0},
        // E-money carries no amount without tax: the entry that took the bill stays, alone (no
        // entry of nothing beside it).
        {"an e-money payment with an amount stays alone",
         [](auto &t) {
             t.add("MOMO");
             ASSERT_GT(t.bloc->order().promotions.front()->applyValueInclude, 0);
             t.add("MOMO");
             EXPECT_GT(t.bloc->order().promotions.front()->applyValueInclude, 0);
         },
         {"MOMOx1"},
         0},
        {"a paid e-money payment stays",
         [](auto &t) {
             t.add("MOMO");
             t.bloc->order().promotions.front()->applyValueInclude = 0;
             // Being paid outweighs being worth nothing: unlike the unpaid entry above, this one
             // is kept, and the second add comes as an entry of its own.
             t.bloc->order().promotions.front()->isPaid = true;
             t.add("MOMO");
             EXPECT_TRUE(t.bloc->order().promotions.front()->isPaid);
         },
         {"MOMOx1", "MOMOx1"},
         0},
        {"removing the last cash clears the cash received",
         [](auto &t) {
             // The keyed 100000 must not come back once the last note is removed; the cash
             // received ends at 0.
             t.send(EnterAmountOrderEvent{100000, ActionPayment::cash});
             t.add("CASH100K");
             t.remove("CASH100K");
         },
         {},
         0},
        {"removing one of three cash leaves the other two",
         [](auto &t) {
             // The notes take the place of the keyed amount and are not added to it: three notes
             // make 150000, and taking one off leaves 100000. Adding them to the keyed cash would
             // end at 250000.
             t.send(EnterAmountOrderEvent{150000, ActionPayment::cash});
             for (int i = 0; i < 3; ++i)
                 t.add("CASH50K");
             t.remove("CASH50K");
         },
         {"CASH50Kx2"},
         100000},
        {"keyed cash drops the cash notes",
         [](auto &t) {
             t.add("CASH50K");
             t.add("VISA");
             // The other way round, a keyed amount replaces the notes: 70000 is received, not
             // 120000, and the card payment is left alone.
             t.send(EnterAmountOrderEvent{70000, ActionPayment::cash});
         },
         {"VISAx1"},
         70000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Loading again drops the promotions and cash of the case before, which the exact
        // comparison below relies on.
        load();
        c.steps(*this);
        EXPECT_EQ(promotionList(), c.promotions);
        EXPECT_EQ(bloc->order().cashReceived, c.cashReceived);
        EXPECT_TRUE(holds_alternative<order_detail::Loaded>(bloc->state()));
    }
}

TEST_F(OrderDetailPayment, ARevaluedPromotionTakesTheKeyedAmount)
{
    load();
    add("VCOPEN");
    const size_t from = seen->size();
    // The event carries a copy of the master promotion and the new amount; the entry already on
    // the order takes the 25000 as its customizeValue.
    send(UpdatePromotionOrderEvent{masterPromotion("VCOPEN"), 25000});
    EXPECT_EQ(bloc->order().promotions.front()->customizeValue, 25000);
    EXPECT_EQ(namesSince(from), (std::vector<std::string>{"Loading", "Loaded"}));
    EXPECT_EQ(get<order_detail::Loaded>(bloc->state()).selectedIndex, -1);
}

TEST_F(OrderDetailPayment, APromotionNeedsLines)
{
    const size_t from = seen->size();
    // No order has been loaded, so the bloc has no lines. The promotion is refused with an error,
    // and the list stays empty.
    add("CASH100K");
    EXPECT_EQ(messageOf<order_detail::Error>(from), "Order have no order item");
    EXPECT_TRUE(bloc->order().promotions.isEmpty());
}

TEST_F(OrderDetailPayment, ThePromotionButtonsKeepTheirOwnRecord)
{
    load();
    const auto button = std::make_shared<Promotion>(masterPromotion("MOMO"));
    // The event holds a copy of the button's promotion, so the order ends up with a record of its
    // own. If both shared one, paying or revaluing the order's entry would also change the button
    // for later orders.
    send(AddPromotionOrderEvent{*button});
    const PromotionPtr applied = bloc->order().emoneyPromotions().value(0);
    ASSERT_TRUE(applied);
    EXPECT_NE(applied, button);
    send(EPaymenSuccess{applied});
    EXPECT_TRUE(applied->isPaid);
    EXPECT_FALSE(button->isPaid) << "the button list's record is not the order's";
    EXPECT_NE(button->applyValueInclude, applied->applyValueInclude);
}

TEST_F(OrderDetailPayment, ItemPromotionsGoOnTheSelectedLineWithinItsQuantity)
{
    // A promotion from the CRM source is limited to the products it lists. This one names D101
    // only, so the table expects it refused on F102 and accepted on D101.
    Promotion crmOnly = masterPromotion("DRINK5K");
    crmOnly.crmSource = CRM_SOURCE::CRM;
    crmOnly.applyForItems = {QStringLiteral("D101")};
    struct Case
    {
        const char *name;
        bool select;
        QString menuCode;
        std::vector<Promotion> promotions;
        // The line's promotion afterwards ("" for none) and the refusal shown.
        QString applied;
        qint64 quantity;
        std::optional<QString> error;
    };
    // An item promotion goes on one selected line and counts up to that line's quantity. On F102 a
    // second STAFF50 is refused and the quantity stays 1, while F101 takes LUNCH10 twice. A
    // different code replaces the one already there.
    const std::vector<Case> cases = {
        {"no line selected", false, "F102", {masterPromotion("STAFF50")}, "", 0, std::nullopt},
        {"a line of the promotion",
         true,
         "F102",
         {masterPromotion("STAFF50")},
         "STAFF50",
         1,
         std::nullopt},
        {"beyond the line's quantity",
         true,
         "F102",
         {masterPromotion("STAFF50"), masterPromotion("STAFF50")},
         "STAFF50",
         1,
         tr(QStringLiteral("clientError.promotionExceedQuatity"))},
        {"within the line's quantity",
         true,
         "F101",
         {masterPromotion("LUNCH10"), masterPromotion("LUNCH10")},
         "LUNCH10",
         2,
         std::nullopt},
        {"another promotion replaces it",
         true,
         "F102",
         {masterPromotion("STAFF50"), masterPromotion("KIDS20")},
         "KIDS20",
         1,
         std::nullopt},
        {"a customer's promotion not for the product",
         true,
         "F102",
         {crmOnly},
         "",
         0,
         tr(QStringLiteral("clientError.cannotApplyItem"))},
        {"a customer's promotion for the product",
         true,
         "D101",
         {crmOnly},
         "DRINK5K",
         1,
         std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        load();
        const qsizetype index = lineOf(c.menuCode);
        // An index of -1 means no line is selected; the line is still looked up, so its promotions
        // can be checked to be empty.
        send(SelectOrderItemEvent{c.select ? index : -1});
        // Taken after the selection, so that only the states of the promotion events are compared.
        const size_t from = seen->size();
        for (const Promotion &p : c.promotions)
            send(AddPromotionOrderItemEvent{p});
        const OrderItem &line = bloc->order().items[index];
        if (c.applied.isEmpty()) {
            EXPECT_TRUE(line.promotions.isEmpty());
        } else {
            // An ASSERT, since front() below must not be called on an empty list.
            ASSERT_EQ(line.promotions.size(), 1);
            EXPECT_EQ(line.promotions.front()->code, c.applied);
            EXPECT_EQ(line.promotions.front()->quantity, c.quantity);
        }
        // Compares two optionals: a case without an error expects that no Error state came at all.
        EXPECT_EQ(messageOf<order_detail::Error>(from), c.error);
        EXPECT_FALSE(bloc->isUpdate()) << "promotions are not part of the order's equality";
        if (!c.select) {
            EXPECT_EQ(namesSince(from), (std::vector<std::string>{"Loading", "Loaded"}));
        }
    }
}

TEST_F(OrderDetailPayment, TipOtherAndResumeRecomputeWithoutSelection)
{
    load();
    // Selects a line first, so that the -1 in the states below is seen to come from the
    // recomputing and not from nothing having been selected.
    send(SelectOrderItemEvent{1});
    send(EnterAmountOrderEvent{5000, ActionPayment::tip});
    send(EnterAmountOrderEvent{1000, ActionPayment::other});
    EXPECT_EQ(bloc->order().cashTip, 5000);
    EXPECT_EQ(bloc->order().other, 1000);
    EXPECT_EQ(get<order_detail::Loaded>(bloc->state()).selectedIndex, -1);
    EXPECT_EQ(bloc->selectedIndex(), 1) << "the holder's selection stays";
    // Both events recompute the order and run through the same two states, so one loop covers
    // them.
    for (const OrderDetailListEvent &e : {OrderDetailListEvent{ResumeOrderSuccessEvent{}},
                                          OrderDetailListEvent{ReloadOrderSuccessEvent{}}}) {
        const size_t from = seen->size();
        bloc->add(e);
        ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }));
        EXPECT_EQ(namesSince(from), (std::vector<std::string>{"Loading", "Loaded"}));
    }
    const size_t from = seen->size();
    // Ends in a state of its own instead of Loaded, so a listener can tell the finished promotion
    // step from a plain recompute.
    send(AddPromotionOrderSuccessEvent{});
    EXPECT_EQ(namesSince(from),
              (std::vector<std::string>{"Loading", "AddPromotionOrderSuccessState"}));
}

TEST_F(OrderDetailPayment, CashBelowTheDueIsRefusedAndNothingIsPosted)
{
    load();
    // 1000 is less than the order's due, so the bloc refuses before anything is sent; after the
    // error it shows the order again.
    send(EnterAmountOrderEvent{1000, ActionPayment::cash});
    const size_t from = seen->size();
    pay();
    EXPECT_EQ(namesSince(from), (std::vector<std::string>{"Loading", "Error", "Loaded"}));
    EXPECT_EQ(messageOf<order_detail::Error>(from),
              tr(QStringLiteral("clientError.notEnoughMoney")));
    EXPECT_TRUE(payments().empty());
}

TEST_F(OrderDetailPayment, EachOrderIsPaidThroughItsOwnRequest)
{
    struct Case
    {
        const char *name;
        std::string status;
        bool isCheckBill;
        bool printPromotion;
        const char *path;
        // Compared as a whole with what was sent, so a parameter too many fails the case just like
        // a missing one.
        std::map<std::string, std::string> query;
    };
    // An order already in CheckBill goes to its own path and sends no is_checkbill. The others
    // share one path, and the flag tells a payment from a bill check.
    const std::vector<Case> cases = {
        {"a payment",
         "Order",
         false,
         false,
         "/api/pos/table-payment/",
         {{"num_decimal_places", "0"}, {"is_checkbill", "false"}}},
        {"a bill check",
         "Order",
         true,
         false,
         "/api/pos/table-payment/",
         {{"num_decimal_places", "0"}, {"is_checkbill", "true"}}},
        {"a payment printing its promotion",
         "Order",
         false,
         true,
         "/api/pos/table-payment/",
         {{"num_decimal_places", "0"}, {"is_checkbill", "false"}, {"promotion_template_id", "7"}}},
        {"an order in CheckBill",
         "CheckBill",
         false,
         false,
         "/api/pos/submit-checkbill/",
         {{"num_decimal_places", "0"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        handheldOrder = addHandheldDetailOrder(server); // a fresh order for each
        // Has to come before the load, because the bloc learns the status from the order the
        // server gives it.
        changeHandheldOrder([&](Json &order) { order["order_status"] = c.status; });
        // Set in every case, also to false, so the promotion printing of the third case does not
        // carry over to the fourth. The template id is always present, which shows that this flag
        // alone decides whether it is sent.
        AppData::instance().printPromotion = c.printPromotion;
        AppData::instance().promotionTemplateId = QStringLiteral("7");
        load();
        // Exactly the due, in cash.
        send(EnterAmountOrderEvent{c.isCheckBill ? 0 : bloc->order().due, ActionPayment::cash});
        // Clears what loading sent, leaving only the requests of the payment to be matched.
        server.requests().clear();
        const size_t from = seen->size();
        pay(c.isCheckBill);
        EXPECT_EQ(namesSince(from).back(), "PaymentSuccessState")
            << testing::PrintToString(namesSince(from)) << " "
            << messageOf<order_detail::Error>(from).value_or(QString()).toStdString();
        EXPECT_EQ(messageOf<PaymentSuccessState>(from), "OK");
        const std::vector<RecordedRequest> posts = server.requests().matching("POST", c.path);
        // Stops here unless there is exactly one post, because the lines below read the first
        // element.
        ASSERT_EQ(posts.size(), 1u);
        std::map<std::string, std::string> query(posts[0].queryItems.begin(),
                                                 posts[0].queryItems.end());
        EXPECT_EQ(query, c.query);
        EXPECT_EQ(posts[0].json()["order_sequence"], sequence());
        // The state alone is not enough: the server must also hold the order as checked or paid,
        // whichever path was used.
        const std::string held = c.isCheckBill ? "CheckBill" : "Paid";
        for (const Json &order : server.data().get("orders")) {
            if (order["order_sequence"] == sequence()) {
                EXPECT_EQ(order["order_status"], held);
            }
        }
    }
}

} // namespace
