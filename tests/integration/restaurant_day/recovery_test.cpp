// The top screen brings itself back to the POS the store server holds: after a start before the
// server answered, after another terminal opened the POS, after a server restart lost it; with
// one alert for the outage, however many times the screen asked meanwhile.
#include "app/ui_kit/text_element.h"
#include "app/view_desktop/screens/table/drawer_group_widget.h"
#include "app/view_desktop/screens/table/footer_group_widget.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "tests/integration/restaurant_day/day_rig.h"

using namespace brevane;
using namespace brevane::test;

namespace {

// The store server not listening yet when the till starts.
void serverAway(StoreServer &server)
{
    server.stop();
}

class TopScreenRecovery : public RestaurantDay
{
protected:
    explicit TopScreenRecovery(bool awayAtStart = false)
        : RestaurantDay(true, false, awayAtStart ? serverAway : nullptr)
    {
        PosBloc &pos = App::instance().posBloc();
        QObject::connect(&pos, &BlocBase::stateChanged, &pos, [this, &pos] {
            if (holds_alternative<PosFetchSuccess>(pos.state()) ||
                holds_alternative<PosFetchFailure>(pos.state()))
                ++readsEnded;
        });
    }

    size_t posReads() { return terminal.server.requests().count("GET", "/api/pos/"); }
    static QString storeName()
    {
        auto *name = find<TextElement>(QStringLiteral("storeName"));
        return name ? name->text() : QString();
    }
    static bool enabled(const QString &key)
    {
        auto *button = qobject_cast<AuthorizeWrapper *>(find(key));
        return button && !button->isDisable();
    }
    // Ticks the application clock until the top screen has read the POS `reads` more times
    // (answered or not).
    bool ticksUntilRead(int reads = 1)
    {
        const int before = readsEnded;
        const bool read = waitUntil([&] {
            tick(1);
            return readsEnded >= before + reads;
        });
        pumpEvents(100);
        return read;
    }

    int readsEnded = 0;
};

class StartedBeforeTheServer : public TopScreenRecovery
{
protected:
    StartedBeforeTheServer() : TopScreenRecovery(true) {}
};

TEST_F(StartedBeforeTheServer, TheTopScreenComesBackByItselfWithOneAlert)
{
    ASSERT_TRUE(waitForRoute(Routes::top));
    ASSERT_TRUE(waitUntil([&] { return !DialogService::contexts().isEmpty(); }));
    pumpEvents(200);
    EXPECT_EQ(dialogTexts(), QStringList{brevane::tr(QStringLiteral("apiError.common"))});
    EXPECT_TRUE(storeName().isEmpty());
    EXPECT_FALSE(enabled(QStringLiteral("order_button")));
    shot(QStringLiteral("top_started_before_the_server"));

    // Still away: the screen asks again on its countdown, and the outage stays one alert, also
    // once that alert has been closed.
    ASSERT_TRUE(ticksUntilRead());
    EXPECT_EQ(DialogService::contexts().size(), 1) << dialogTexts().join("|").toStdString();
    dismissAlerts();
    ASSERT_TRUE(ticksUntilRead(2));
    EXPECT_TRUE(DialogService::contexts().isEmpty()) << dialogTexts().join("|").toStdString();

    // The server answers: the store and its trading shift come without a restart.
    terminal.server.start();
    ASSERT_TRUE(waitUntil([&] {
        tick(1);
        return enabled(QStringLiteral("order_button"));
    }));
    EXPECT_EQ(storeName(), QStringLiteral("Brevane Demo Bistro"));
    EXPECT_TRUE(DialogService::contexts().isEmpty()) << dialogTexts().join("|").toStdString();
    shot(QStringLiteral("top_back_by_itself"));
    // And the till works from there: the cashier reaches the floor.
    EXPECT_TRUE(cashierToTheFloor());
}

TEST_F(StartedBeforeTheServer, ASignInReadsThePosAtOnce)
{
    ASSERT_TRUE(waitForRoute(Routes::top));
    ASSERT_TRUE(waitUntil([&] { return !DialogService::contexts().isEmpty(); }));
    dismissAlerts();
    terminal.server.start();
    const size_t before = posReads();
    ASSERT_TRUE(tap(QStringLiteral("loginButton")));
    ASSERT_TRUE(enterPassword(QStringLiteral("3333")));
    // No tick of the clock: the sign-in itself brings the read.
    ASSERT_TRUE(waitUntil([&] { return enabled(QStringLiteral("order_button")); }));
    EXPECT_EQ(posReads(), before + 1);
    EXPECT_EQ(storeName(), QStringLiteral("Brevane Demo Bistro"));
    EXPECT_TRUE(DialogService::contexts().isEmpty()) << dialogTexts().join("|").toStdString();
}

// The store's features come with the POS once the server answers: the order screen shows the
// line-tap switch beside ✗ and the guest dialog its customer search, without a restart.
TEST_F(StartedBeforeTheServer, TheStoresFeaturesComeWithThePos)
{
    ASSERT_TRUE(waitForRoute(Routes::top));
    ASSERT_TRUE(waitUntil([&] { return !DialogService::contexts().isEmpty(); }));
    dismissAlerts();
    EXPECT_FALSE(App::instance().appFeatureBloc().isActive(QStringLiteral("SEND_TO_KITCHEN")));
    terminal.server.start();
    ASSERT_TRUE(waitUntil([&] {
        tick(1);
        return enabled(QStringLiteral("order_button"));
    }));
    ASSERT_TRUE(cashierToTheFloor());

    // A free table: its guest dialog offers the customer search.
    TableCell *cell = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (cell = cellOf(QStringLiteral("Hall 1"))) != nullptr; }));
    click(cell);
    ASSERT_TRUE(waitForRoute(Routes::order));
    ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("openTableGuestDialog")) != nullptr; }));
    EXPECT_NE(find(QStringLiteral("searchCustomerGroup")), nullptr);
    EXPECT_NE(find(QStringLiteral("customerSearchField")), nullptr);
    shot(QStringLiteral("guest_dialog_after_a_start_before_the_server"));
    ASSERT_TRUE(tap(QStringLiteral("caculatorButtonGuess_2")));
    ASSERT_TRUE(tap(QStringLiteral("guestDialogOkButton")));

    // The order screen: the switch beside ✗ is there.
    auto *screen = page<OrdersScreen>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        return screen->tableBloc().order().has_value() &&
               find(QStringLiteral("category_0")) != nullptr;
    }));
    EXPECT_NE(find(QStringLiteral("toggle_order_item_button")), nullptr);
    shot(QStringLiteral("order_screen_after_a_start_before_the_server"));
}

using TopScreenFollowsTheServer = TopScreenRecovery;

// What the server holds changes while the till shows its top screen: the screen follows on its
// countdown, and at once when it comes back to the front.
TEST_F(TopScreenFollowsTheServer, AChangeElsewhereShowsOnTheCountdownAndBackInFront)
{
    ASSERT_TRUE(cashierToTheFloor());
    // The server restarted and lost the open shift while the cashier was on the floor.
    terminal.server.data().update("pos", [](Json &list) {
        for (Json &record : list) {
            if (record.value("pos_no", "") == "01")
                record["pos_status"] = "Closed";
        }
        return 0;
    });
    const size_t before = posReads();
    auto *floor = page<TablesScreen>();
    ASSERT_NE(floor, nullptr);
    click(floor->footer()->menuWrapper());
    ASSERT_TRUE(waitUntil([&] { return floor->drawer()->isOpen(); }));
    ASSERT_TRUE(waitForAnimations());
    ASSERT_TRUE(tap(QStringLiteral("title.topScreen")));
    ASSERT_TRUE(waitForRoute(Routes::top));
    ASSERT_TRUE(waitUntil([&] { return enabled(QStringLiteral("startButton")); }));
    EXPECT_FALSE(enabled(QStringLiteral("order_button")));
    EXPECT_EQ(posReads(), before + 1) << "read once on coming back";

    // Another terminal opens it again: the countdown brings it.
    terminal.server.data().update("pos", [](Json &list) {
        for (Json &record : list) {
            if (record.value("pos_no", "") == "01")
                record["pos_status"] = "Opened";
        }
        return 0;
    });
    ASSERT_TRUE(waitUntil([&] {
        tick(1);
        return enabled(QStringLiteral("order_button"));
    }));
    EXPECT_FALSE(enabled(QStringLiteral("startButton")));
    EXPECT_TRUE(DialogService::contexts().isEmpty()) << dialogTexts().join("|").toStdString();
}

} // namespace
