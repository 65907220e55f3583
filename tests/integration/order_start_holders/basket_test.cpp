// The handheld order-add basket against the stand-in store server: taps, quantities and hold,
// the option groups of a line and of an option item, and sending.

#include "app/application/purchase_product/purchase_product_bloc.h"
#include "tests/integration/order_start_holders/handheld_order_test_support.h"
#include "tests/support/fault_proxy.h"
#include "tests/support/store_server/handheld_order_demo.h"
#include "tests/support/store_server/order_state.h"

#include <QStringList>

namespace brevane::test {
namespace {

using namespace purchase_product;

const char *const kBasketStates[] = {"Loading",
                                     "Loaded",
                                     "FetchToppingProduct",
                                     "NoFinishAddToppingToPurchaseProduct",
                                     "FinishAddToppingToPurchaseProduct",
                                     "NavigativeToTopping",
                                     "PurchaseSuccess",
                                     "ToppingsNotRead",
                                     "LostSendUnknown"};

// "CODExQTY" with the option groups in braces, "(Hold)" for a held line.
QString describe(const QList<ProductOption> &groups)
{
    QStringList parts;
    for (const ProductOption &group : groups) {
        QStringList items;
        for (const ProductOptionItem &item : group.items) {
            QString text = item.code + QLatin1Char('x') + QString::number(item.actualQuanlity);
            // An item's own groups as far as something is chosen in them (the catalog hands out
            // the groups of a second level with the item).
            QList<ProductOption> chosen = item.toppings;
            chosen.removeIf([](const ProductOption &g) { return g.totalSelectedOption() == 0; });
            if (!chosen.isEmpty())
                text += describe(chosen);
            items << text;
        }
        parts << group.title + QLatin1Char(':') + items.join(QLatin1Char(','));
    }
    return QLatin1Char('{') + parts.join(QLatin1Char('|')) + QLatin1Char('}');
}

QString describe(const OrderItem &line)
{
    QString text = line.menuCode + QLatin1Char('x') + QString::number(line.quantity);
    if (!line.toppings.isEmpty())
        text += describe(line.toppings);
    if (line.printoutTemp == QLatin1String("Hold"))
        text += QStringLiteral("(Hold)");
    return text;
}

QString describe(const Order &order)
{
    QStringList lines;
    for (const OrderItem &line : order.items)
        lines << describe(line);
    return lines.join(QLatin1Char(' '));
}

class BasketTest : public HandheldOrderTest
{
protected:
    BasketTest()
    {
        bloc = makeBloc<PurchaseProductBloc>(demoPos());
        seen = record(*bloc);
    }

    const Loaded &loaded() const { return get<Loaded>(bloc->state()); }
    const FetchToppingProduct *shownToppings() const
    {
        for (auto it = seen->rbegin(); it != seen->rend(); ++it) {
            if (const auto *s = get_if<FetchToppingProduct>(&*it))
                return s;
        }
        return nullptr;
    }
    QString selectedLine() const
    {
        const auto line = bloc->currentOrderItemSelected();
        return line ? describe(*line) : QString();
    }
    std::vector<std::string> names() const { return stateNames(*seen, kBasketStates); }

    // Adds `code`, opens its topping screen and waits for the groups.
    void addAndOpen(const char *code)
    {
        run(*bloc, AddOrderItem{product(code)});
        run(*bloc, FetchToppingProductEvent{
                       QStringLiteral("ST01"), QString::fromLatin1(code), false, 0, 0, {}});
        ASSERT_NE(shownToppings(), nullptr);
    }
    void check(qsizetype group, qsizetype item, bool select = true)
    {
        run(*bloc, CheckToppingProduct{group, item, select});
    }

    BlocPtr<PurchaseProductBloc> bloc;
    std::shared_ptr<std::vector<PurchaseProductListState>> seen;
};

// Taps on the catalog and the line buttons, step by step, as the basket shows them after.
TEST_F(BasketTest, TapsQuantitiesAndHoldShowTheLinesAndTheSelectionOfTheBasket)
{
    struct Case
    {
        const char *name;
        std::vector<std::string> steps; // "+CODE", "up", "down", "remove", "hold", "select N"
        QString lines;
        qsizetype selected;
        QStringList toppingScreens; // the products NavigativeToTopping opened, in order
    };
    const Case cases[] = {
        {"a plain product tapped twice makes one line", {"+F102", "+F102"}, "F102x2", 0, {}},
        {"a product repeated after another adds a line",
         {"+F102", "+D102", "+F102"},
         "F102x1 D102x1 F102x1",
         2,
         {}},
        {"a product that comes with its groups never merges",
         {"+D103", "+D103"},
         "D103x1{Temperature:OP_TEMP_HOTx1} D103x1{Temperature:OP_TEMP_HOTx1}",
         1,
         {}},
        {"a show product gets a line of its own, selected, whose toppings open",
         {"+F102", "+F201", "select 0", "+F201"},
         "F102x1 F201x1 F201x1",
         2,
         {"F201", "F201"}},
        {"down to zero removes the line and moves the selection back",
         {"+F102", "+D102", "up", "down", "down"},
         "F102x1",
         0,
         {}},
        {"reducing the only line leaves no selection; plus then does nothing",
         {"+F102", "down", "up"},
         "",
         -1,
         {}},
        {"removing the first line leaves no selection",
         {"+F102", "+D102", "select 0", "remove", "up", "hold"},
         "D102x1",
         -1,
         {}},
        {"hold marks the selected line", {"+F102", "+D102", "hold"}, "F102x1 D102x1(Hold)", 1, {}},
        {"a second hold lets the line print", {"+F102", "hold", "hold"}, "F102x1", 0, {}},
        {"a selection out of range acts on nothing", {"+F102", "select 4", "up"}, "F102x1", 4, {}},
        {"nothing acts before the first product",
         {"select 0", "up", "down", "remove", "hold"},
         "",
         -1,
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bloc = makeBloc<PurchaseProductBloc>(demoPos());
        seen = record(*bloc);
        for (const std::string &step : c.steps) {
            if (step[0] == '+')
                run(*bloc, AddOrderItem{product(step.substr(1))});
            else if (step == "up")
                run(*bloc, IncreaseQtyOrderItem{});
            else if (step == "down")
                run(*bloc, ReduceQtyOrderItem{});
            else if (step == "remove")
                run(*bloc, RemoveQtyOrderItem{});
            else if (step == "hold")
                run(*bloc, SendHoldOrderItem{});
            else if (step.rfind("select ", 0) == 0)
                run(*bloc, SelectOrderItem{std::stoi(step.substr(7))});
        }
        EXPECT_EQ(describe(loaded().order), c.lines);
        EXPECT_EQ(bloc->selectedIndex(), c.selected);
        QStringList opened;
        for (const auto &state : *seen) {
            if (const auto *topping = get_if<NavigativeToTopping>(&state))
                opened << topping->productCode;
        }
        EXPECT_EQ(opened, c.toppingScreens);
    }
}

// A merged line is priced for its new quantity, with and without tax.
TEST_F(BasketTest, AMergedLineCarriesTheTotalsOfItsQuantity)
{
    run(*bloc, AddOrderItem{product("F102")});
    run(*bloc, AddOrderItem{product("F102")});
    const OrderItem line = loaded().order.items.value(0);
    EXPECT_EQ(line.quantity, 2);
    EXPECT_DOUBLE_EQ(line.totalPrice, 120000);
    EXPECT_DOUBLE_EQ(line.totalPriceExcludeVat, line.priceExcludeVat * 2);
    EXPECT_DOUBLE_EQ(loaded().order.billTotalPrice, 120000);
}

// A product with "showAndChoose" groups gets them chosen when it is added, asked for under the
// POS's store while the basket has none; the topping screen then shows the other groups.
TEST_F(BasketTest, AddingFetchesTheAttachedGroupsAndTheToppingScreenShowsTheOthers)
{
    run(*bloc, AddOrderItem{product("F204")});
    EXPECT_EQ(selectedLine(), "F204x1{Cutlery:OP_SPOONx1}");
    EXPECT_EQ(bloc->currentOrderItemSelected()->toppings[0].items[0].checkOrder, 1);
    const auto added = server.requests().last("POST", "/api/pos/categories/");
    ASSERT_TRUE(added);
    EXPECT_EQ(added->json()["store_code"], "ST01");
    EXPECT_EQ(added->json()["menu_code"], "F204");
    EXPECT_EQ(added->json()["open_date"], "20260115");
    EXPECT_EQ(names(), (std::vector<std::string>{"NavigativeToTopping", "Loaded"}));
    const auto &opened = get<NavigativeToTopping>(seen->front());
    EXPECT_EQ(opened.productCode, "F204");
    EXPECT_EQ(opened.productName, "Rice set");

    run(*bloc,
        FetchToppingProductEvent{QStringLiteral("ST01"), QStringLiteral("F204"), false, 0, 0, {}});
    const FetchToppingProduct *shown = shownToppings();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(describe(shown->optionGroups),
              "{Rice:OP_RICE_WHITEx0,OP_RICE_BROWNx0|Sides:OP_SIDE_SALADx0,OP_SIDE_SOUPx0,"
              "OP_SIDE_KIMCHIx0|Kitchen notes:OP_LESS_SALTx0,OP_NO_ONIONx0}");
    EXPECT_FALSE(shown->groupFinished || shown->allFinished || shown->advance);
    EXPECT_TRUE(bloc->currentOrderItemSelected()->isContainToppingShowIsNotCheck);

    // Leaving the topping screen without a choice takes the line away again.
    run(*bloc, UnAddOrderItem{});
    EXPECT_EQ(describe(loaded().order), "");
    EXPECT_EQ(bloc->selectedIndex(), -1);
}

// Choosing, confirming, reopening a line of quantity 2 and confirming again.
TEST_F(BasketTest, OptionChoicesAreStoredForTheWholeLineAndShownPerUnit)
{
    addAndOpen("F204");

    seen->clear();
    run(*bloc, FinishAddToppingToPurchaseProductEvent{});
    EXPECT_EQ(names(), (std::vector<std::string>{"Loading", "NoFinishAddToppingToPurchaseProduct",
                                                 "FetchToppingProduct"}));
    EXPECT_EQ(selectedLine(), "F204x1{Cutlery:OP_SPOONx1}")
        << "an unfinished choice changes nothing";

    struct Step
    {
        qsizetype group, item;
        bool groupFinished, allFinished, advance;
    };
    const Step steps[] = {
        {0, 1, true, false, true},  // brown rice: the required single choice is made
        {2, 0, true, false, false}, // less salt: a free choice never advances by itself
        {1, 0, false, false, false},
        {1, 1, true, true, true},
    };
    for (const Step &s : steps) {
        check(s.group, s.item);
        const FetchToppingProduct *shown = shownToppings();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->groupFinished, s.groupFinished) << s.group << "/" << s.item;
        EXPECT_EQ(shown->allFinished, s.allFinished) << s.group << "/" << s.item;
        EXPECT_EQ(shown->advance, s.advance) << s.group << "/" << s.item;
    }
    seen->clear();
    run(*bloc, FinishAddToppingToPurchaseProductEvent{});
    EXPECT_EQ(names(), (std::vector<std::string>{"Loading", "FinishAddToppingToPurchaseProduct"}));
    const QString chosen =
        "F204x%1{Cutlery:OP_SPOONx%1|Rice:OP_RICE_BROWNx%1|Sides:OP_SIDE_SALADx%1,"
        "OP_SIDE_SOUPx%1|Kitchen notes:OP_LESS_SALTx%1}";
    EXPECT_EQ(selectedLine(), chosen.arg(1));

    // Leaving the topping screen now keeps the line with its choice.
    run(*bloc, UnAddOrderItem{});
    EXPECT_EQ(selectedLine(), chosen.arg(1));

    run(*bloc, IncreaseQtyOrderItem{});
    EXPECT_EQ(selectedLine(), chosen.arg(2));

    // Reopened, the choice shows per unit; confirmed, it counts for the whole line again.
    run(*bloc,
        FetchToppingProductEvent{QStringLiteral("ST01"), QStringLiteral("F204"), false, 0, 0, {}});
    EXPECT_EQ(describe(shownToppings()->optionGroups),
              "{Rice:OP_RICE_WHITEx0,OP_RICE_BROWNx1|Sides:OP_SIDE_SALADx1,OP_SIDE_SOUPx1,"
              "OP_SIDE_KIMCHIx0|Kitchen notes:OP_LESS_SALTx1,OP_NO_ONIONx0}");
    check(1, 1, false);
    check(1, 2);
    check(2, 0, false);
    run(*bloc, FinishAddToppingToPurchaseProductEvent{});
    EXPECT_EQ(selectedLine(), "F204x2{Cutlery:OP_SPOONx2|Rice:OP_RICE_BROWNx2|"
                              "Sides:OP_SIDE_SALADx2,OP_SIDE_KIMCHIx2}");

    run(*bloc, IncreaseQtyOrderItem{});
    run(*bloc,
        FetchToppingProductEvent{QStringLiteral("ST01"), QStringLiteral("F204"), false, 0, 0, {}});
    EXPECT_EQ(describe(shownToppings()->optionGroups),
              "{Rice:OP_RICE_WHITEx0,OP_RICE_BROWNx1|Sides:OP_SIDE_SALADx1,OP_SIDE_SOUPx0,"
              "OP_SIDE_KIMCHIx1|Kitchen notes:OP_LESS_SALTx0,OP_NO_ONIONx0}")
        << "quantity 3, stored 3 each";
}

// The second level of an option item: its own groups change, never the line's.
TEST_F(BasketTest, ASecondLevelChoiceChangesOnlyItsOptionItem)
{
    addAndOpen("F204");
    check(0, 0);
    check(1, 0);
    check(1, 1);
    run(*bloc, FinishAddToppingToPurchaseProductEvent{});
    run(*bloc, IncreaseQtyOrderItem{});
    const QString line = "F204x2{Cutlery:OP_SPOONx2|Rice:OP_RICE_WHITEx2|Sides:OP_SIDE_SALADx2%1,"
                         "OP_SIDE_SOUPx2}";
    ASSERT_EQ(selectedLine(), line.arg(QString()));

    // The salad is item 0 of the line's group 2.
    const FetchToppingProductEvent salad{
        QStringLiteral("ST01"), QStringLiteral("OP_SIDE_SALAD"), true, 2, 0, {}};
    run(*bloc, salad);
    EXPECT_EQ(describe(shownToppings()->optionGroups),
              "{Dressing:OP_DRESS_SESAMEx0,OP_DRESS_YUZUx0|Crunch:OP_CROUTONx0}");
    check(0, 0);
    Comment keyIn;
    keyIn.name = QStringLiteral("on the side");
    run(*bloc, AddCommentToppingProduct{0, 0, {}, keyIn});
    EXPECT_EQ(shownToppings()->optionGroups[0].items[0].comments.size(), 1);
    run(*bloc, FinishAddToppingToPurchaseProductEvent{});
    EXPECT_EQ(selectedLine(), line.arg("{Dressing:OP_DRESS_SESAMEx2}"));

    run(*bloc, salad);
    EXPECT_EQ(describe(shownToppings()->optionGroups),
              "{Dressing:OP_DRESS_SESAMEx1,OP_DRESS_YUZUx0|Crunch:OP_CROUTONx0}");
    EXPECT_EQ(shownToppings()->optionGroups[0].items[0].comments.size(), 1) << "comments stay";

    // Confirmed with nothing chosen: the salad's groups go, the line keeps its own.
    check(0, 0, false);
    run(*bloc, FinishAddToppingToPurchaseProductEvent{});
    EXPECT_EQ(selectedLine(), line.arg(QString()));
}

// The send's target: the server's order on T03 as `target` holds it.
SendOrderItemParam sendingTo(const Json &target)
{
    return SendOrderItemParam{
        QStringLiteral("ST01"),
        QString::fromStdString(target["open_date"].get<std::string>()),
        target["order_sequence"].get<qint64>(),
        QStringLiteral("JP"),
        QStringLiteral("T03"),
        -1,
        target["guest"].get<qint64>(),
        QString::fromStdString(target["primary_pos_code"].get<std::string>())};
}

// What a line costs is what is chosen for it, on its own page and on its option items' pages:
// the row's price, the basket's total and what the server bills for the sent line agree, and an
// option item's own options the waiter did not choose (the side salad's croutons) cost nothing.
TEST_F(BasketTest, TheRowTheTotalAndTheSentLineCostWhatIsChosen)
{
    const Json target = serverOrderOn("T03");
    const SendOrderItemParam param = sendingTo(target);
    struct Case
    {
        const char *name;
        qint64 quantity; // of the line, set before the salad's own page
        int croutons;    // taps on the croutons on the salad's own page
        double price;    // the line with everything it carries
    };
    // The rice set 80,000, brown rice 5,000, the side salad twice 2 x 10,000, croutons 3,000.
    const Case cases[] = {
        {"brown rice and the salad twice", 1, 0, 105000},   {"with croutons once", 1, 1, 108000},
        {"with croutons for each salad", 1, 2, 111000},     {"two sets, no croutons", 2, 0, 210000},
        {"two sets with croutons once each", 2, 1, 216000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bloc = makeBloc<PurchaseProductBloc>(demoPos());
        seen = record(*bloc);
        addAndOpen("F204");
        check(0, 1);
        check(1, 0);
        check(1, 0);
        run(*bloc, FinishAddToppingToPurchaseProductEvent{});
        for (qint64 q = 1; q < c.quantity; ++q)
            run(*bloc, IncreaseQtyOrderItem{});
        if (c.croutons > 0) {
            // The salad is item 0 of the line's group 2 (the cutlery and the rice before it).
            run(*bloc,
                FetchToppingProductEvent{
                    QStringLiteral("ST01"), QStringLiteral("OP_SIDE_SALAD"), true, 2, 0, {}});
            ASSERT_NE(shownToppings(), nullptr);
            for (int tap = 0; tap < c.croutons; ++tap)
                check(1, 0);
            run(*bloc, FinishAddToppingToPurchaseProductEvent{});
        }
        run(*bloc, ResumePurchaseProductList{});
        const OrderItem line = loaded().order.items.value(0);
        EXPECT_EQ(line.totalPriceWithToppings(), c.price) << describe(line).toStdString();
        EXPECT_EQ(line.priceWithToppings(), c.price / double(c.quantity));
        EXPECT_EQ(loaded().order.billTotalPrice, c.price);

        const double before = serverOrderOn("T03").value("bill_total_price", 0.0);
        run(*bloc, SendOrderItem{param});
        ASSERT_EQ(names().back(), "PurchaseSuccess");
        EXPECT_EQ(serverOrderOn("T03").value("bill_total_price", 0.0) - before, c.price);
    }
}

// Sending: the target's keys on the order, every line new with the configured order_by, only
// chosen options. Only a 200 with the order ends the basket; after anything else it stays and a
// second send posts its lines once.
TEST_F(BasketTest, OnlyTheServerTakingTheLinesEndsTheBasketAndASecondSendPostsThemOnce)
{
    const Json target = serverOrderOn("T03");
    const SendOrderItemParam param = sendingTo(target);
    ASSERT_EQ(target["guest"], 3);
    const auto serverLines = [&] { return serverOrderOn("T03")["items"].size(); };
    const QString notSent = QStringLiteral("The lines did not reach the kitchen. Send them again.");

    struct Case
    {
        const char *name;
        RouteFault fault;
        QString message;
        size_t alerts;
    };
    const Case cases[] = {
        {"a 201", RouteFault::reply(201, Json{{"result", Json{{"order_sequence", 1}}}}), notSent,
         0},
        {"a 200 without the order", RouteFault::reply(200, Json{{"data", "OK"}}), notSent, 0},
        {"a 500", RouteFault::error(500, "serverError"), QString(), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bloc = makeBloc<PurchaseProductBloc>(demoPos());
        seen = record(*bloc);
        run(*bloc, AddOrderItem{product("F102")});
        run(*bloc, AddOrderItem{product("F102")});
        addAndOpen("F204");
        check(0, 0);
        check(1, 0);
        check(1, 2);
        run(*bloc, FinishAddToppingToPurchaseProductEvent{});
        run(*bloc, SendHoldOrderItem{});
        const size_t before = serverLines();
        alerts.clear();
        server.requests().clear();

        server.setFault("PATCH", "/pos/tables/", RouteFault(c.fault).times(1));
        run(*bloc, SendOrderItem{param});
        EXPECT_EQ(names().back(), "Loaded");
        EXPECT_EQ(loaded().message, c.message);
        EXPECT_EQ(alerts.settle().size(), c.alerts);
        EXPECT_EQ(describe(loaded().order), "F102x2 F204x1{Cutlery:OP_SPOONx1|Rice:OP_RICE_WHITEx1|"
                                            "Sides:OP_SIDE_SALADx1,OP_SIDE_KIMCHIx1}(Hold)")
            << "the basket stays whole";
        EXPECT_EQ(serverLines(), before);

        run(*bloc, SendOrderItem{param});
        EXPECT_EQ(names().back(), "PurchaseSuccess");
        EXPECT_EQ(serverLines(), before + 2) << "each line once";

        const auto sent = server.requests().matching("PATCH", "/api/pos/tables/");
        ASSERT_EQ(sent.size(), 2u);
        for (const RecordedRequest &request : sent) {
            const Json body = request.json();
            EXPECT_EQ(request.queryItem("num_decimal_places"), "0");
            EXPECT_EQ(body["store_code"], "ST01");
            EXPECT_EQ(body["open_date"], target["open_date"]);
            EXPECT_EQ(body["order_sequence"], target["order_sequence"]);
            EXPECT_EQ(body["table_code"], "T03");
            EXPECT_EQ(body["race"], "JP");
            EXPECT_EQ(body["guest"], 3);
            EXPECT_EQ(body["primary_pos_code"], "01");
            EXPECT_EQ(body["order_by"], kOrderByHandy);
            ASSERT_EQ(body["items"].size(), 2u);
            for (const Json &item : body["items"]) {
                EXPECT_EQ(item["is_new"], "__all__");
                EXPECT_EQ(item["order_by"], kOrderByHandy);
                EXPECT_EQ(item["order_time"].get<std::string>().size(), 4u)
                    << "stamped with the time of day";
                EXPECT_FALSE(item["menu_name"].get<std::string>().empty());
                for (const Json &group : item["nested_toppings"]) {
                    EXPECT_FALSE(group["items"].empty());
                    for (const Json &option : group["items"])
                        EXPECT_GE(option["quantity"].get<double>(), 1) << option.dump();
                }
            }
            EXPECT_EQ(body["items"][1]["printout"], "Hold");
            EXPECT_EQ(body["items"][1]["nested_toppings"].size(), 3u);
        }
    }
}

// A send that got no answer may have reached the kitchen: the next send reads the order first and
// posts only what the server does not hold yet, telling its own lines by what they carry, line by
// line, not by how many lines the order has (another terminal may have added some meanwhile).
// Where the lines on the server may be its own or another handheld's of the same POS sent that
// minute, staff are asked, and their answer is what goes. Each case runs under both ways a
// server may give lines back.
TEST_F(BasketTest, ASendWithoutAnAnswerIsSettledByReadingTheOrderBeforeSendingAgain)
{
    FaultProxy proxy(server.port());
    settings.config([&](FileReader::Settings &s) { s.apiBaseUrl = proxy.baseUrl(); });
    const Json target = serverOrderOn("T03");
    const auto serverLines = [&] { return serverOrderOn("T03")["items"].size(); };
    const auto lastTurn = [&] {
        qint64 turn = 0;
        const Json order = serverOrderOn("T03");
        for (const Json &line : order["items"])
            turn = std::max(turn, line.value("order_turn", qint64(0)));
        return turn;
    };
    enum class Other {
        None,
        AddsBunCha,     // another terminal's line of Bun cha, filed as a turn of its own
        AddsTheSame,    // POS 02 sends the same products in the same quantities as the basket
        SamePosAddsThe, // another handheld of POS 01 sends the same products that minute
    };
    const auto otherTerminalAdds = [&](Other other, const Json &basketLines) {
        server.data().updateAll([&](Json &documents) {
            Json *order = order_state::findOrder(documents, target["open_date"].get<std::string>(),
                                                 target["order_sequence"]);
            EXPECT_TRUE(order);
            if (!order)
                return 0;
            if (other == Other::AddsBunCha)
                addOtherTerminalsLine(*order);
            else
                order_state::appendLines(*order, basketLines,
                                         other == Other::AddsTheSame ? "02" : "01",
                                         server.lineEcho());
            return 0;
        });
    };
    const SendOrderItemParam param{QStringLiteral("ST01"),
                                   QString::fromStdString(target["open_date"].get<std::string>()),
                                   target["order_sequence"].get<qint64>(),
                                   QStringLiteral("JP"),
                                   QStringLiteral("T03"),
                                   -1,
                                   3,
                                   QStringLiteral("01")};

    struct Case
    {
        const char *name;
        ProxyFault::Kind fault;
        bool addSince;             // a line is added to the basket between the two sends
        Other otherTerminal;       // what another terminal adds to the order between them
        std::optional<bool> asked; // staff's answer when asked (send again); none: not asked
        size_t secondSendLines;    // lines the second PATCH carries (0: no second PATCH)
        size_t ours;               // lines of the basket on the server at the end
    };
    const Case cases[] = {
        {"the reply was lost", ProxyFault::Kind::ResetAfter, false, Other::None, {}, 0, 2},
        {"the reply was lost and a line was added since",
         ProxyFault::Kind::ResetAfter,
         true,
         Other::None,
         {},
         1,
         2},
        {"the request never reached the server",
         ProxyFault::Kind::ResetBefore,
         false,
         Other::None,
         {},
         2,
         2},
        {"the request never reached the server and another terminal added a line",
         ProxyFault::Kind::ResetBefore,
         false,
         Other::AddsBunCha,
         {},
         2,
         2},
        {"the reply was lost and another terminal added a line", ProxyFault::Kind::ResetAfter,
         false, Other::AddsBunCha, false, 0, 2},
        {"the request never reached the server and another terminal added the same products",
         ProxyFault::Kind::ResetBefore,
         false,
         Other::AddsTheSame,
         {},
         2,
         2},
        {"the reply was lost and another terminal added the same products",
         ProxyFault::Kind::ResetAfter, false, Other::AddsTheSame, false, 0, 2},
        {"the reply was lost and another terminal added the same products, sent again",
         ProxyFault::Kind::ResetAfter, false, Other::AddsTheSame, true, 2, 4},
        {"the request never reached the server and a handheld of this POS added the same: its "
         "look",
         ProxyFault::Kind::ResetBefore,
         false,
         Other::SamePosAddsThe,
         {},
         0,
         0},
    };
    for (const LineEcho echo : {LineEcho::Exact, LineEcho::Stored})
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + lineEchoName(echo));
            server.setLineEcho(echo);
            bloc = makeBloc<PurchaseProductBloc>(demoPos());
            seen = record(*bloc);
            SendOrderItemParam sendTo = param;
            sendTo.lastTurnHeld = lastTurn();
            const size_t held = serverLines();
            run(*bloc, AddOrderItem{product("F102")});
            run(*bloc, AddOrderItem{product("D102")});
            proxy.clearLog();
            alerts.clear();
            proxy.setFault("PATCH", "/pos/tables/", ProxyFault::of(c.fault));
            run(*bloc, SendOrderItem{sendTo});
            EXPECT_EQ(names().back(), "Loaded") << "the basket stays after the failure";
            EXPECT_EQ(alerts.settle().size(), 1u);
            EXPECT_EQ(describe(loaded().order), "F102x1 D102x1");
            if (c.addSince)
                run(*bloc, AddOrderItem{product("F103")});
            if (c.otherTerminal != Other::None) {
                Json basketLines;
                for (const ProxiedRequest &request : proxy.log()) {
                    if (request.method == "PATCH")
                        basketLines = Json::parse(request.body)["items"];
                }
                ASSERT_EQ(basketLines.size(), 2u);
                otherTerminalAdds(c.otherTerminal, basketLines);
            }
            proxy.clearLog();

            run(*bloc, SendOrderItem{sendTo});
            if (c.asked) {
                ASSERT_EQ(names().back(), "Loaded");
                EXPECT_EQ(describe(loaded().order),
                          c.addSince ? "F102x1 D102x1 F103x1" : "F102x1 D102x1")
                    << "the basket keeps its lines";
                ASSERT_TRUE(std::find(names().begin(), names().end(), "LostSendUnknown") !=
                            names().end());
                run(*bloc, SettleLostSend{*c.asked, sendTo});
            }
            EXPECT_EQ(names().back(), "PurchaseSuccess");
            const size_t others = c.otherTerminal == Other::AddsBunCha ? 1
                                  : c.otherTerminal == Other::None     ? 0
                                                                       : 2;
            const size_t added = c.ours + (c.addSince ? 1 : 0) + others;
            EXPECT_EQ(serverLines(), held + added) << "each line once";
            size_t posted = 0;
            for (const ProxiedRequest &request : proxy.log()) {
                if (request.method == "PATCH") {
                    ++posted;
                    EXPECT_EQ(Json::parse(request.body)["items"].size(), c.secondSendLines);
                }
            }
            EXPECT_EQ(posted, c.secondSendLines == 0 ? 0u : 1u);
        }
}

} // namespace
} // namespace brevane::test
