#include "order_screen_fixture.h"

using namespace brevane;
using namespace brevane::test;

namespace {

using OrderSending = OrderScreenFixture;

TEST_F(OrderSending, SendClosesTheScreenWithTheArea)
{
    navigator->pushNamed(Routes::table);
    OrdersScreen *screen = nullptr;
    QVariant result;
    bool closed = false;
    screen = qobject_cast<OrdersScreen *>(
        navigator->pushNamed(Routes::order, floorArguments({"T03"}), [&](const QVariant &r) {
            result = r;
            closed = true;
        }));
    ASSERT_TRUE(waitUntil([&] { return loaded(screen); }));
    addProduct(screen, QStringLiteral("F102"));
    screen->tableBloc().add(UpdateOrderTableRequested{false});
    ASSERT_TRUE(waitUntil([&] { return closed; }));
    EXPECT_EQ(result.toString(), QStringLiteral("2"));
    EXPECT_EQ(navigator->routeStack().last(), Routes::table);
    EXPECT_EQ(requests("PATCH", "/api/pos/tables/"), 1u);
}

TEST_F(OrderSending, AFailedSendKeepsTheScreenAndItsLinesAndASecondSendDeliversThem)
{
    OrdersScreen *screen = openT03();
    addProduct(screen, QStringLiteral("F102"));
    terminal.server.setFault("PATCH", "/pos/tables/",
                             RouteFault::error(500, "serverError").times(1));
    screen->tableBloc().add(UpdateOrderTableRequested{false});
    ASSERT_TRUE(waitUntil([&] { return requests("PATCH", "/api/pos/tables/") == 1; }));
    // One alert: the REST client's for the failed request, none of the screen's own.
    ASSERT_EQ(terminal.errors.waitFor(1).size(), 1u);
    pumpEvents(100);
    EXPECT_EQ(terminal.errors.settle().size(), 1u);
    EXPECT_TRUE(DialogService::contexts().isEmpty());
    EXPECT_EQ(navigator->currentPage(), screen);
    EXPECT_EQ(lineCount(screen), 3);
    EXPECT_TRUE(screen->tableBloc().order()->items.last().isNew);
    navigator->closeAllDialogs();
    pumpEvents(20);

    screen->tableBloc().add(UpdateOrderTableRequested{false});
    ASSERT_TRUE(waitUntil([&] { return navigator->routeStack().last() != Routes::order; }));
    const auto sends = terminal.server.requests().matching("PATCH", "/api/pos/tables/");
    ASSERT_EQ(sends.size(), 2u);
    EXPECT_EQ(sends[1].json()["items"].size(), 1u);
}

TEST_F(OrderSending, PayOpensThePaymentAndReloadsTheOrderWhenItCloses)
{
    OrdersScreen *screen = openT03();
    addProduct(screen, QStringLiteral("F102"));
    const size_t before = requests("GET", "/api/pos/order/");
    screen->tableBloc().add(UpdateOrderTableRequested{true});
    ASSERT_TRUE(waitUntil([&] { return navigator->routeStack().last() == Routes::payment; }));
    // The payment screen reads the order for itself; the reload counted is the order screen's.
    ASSERT_TRUE(waitUntil([&] { return requests("GET", "/api/pos/order/") == before + 1; }));
    const size_t loads = before + 1;
    const QVariantMap argument = navigator->currentRoute().argument.toMap();
    EXPECT_EQ(argument.value("backRoute").toString(), Routes::table);
    ASSERT_EQ(argument.value("orders").toStringList().size(), 1);
    EXPECT_EQ(Json::parse(argument.value("orders").toStringList()[0].toStdString())["items"].size(),
              3u);
    bool reloaded = false;
    QObject listening; // ends the connection with the test
    QObject::connect(&screen->tableBloc(), &BlocBase::stateChanged, &listening, [&] {
        reloaded = reloaded ||
                   std::holds_alternative<TableDetailLoadedSuccess>(screen->tableBloc().state());
    });
    navigator->pop();
    ASSERT_TRUE(waitUntil([&] { return reloaded; }));
    EXPECT_GT(requests("GET", "/api/pos/order/"), loads);
    EXPECT_EQ(navigator->currentPage(), screen);
}

TEST_F(OrderSending, GuestInformationWithoutAnOrderChangesNothing)
{
    int opened = 0;
    OrdersScreen::setGuestDialog(
        [&opened](OrdersScreen &, std::function<void(const QVariantList &)> done) {
            ++opened;
            done({2, QString()});
        });
    OrdersScreen *screen = open(floorArguments({"H02"}, "1"));
    ASSERT_TRUE(waitUntil([&] { return opened == 1; }));
    const QString start = screen->startTime();
    screen->onGuestInformationChanged(6, QStringLiteral("JP"), std::nullopt);
    pumpEvents(100);
    EXPECT_EQ(screen->sizeOfGuest(), 2);
    EXPECT_EQ(screen->startTime(), start);
    EXPECT_EQ(requests("POST", "/api/pos/guest-info-update/"), 0u);
    EXPECT_EQ(screen->tableBloc().regionCode(), QString());
}

TEST_F(OrderSending, ARefusedGuestUpdateLeavesTheHeaderWithTheOrdersValues)
{
    OrdersScreen *screen = openT03();
    ASSERT_EQ(screen->sizeOfGuest(), 3);
    terminal.server.setFault("POST", "/pos/guest-info-update/",
                             RouteFault::error(400, "orderClosed"));
    screen->onGuestInformationChanged(6, QStringLiteral("JP"), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return requests("POST", "/api/pos/guest-info-update/") == 1; }));
    ASSERT_EQ(terminal.errors.waitFor(1).size(), 1u);
    pumpEvents(200);
    EXPECT_EQ(screen->sizeOfGuest(), 3);
    EXPECT_EQ(screen->tableBloc().order()->guest, 3);
    EXPECT_EQ(screen->tableBloc().regionCode(), screen->tableBloc().order()->regionCode);
    navigator->closeAllDialogs();

    // Accepted, the header follows.
    terminal.server.clearFault("POST", "/pos/guest-info-update/");
    screen->onGuestInformationChanged(5, QStringLiteral("JP"), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return screen->sizeOfGuest() == 5; }));
}

} // namespace

namespace {

TEST_F(OrderSending, TapsOnSendAndPayWhileASendIsUnderWaySendNothingMore)
{
    OrdersScreen *screen = openT03();
    addProduct(screen, QStringLiteral("F102"));
    terminal.server.setFault("PATCH", "/pos/tables/", RouteFault::delay(300).times(1));
    QWidget *send = child<QWidget>(screen, QStringLiteral("order_send_button"));
    QWidget *pay = child<QWidget>(screen, QStringLiteral("order_payment_button"));
    click(send);
    pumpEvents(20);
    click(send);
    click(pay);
    ASSERT_TRUE(waitUntil([&] { return navigator->routeStack().last() != Routes::order; }));
    pumpEvents(100);
    EXPECT_EQ(requests("PATCH", "/api/pos/tables/"), 1u);
    EXPECT_NE(navigator->routeStack().last(), Routes::payment);
}

TEST_F(OrderSending, TheNoteButtonOpensTheCommentDialogOfTheSelectedNewLine)
{
    OrdersScreen *screen = openT03();
    addProduct(screen, QStringLiteral("F102"));
    click(child<QWidget>(screen, QStringLiteral("order_note_button")));
    ASSERT_TRUE(waitUntil([&] { return screen->tableBloc().isScanPaused(); }));
    ASSERT_TRUE(waitUntil([&] { return !navigator->openDialogs().isEmpty(); }));
    navigator->closeAllDialogs();
    ASSERT_TRUE(waitUntil([&] { return !screen->tableBloc().isScanPaused(); }));
}

} // namespace
