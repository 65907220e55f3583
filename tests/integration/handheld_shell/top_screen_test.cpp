/*
 * Drives the handheld's top screen from a stored or a typed sign-in and checks its function grid,
 * its coming-soon message and its drawer. The store's features are edited on the test server
 * before the app starts; the app fetches them at start and again after the POS answer, and the
 * grid is built from the result. Many waits and request counts below follow from that double
 * fetch. Most tests go through open(), which stores connection and sign-in, starts the app and
 * returns the screen; those about a late server or a missing sign-in time prepare the start
 * themselves.
 */
#include "app/application/count_manage/count_manage_bloc.h"
#include "app/view_mobile/drawer/app_drawer.h"
#include "app/view_mobile/login/user_login_screen.h"
#include "app/view_mobile/routes/mobile_routes.h"
#include "app/view_mobile/screens/top/function_list.h"
#include "app/view_mobile/screens/top/top_screen.h"
#include "app/view_mobile/shell/placeholder_screen.h"
#include "app/widgets/snack_bar.h"
#include "tests/integration/handheld_shell/handheld_fixture.h"
#include "tests/support/shown_widgets.h"

#include <QLineEdit>

namespace brevane::test {
namespace {

// Mai signed in on a handheld whose store has the features the test leaves active.
class HandheldTopScreen : public HandheldShell
{
protected:
    // Leaves only `active` among the store's features (an empty list: none).
    void keepFeatures(const QStringList &active)
    {
        // Sets the flag on every feature the store has, on or off, so nothing remains from an
        // earlier call. It adds no features: an id in `active` that the store lacks has no effect.
        // Call it before open(), as the app reads the features while starting.
        server.data().updateAll([&](Json &documents) {
            for (Json &feature : documents["store"]["features"]) {
                const QString id = QString::fromStdString(feature.value("feature_id", ""));
                feature["is_active"] = active.contains(id);
            }
        });
    }

    // Uses EXPECT_TRUE because googletest's ASSERT_ macros return without a value and so do not
    // compile in a function that returns a reference.
    mobile::TopScreen &open()
    {
        storeConnection();
        storeSignIn(QStringLiteral("1111"), "S01");
        start();
        EXPECT_TRUE(waitForOnly<mobile::TopScreen>());
        return *pageAs<mobile::TopScreen>();
    }

    // The feature codes in the order the grid lists its tiles, so comparing the result checks
    // order as well as content.
    QStringList tileNames(mobile::TopScreen &top)
    {
        QStringList names;
        for (mobile::FunctionTile *tile : top.body()->functionList()->tiles())
            names << tile->entry().featureCode;
        return names;
    }

    // Looks at the state the app holds, not at the server's record: a request that was counted may
    // still be unanswered or may have failed.
    bool featuresFetched()
    {
        return holds_alternative<AppFeatureFetchSuccess>(
            mobile::App::instance().appFeatureBloc().state());
    }
};

TEST_F(HandheldTopScreen, TheGridShowsTheActiveFunctionsInMenuOrderTwoARow)
{
    // The order in `active` does not matter, since keepFeatures() only tests membership; `tiles`
    // is the order expected on screen. `rows` follows from two tiles a row: 2 tiles give 1 row, 6
    // give 3.
    struct Case
    {
        const char *name;
        QStringList active;
        QStringList tiles;
        int rows;
    };
    const std::vector<Case> cases = {
        {"two",
         {"CUSTOMER_SCREEN", "ORDER_LIST_SCREEN"},
         {"ORDER_LIST_SCREEN", "CUSTOMER_SCREEN"},
         1},
        {"six",
         {"ORDER_LIST_SCREEN", "TABLE_LIST_SCREEN", "NOTIFICATION_SCREEN", "COOKING_STATUS_SCREEN",
          "RESERVATION_SCREEN", "CUSTOMER_SCREEN"},
         {"ORDER_LIST_SCREEN", "TABLE_LIST_SCREEN", "NOTIFICATION_SCREEN", "COOKING_STATUS_SCREEN",
          "RESERVATION_SCREEN", "CUSTOMER_SCREEN"},
         3},
    };
    // keepFeatures() can only switch features that exist, so the reservation feature is added to
    // the store before the first case.
    server.data().updateAll([](Json &documents) {
        documents["store"]["features"].push_back({{"feature_id", "RESERVATION_SCREEN"},
                                                  {"feature_name", "Reservation Screen"},
                                                  {"is_active", true},
                                                  {"mandatory", false}});
    });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        keepFeatures(c.active);
        mobile::TopScreen &top = open();
        // Waits for the second request too, the one sent after the POS answer, so that its result
        // does not rebuild the grid while positions are being read.
        ASSERT_TRUE(
            waitUntil([&] { return featuresFetched() && count("GET", "/pos/features/") >= 2; }));
        pumpEvents(20);
        EXPECT_EQ(tileNames(top), c.tiles);
        const QList<mobile::FunctionTile *> tiles = top.body()->functionList()->tiles();
        // Two columns: the first tile of each row on the left, its neighbour right of it.
        QSet<int> rows;
        // Tiles with an odd index are compared with the one before: 1 with 0, 3 with 2, 5 with 4.
        // Each pair must share a y and grow in x. The set keeps one entry for each distinct y, so
        // its size is the number of rows.
        for (int i = 0; i < tiles.size(); ++i) {
            rows.insert(tiles[i]->y());
            if (i % 2 == 1) {
                EXPECT_EQ(tiles[i]->y(), tiles[i - 1]->y());
                EXPECT_GT(tiles[i]->x(), tiles[i - 1]->x());
            }
        }
        EXPECT_EQ(rows.size(), c.rows);
        if (c.rows == 3) {
            // The notification tile is the left one of the second row.
            EXPECT_EQ(tiles[2]->entry().name,
                      brevane::tr(QStringLiteral("title.notificationScreen")));
            EXPECT_EQ(tiles[2]->y(), tiles[3]->y());
            EXPECT_LT(tiles[2]->x(), tiles[3]->x());
        }
        EXPECT_EQ(top.body()->staffName(), QStringLiteral("Mai"));
        EXPECT_FALSE(top.body()->lastLogin().isEmpty());
        saveShot(*frame, QStringLiteral("top_screen_%1_features").arg(QLatin1String(c.name)));
        // The next case changes the store's features, which the app takes in when it starts, so it
        // has to start again.
        restart();
    }
}

TEST_F(HandheldTopScreen, NoTilesBeforeTheFeaturesArrive)
{
    // Neither the features nor the POS (whose answer fetches them again) have come yet.
    server.setFault("GET", "/pos/features/", RouteFault::delay(1500).times(1));
    // Delaying the features alone would not be enough: times(1) covers one answer, and the second
    // request, triggered by a prompt POS answer, would fill the grid early.
    server.setFault("GET", "/pos/", RouteFault::delay(1500).times(1));
    mobile::TopScreen &top = open();
    // Has to run while the 1500 ms delays still hold; the wait at the end then lets them run out
    // and sees the tiles come.
    EXPECT_TRUE(top.body()->functionList()->tiles().isEmpty());
    EXPECT_EQ(top.body()->staffName(), QStringLiteral("Mai"));
    ASSERT_TRUE(waitUntil([&] { return !top.body()->functionList()->tiles().isEmpty(); }));
}

// Started before its server answered: neither the POS nor the features came. The staff member
// who signs in once the server answers finds the functions the store has switched on.
TEST_F(HandheldTopScreen, AHandheldStartedBeforeItsServerGetsItsFunctionsAtTheSignIn)
{
    storeConnection();
    // Stopped before the app starts, so the start's own reads fail. Only the connection was
    // stored, no sign-in, which is why the staff sign-in page comes up.
    server.stop();
    start();
    ASSERT_TRUE(waitForOnly<UserLoginScreen>());
    // The start's reads have all failed and their one alert has shown: the staff list offers a
    // retry at once, while the alert comes through the error stream a turn or more later, and
    // one closed before it came would leave the late one over the staff tiles.
    ASSERT_TRUE(waitUntil([&] {
        // The four conditions cover separate things: the staff list has failed, the POS fetch has
        // failed, no features handler is still running, and the alert is open.
        mobile::App &app = mobile::App::instance();
        return shownWidget<QWidget>(QStringLiteral("user_login_retry")) != nullptr &&
               holds_alternative<PosFetchFailure>(app.posBloc().state()) &&
               app.appFeatureBloc().runningHandlers() == 0 && !openDialogs().isEmpty();
    }));
    // An open dialog would lie over the page and take the taps meant for the retry button and the
    // staff tiles.
    for (QDialog *dialog : openDialogs())
        dialog->reject();
    // runningHandlers() == 0 above says only that the features fetch has ended; this says it did
    // not end in success.
    EXPECT_FALSE(featuresFetched());
    EXPECT_FALSE(mobile::App::instance().posBloc().hasFetchedPos());

    server.start();
    click(shownWidget<QWidget>(QStringLiteral("user_login_retry")));
    // The staff list is rebuilt after the retry, so the tile is tapped only when it has settled,
    // can be reached and is enabled.
    QWidget *tile = waitForSteadyWidget(
        QStringLiteral("staff_tile_S01"),
        [](QWidget *widget) { return tappable(widget) && widget->isEnabled(); }, 5000);
    ASSERT_NE(tile, nullptr);
    ASSERT_TRUE(openDialogs().isEmpty()) << "nothing lies over the staff tiles";
    click(tile);
    QLineEdit *field = nullptr;
    // The lambda assigns the field as it polls, so `field` is not null once the wait has
    // succeeded.
    ASSERT_TRUE(waitUntil([&] {
        return (field =
                    shownWidget<QLineEdit>(QStringLiteral("loginForm_passwordInput_textField")));
    }));
    keyClicks(field, QStringLiteral("1111"));
    click(shownWidget<QWidget>(QStringLiteral("loginForm_continue_raisedButton")));
    ASSERT_TRUE(waitForOnly<mobile::TopScreen>());
    auto &top = *pageAs<mobile::TopScreen>();
    // The app has not been started again, so these tiles come from a fetch made after the server
    // came up, not from the start's failed ones.
    ASSERT_TRUE(waitUntil([&] { return !top.body()->functionList()->tiles().isEmpty(); }));
    EXPECT_TRUE(mobile::App::instance().posBloc().hasFetchedPos());
    EXPECT_TRUE(tileNames(top).contains(QStringLiteral("ORDER_LIST_SCREEN")))
        << tileNames(top).join(' ').toStdString();
    saveShot(*frame, QStringLiteral("top_screen_after_a_start_before_the_server"));
}

TEST_F(HandheldTopScreen, NoTilesAfterAFailedFetch)
{
    // Without times(1) the fault stays in place, so it meets both the start's request and the one
    // after the POS answer.
    server.setFault("GET", "/pos/features/", RouteFault::error(500, "storeNotFound"));
    mobile::TopScreen &top = open();
    // The start-up's fetch and the one after the POS answer both fail; their message, the same
    // twice, shows once.
    ASSERT_TRUE(waitUntil([&] {
        return count("GET", "/pos/features/") == 2 &&
               openDialogs(QStringLiteral("mobileConfirmDialog")).size() == 1;
    }));
    // A request can be counted before it is answered. Waiting for its recorded status, then
    // pumping events, gives a second dialog the chance to appear; otherwise the check for a single
    // one could pass too early.
    ASSERT_TRUE(waitUntil([&] {
        const auto asked = server.requests().last("GET", "/pos/features/");
        return asked && asked->status != 0;
    }));
    pumpEvents(50);
    EXPECT_EQ(openDialogs(QStringLiteral("mobileConfirmDialog")).size(), 1);
    EXPECT_TRUE(top.body()->functionList()->tiles().isEmpty());
    EXPECT_EQ(top.body()->staffName(), QStringLiteral("Mai"));
}

TEST_F(HandheldTopScreen, ATilePushesItsRouteAndAnEntryWithoutAScreenSaysComingSoon)
{
    mobile::TopScreen &top = open();
    ASSERT_TRUE(waitUntil([&] { return top.body()->functionList()->tiles().size() >= 4; }));
    // Searches the grid anew on each call, so no tile pointer is kept across a push and pop that
    // might rebuild it. Gives null if no tile has that feature code.
    const auto tile = [&](const char *feature) -> mobile::FunctionTile * {
        for (mobile::FunctionTile *t : top.body()->functionList()->tiles())
            if (t->entry().featureCode == QLatin1String(feature))
                return t;
        return nullptr;
    };
    click(tile("ORDER_LIST_SCREEN"));
    // Two entries mean the order list was pushed over the top screen, not put in its place, so
    // pop() leads back to the grid.
    EXPECT_EQ(navigator().routeStack(), QStringList({QString(), mobile::Routes::orderList}));
    EXPECT_EQ(page()->objectName(), QStringLiteral("OrderListScreen"));
    navigator().pop();

    click(tile("NOTIFICATION_SCREEN"));
    // The depth stays 1 because this entry pushes nothing and answers with a message on the same
    // page.
    EXPECT_EQ(navigator().depth(), 1);
    const QList<SnackBar *> shown = frame->findChildren<SnackBar *>();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first()->text(), brevane::tr(QStringLiteral("noData.commingSoon")));
    saveShot(*frame, QStringLiteral("top_screen_coming_soon"));
    // A second tap replaces the message.
    click(tile("NOTIFICATION_SCREEN"));
    pumpEvents(0);
    // Counts visible bars, not all those found: the replaced one may still exist as a child of the
    // window for a while.
    int visible = 0;
    for (SnackBar *bar : frame->findChildren<SnackBar *>())
        visible += bar->isVisible() ? 1 : 0;
    EXPECT_EQ(visible, 1);
}

TEST_F(HandheldTopScreen, TheDrawerCountsWithTheScreensCounterAndItsEntriesNavigate)
{
    mobile::TopScreen &top = open();
    AppDrawer *drawer = top.openDrawer();
    ASSERT_TRUE(drawer);
    pumpEvents(10);
    saveShot(*frame, QStringLiteral("top_screen_drawer"));
    EXPECT_TRUE(drawer->showsLogOut());
    // Six quick taps on the hidden entry open the reservation-service registration.
    auto *hidden = drawer->findChild<QPushButton *>(QStringLiteral("title.registerTablecheck"));
    ASSERT_TRUE(hidden);
    for (int i = 0; i < 6; ++i)
        click(hidden);
    ASSERT_TRUE(waitUntil([&] { return navigator().depth() == 2; }));
    EXPECT_EQ(navigator().currentRoute().name, mobile::Routes::registerTablecheck);
    // The taps are counted in the top screen's own counter, which must have left its initial state
    // by now.
    EXPECT_TRUE(holds_alternative<CountManageUpdated>(top.countManageBloc()->state()));
    navigator().pop();

    // The drawer is opened and looked up again, as the earlier pointer belongs to the one that was
    // open before the navigation.
    drawer = top.openDrawer();
    click(drawer->findChild<QPushButton *>(QStringLiteral("title.configuration")));
    // No wait here, unlike after the counted taps: this entry must have navigated by the time
    // click() returns.
    ASSERT_EQ(navigator().depth(), 2);
    EXPECT_EQ(page()->objectName(), QStringLiteral("ConfigScreen"));
}

TEST_F(HandheldTopScreen, TheOpenDrawerClosesByATapBesideItOrTheBackKeyAndCoversTheScreen)
{
    mobile::TopScreen &top = open();
    ASSERT_TRUE(waitUntil([&] { return top.body()->functionList()->tiles().size() >= 4; }));
    // A tile of the right column, beside the drawer, once the grid is laid out.
    const int drawerWidth = int(AppDrawer::drawerWidth(top.width()));
    mobile::FunctionTile *beside = nullptr;
    // mapTo() gives the tile's centre in the screen's coordinates, where the drawer covers x from
    // 0 to drawerWidth. The loop does not stop at the first match, so the last suitable tile is
    // kept. Polling is needed because positions mean nothing until the grid is laid out.
    ASSERT_TRUE(waitUntil([&] {
        for (mobile::FunctionTile *t : top.body()->functionList()->tiles()) {
            if (t->isVisible() && t->mapTo(&top, t->rect().center()).x() > drawerWidth)
                beside = t;
        }
        return beside != nullptr;
    }));

    for (const char *closing : {"a tap beside it", "the back key"}) {
        SCOPED_TRACE(closing);
        // A QPointer turns null when its widget is deleted, so the wait below accepts a drawer
        // that was destroyed as well as one that was hidden.
        QPointer<AppDrawer> drawer = top.openDrawer();
        pumpEvents(10);
        // Checks against the drawer's real width that the tap point lies outside it; a tap inside
        // would not test closing from beside.
        ASSERT_LT(drawer->width(), beside->mapTo(&top, beside->rect().center()).x());
        // Made a std::string so that the text is compared and not the two pointers.
        if (std::string(closing) == "a tap beside it")
            click(beside);
        else
            EXPECT_TRUE(frame->appView()->pressBack());
        EXPECT_TRUE(waitUntil([&] { return !drawer || !drawer->isVisible(); }));
        EXPECT_EQ(navigator().depth(), 1) << "the tile beneath took nothing";
        const QWidget *scrim = top.findChild<QWidget *>(QStringLiteral("drawer_scrim"));
        EXPECT_TRUE(!scrim || !scrim->isVisible()) << "nothing dims the screen";
    }
    // Closed, the screen takes taps again.
    click(beside);
    // Depending on its feature, the tile either pushes a screen or shows the coming-soon message;
    // both prove that the tap reached it.
    EXPECT_TRUE(waitUntil(
        [&] { return navigator().depth() == 2 || !frame->findChildren<SnackBar *>().isEmpty(); }));
}

TEST_F(HandheldTopScreen, WithoutARecordedSignInTimeTheLastLoginIsEmpty)
{
    storeConnection();
    // The stored staff member carries no sign-in time.
    const User staff = awaitTask(UserRepository().getUserByPassword(QStringLiteral("2222")));
    // The user is edited as JSON, since that is the form in which the sign-in snapshot is stored.
    // Only the time is set to null; the other fields stay as the repository gave them.
    Json user = staff.toJson();
    user["log_time"] = nullptr;
    const Json snapshot = {{"user", user}, {"token", server.issueToken("S02")}};
    // Written straight to the credential store in place of storeSignIn(), and before start(),
    // which restores the session from it. The token is issued for the same staff member as the
    // user data.
    awaitTask(CredentialStore::instance().write(QLatin1String(AuthenticationBloc::kSnapshotKey),
                                                QString::fromStdString(snapshot.dump())));
    start();
    ASSERT_TRUE(waitForOnly<mobile::TopScreen>());
    // A different name from the one in the other tests, so it shows that this snapshot was the one
    // restored.
    EXPECT_EQ(pageAs<mobile::TopScreen>()->body()->staffName(), QStringLiteral("Long"));
    EXPECT_TRUE(pageAs<mobile::TopScreen>()->body()->lastLogin().isEmpty());
}

} // namespace
} // namespace brevane::test
