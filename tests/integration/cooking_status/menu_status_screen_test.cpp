/*
 * Checks the list of cooking lines, from its plain rules up to the running handheld. The first
 * three tests call the grouping, the stored form of the filter and the swipe rule directly, with
 * no frame or server. The others open a handheld, and many go through its set-up page first. They
 * compare the rows on screen with the requests the server received and with what the device
 * stored. Replies arrive asynchronously, so a test often notes a request count, acts, and waits
 * until the count has passed it.
 */
#include "app/database/database_handler.h"
#include "app/repositories/order_repository.h"
#include "app/widgets/snack_bar.h"
#include "tests/integration/cooking_status/cooking_status_fixture.h"
#include "tests/support/fault_proxy.h"

#include <QToolButton>

namespace brevane::test {
namespace {

// A line of `table` for the grouping table.
MenuStatusInfo lineOf(const char *table, int line)
{
    MenuStatusInfo info;
    info.info.tableName = QString::fromLatin1(table);
    info.info.orderLine = line;
    return info;
}

// Grouping looks at neighbours only and keeps the order of the lines, so a table that comes back
// after another one gets a second panel.
TEST(MenuStatusGrouping, OnlyNeighbouringLinesOfOneTableShareAPanel)
{
    struct Case
    {
        const char *name;
        QList<const char *> tables;
        QStringList panels; // "name x rows"
    };
    // "A A B A" gives three panels: the first two lines join, B breaks the run, and the last A
    // starts anew. Two neighbouring empty names are not joined, so they give two panels of one row
    // each.
    const Case cases[] = {
        {"A A B A", {"A", "A", "B", "A"}, {"A x2", "B x1", "A x1"}},
        {"empty names stand alone", {"", "", "B"}, {" x1", " x1", "B x1"}},
        {"none", {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<MenuStatusInfo> lines;
        for (const char *table : c.tables)
            lines << lineOf(table, int(lines.size()) + 1);
        // Each panel is flattened to a short text such as "A x2", so one comparison covers the
        // order, the names and the row counts.
        QStringList panels;
        for (const TableMenuStatus &group : MenuStatusBloc::group(lines)) {
            EXPECT_TRUE(group.isExpanded);
            panels << group.tableName + QStringLiteral(" x") + QString::number(group.rows.size());
        }
        EXPECT_EQ(panels, c.panels);
    }
}

// Reading takes any JSON shape without failing and keeps what it can; writing always gives the
// same two keys in the same order.
TEST(MenuStatusFilterStored, TheFilterIsStoredAndRestoredAsItsTwoArrays)
{
    using ordered = nlohmann::ordered_json;
    struct Case
    {
        const char *name;
        // The ordered JSON type keeps keys as they were inserted, which lets the dumps below be
        // compared as exact text.
        ordered stored;
        bool loaded;
        const char *statuses;
        QStringList tables;
    };
    // An unknown status such as "Boiling" stays in the list as a null entry, and the number 7
    // becomes the table "7". With a status but no table the filter does not count as loaded,
    // though the status is kept. A missing key or a value that is not an array reads as an empty
    // list.
    const Case cases[] = {
        {"both lists",
         ordered::parse(R"({"statusList":["Cooking","Boiling"],"tableList":["T03"]})"),
         true,
         "[Cooking, null]",
         {"T03"}},
        {"no tables",
         ordered::parse(R"({"statusList":["Serve"],"tableList":[]})"),
         false,
         "[Serve]",
         {}},
        {"a number as table",
         ordered::parse(R"({"statusList":["Normal"],"tableList":[7]})"),
         true,
         "[Normal]",
         {"7"}},
        {"no arrays", ordered::parse(R"({"filter":1})"), false, "[]", {}},
        {"not arrays",
         ordered::parse(R"({"statusList":"Normal","tableList":{}})"),
         false,
         "[]",
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const MenuStatusFilterState state = MenuStatusFilterBloc::fromStored(c.stored);
        ASSERT_EQ(holds_alternative<SMenuStatusFilterLoaded>(state), c.loaded);
        // Both lists are read through a visitor because they exist in each alternative of the
        // state, so cases that are not loaded are compared too.
        visit(
            [&](const auto &s) {
                EXPECT_EQ(printedStatusList(s.statusList), QString::fromLatin1(c.statuses));
                EXPECT_EQ(s.tableList, c.tables);
            },
            state);
    }
    // An empty filter is stored with two empty arrays whatever it holds.
    EXPECT_EQ(MenuStatusFilterBloc::toStored(
                  MenuStatusFilterEmpty{{StatusCooking::Serve}, {QStringLiteral("T03")}})
                  .dump(),
              R"({"statusList":[],"tableList":[]})");
    // Only the two lists are written: the leading 2 and the trailing true leave no trace in the
    // text. An entry without a status is written as null, the same form that reading "Boiling"
    // leads to.
    EXPECT_EQ(MenuStatusFilterBloc::toStored(
                  SMenuStatusFilterLoaded{
                      2, {StatusCooking::Cooking, std::nullopt}, {QStringLiteral("T03")}, true})
                  .dump(),
              R"({"statusList":["Cooking",null],"tableList":["T03"]})");
}

// A swipe towards the end moves a line forward, from Normal to Cooking to Serve, and one towards
// the start moves it a step back.
TEST(MenuStatusSwipe, TheActionFollowsTheDirectionAndTheStatus)
{
    using A = std::optional<ActionStatusCooking>;
    struct Case
    {
        StatusCooking status;
        bool towardsEnd;
        A action;
    };
    // All six pairs of status and direction are listed. The two without an action are the ends of
    // the chain: Serve cannot go further forward, nor Normal further back.
    const Case cases[] = {
        {StatusCooking::Normal, true, ActionStatusCooking::cook},
        {StatusCooking::Cooking, true, ActionStatusCooking::serve},
        {StatusCooking::Serve, true, std::nullopt},
        {StatusCooking::Normal, false, std::nullopt},
        {StatusCooking::Cooking, false, ActionStatusCooking::uncook},
        {StatusCooking::Serve, false, ActionStatusCooking::unserve},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(toWire(c.status).toStdString() + (c.towardsEnd ? " to end" : " to start"));
        EXPECT_EQ(mobile::MenuStatusWidget::actionFor(c.status, c.towardsEnd), c.action);
    }
}

// A handheld that follows Normal and Cooking lines of T03 and T04, chosen on its set-up page.
class MenuStatusList : public CookingStatus
{
protected:
    // Leaves the test with the list on screen and four tiles chosen. It asserts inside a helper,
    // and a fatal assertion there returns from the helper only, not from the calling test.
    void openWithFilter()
    {
        open();
        openScreen();
        mobile::SetupFCMCooking *setup = setupPage();
        ASSERT_NE(setup, nullptr);
        // The set-up page is left by its OK only: no back arrow, and Escape stays on it.
        pumpEvents(5);
        EXPECT_EQ(setup->findChild<QToolButton *>(QStringLiteral("backButton")), nullptr);
        keyClick(setup, Qt::Key_Escape);
        pumpEvents(5);
        // The page is looked up again after Escape; getting the same pointer shows that it was
        // neither closed nor replaced.
        EXPECT_EQ(setupPage(), setup);
        chooseFilter(setup);
        // Cleared just before OK, so that later request checks start with the list this OK loads
        // and leave out the calls made by the tiles.
        server.requests().clear();
        click(setup->okButton());
        ASSERT_TRUE(waitUntil([&] { return listShown() && !shownRows().isEmpty(); }));
    }

    // Callers take this count before they trigger a reload and wait for it to grow. Waiting for
    // listShown() alone could succeed at once on the list that is still displayed.
    size_t listRequests() { return count("GET", "/pos/order/status-menu-list/"); }
};

// A released holder finishes its handlers; the push service and the document store it reads
// belong to the handheld frame, which may end first (leaving the program, or a test's end).
TEST_F(MenuStatusList, AFilterReadStillWaitingWhenTheFrameEndsFinishesWithoutItsServices)
{
    // The first of the filter's document reads is held back for 300 ms, and the frame is stopped
    // during that time. The holder must then finish on its own, without a second read and without
    // a new state.
    open();
    ASSERT_FALSE(token().empty());
    // The test owns this holder itself, so it outlives the frame and can still be examined after
    // stop().
    auto filter = makeBloc<MenuStatusFilterBloc>();
    const MenuStatusFilterState before = filter->state();
    server.setFault("POST", "/documents/read/", RouteFault::delay(300).times(1));
    filter->add(EMenuStatusFilterRetrieveFS{});
    // The server must have received the read before the frame stops; otherwise the test could end
    // the services before the handler had started on them.
    ASSERT_TRUE(waitUntil([&] { return count("POST", "/documents/read/") == 1; }));
    stop();
    ASSERT_TRUE(waitUntil([&] { return filter->runningHandlers() == 0; }));
    // Nothing was read once the store had gone, and the filter stays as it was.
    EXPECT_EQ(count("POST", "/documents/read/"), 1u);
    EXPECT_TRUE(sameState(filter->state(), before));
}

// One OK leads to one list request, whose query carries the choices as comma-separated names and
// table codes. The same choices are written to the box, and that copy spares the second visit the
// set-up page.
TEST_F(MenuStatusList, AFirstVisitSetsTheFilterUpAndALaterOneLoadsAtOnce)
{
    openWithFilter();
    const auto lists = server.requests().matching("GET", "/pos/order/status-menu-list/");
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists.front().queryItem("status_list").value_or(""), "Normal,Cooking");
    EXPECT_EQ(lists.front().queryItem("table_code_list").value_or(""), "T03,T04");
    EXPECT_EQ(shownRows(), (QStringList{"Terrace 3: Beef [Normal]", "Terrace 3: Milk [Normal]",
                                        "Terrace 4: Broken [Normal]", "Terrace 4: Iced [Normal]"}));
    saveCookingShot(*frame, "list_open");

    EXPECT_EQ(HydratedStorage::instance()->read(QStringLiteral("MenuStatusFilterBloc"))->dump(),
              R"({"statusList":["Normal","Cooking"],"tableList":["T03","T04"]})");
    // After the restart nothing is tapped on a set-up page: the rows can only come from a filter
    // that was read back from the box.
    restart();
    start();
    ASSERT_TRUE(waitForOnly<mobile::TopScreen>());
    openScreen();
    ASSERT_TRUE(waitUntil([&] { return listShown() && !shownRows().isEmpty(); }));
    // The page on top is not a set-up page, so the list was reached directly.
    EXPECT_EQ(pageAs<mobile::SetupFCMCooking>(), nullptr);
    EXPECT_EQ(shownRows().size(), 4);
}

// The open or closed state of a panel has to be carried over from the old groups to the newly
// fetched ones, since grouping by itself yields expanded panels.
TEST_F(MenuStatusList, AClosedPanelStaysClosedAfterARefreshAndAFailedFetchKeepsTheRows)
{
    openWithFilter();
    ASSERT_EQ(screen()->grid()->headers().size(), 2);
    click(screen()->grid()->headers().first());
    // The wait reads the holder's state and not the widget, so the closed panel is known there
    // before the refresh rebuilds the groups.
    ASSERT_TRUE(waitUntil([&] { return loaded() && !loaded()->groups.first().isExpanded; }));
    const size_t before = listRequests();
    click(screen()->refreshButton());
    ASSERT_TRUE(waitUntil([&] { return listRequests() > before && listShown(); }));
    EXPECT_FALSE(loaded()->groups.first().isExpanded);
    EXPECT_TRUE(loaded()->groups.last().isExpanded);
    // A refresh leaves the counter at 0, whereas the swipe test below finds 1 after one changed
    // line.
    EXPECT_EQ(loaded()->counter, 0);
    saveCookingShot(*frame, "list_closed_panel");

    // The refresh is refused: the earlier rows come back.
    server.setFault("GET", "/pos/order/status-menu-list/", RouteFault::error(500, "down"));
    // The count is taken anew, as the successful refresh has already raised it. A refused request
    // counts as well, which makes it usable as the sign that the failing fetch was sent.
    const size_t failed = listRequests();
    click(screen()->refreshButton());
    ASSERT_TRUE(waitUntil([&] { return listRequests() > failed && listShown(); }));
    EXPECT_EQ(shownRows().size(), 4);
    for (QDialog *dialog : openDialogs())
        dialog->reject();
}

// The message of a failed read of the device's choices, when one is shown.
QString shownMessage(QWidget *window)
{
    // Searches hidden bars too, so visibility is checked for each; the first visible one wins, and
    // an empty string means that no message is shown.
    for (SnackBar *bar : window->findChildren<SnackBar *>()) {
        if (bar->isVisible())
            return bar->text();
    }
    return {};
}

// A failed read must not be taken for an empty choice: the list reloads with the filter it had,
// and the box keeps the same two arrays.
TEST_F(MenuStatusList, AFailedReadOfTheChoicesSaysSoAndKeepsTheFilter)
{
    const QString notRead = brevane::tr(QStringLiteral("setupFCMCooking.choicesNotRead"));
    // A filter in use: the set-up page opened again, its choices not read on the way back.
    openWithFilter();
    click(screen()->filterButton());
    mobile::SetupFCMCooking *setup = setupPage();
    ASSERT_NE(setup, nullptr);
    // Set only once the set-up page is ready, because that page reads the same path when it opens.
    // The drop therefore hits the reads that follow OK.
    server.setFault("POST", "/documents/read/", RouteFault::drop());
    const size_t lists = listRequests();
    click(setup->okButton());
    ASSERT_TRUE(waitUntil([&] { return shownMessage(frame.get()) == notRead; }));
    ASSERT_TRUE(waitUntil([&] { return listRequests() > lists && listShown(); }));
    EXPECT_EQ(shownRows().size(), 4);
    EXPECT_EQ(HydratedStorage::instance()->read(QStringLiteral("MenuStatusFilterBloc"))->dump(),
              R"({"statusList":["Normal","Cooking"],"tableList":["T03","T04"]})");
    saveCookingShot(*frame, "choices_not_read");
}

// The store server closes a connection the handheld kept idle; a read written to it just then
// is lost on the way. A read is sent again on a fresh connection, and the first set-up fills the
// list.
TEST_F(MenuStatusList, AReadLostWithItsConnectionIsSentAgainAndTheFirstSetUpFillsTheList)
{
    // The proxy stands between handheld and server and can cut a connection, which the server's
    // own faults are not used for here.
    FaultProxy proxy(server.port());
    env.settings.config([&](FileReader::Settings &s) { s.apiBaseUrl = proxy.baseUrl(); });
    open();
    // Saved after open(), which runs storeConnection() itself, so that the stored host names the
    // proxy from here on.
    awaitTask(SharedPreferencesData::save(PreferenceKeys::HOST, proxy.baseUrl()));
    openScreen();
    mobile::SetupFCMCooking *setup = setupPage();
    ASSERT_NE(setup, nullptr);
    chooseFilter(setup);
    // Armed after the tiles are chosen, so the lost read is one that follows OK and not one of the
    // page's own.
    proxy.setFault("POST", "/documents/read/", ProxyFault::of(ProxyFault::Kind::ResetBefore));
    click(setup->okButton());
    ASSERT_TRUE(waitUntil([&] { return listShown() && !shownRows().isEmpty(); }));
    EXPECT_EQ(shownRows().size(), 4);
    // The repeated read succeeded quietly: no message appears, although the first attempt was
    // lost.
    EXPECT_EQ(shownMessage(frame.get()), QString());
    EXPECT_EQ(HydratedStorage::instance()->read(QStringLiteral("MenuStatusFilterBloc"))->dump(),
              R"({"statusList":["Normal","Cooking"],"tableList":["T03","T04"]})");
}

// Follows one line through Normal, Cooking and Serve and checks the screen, the server and the
// local database. The local record is what the later push is measured against: its update time
// equals that of the row shown.
TEST_F(MenuStatusList, ASwipeChangesTheLineRecordsItAndItsPushIsNotAnnouncedHere)
{
    openWithFilter();
    mobile::MenuStatusWidget *beef = screen()->grid()->rows().first();
    ASSERT_EQ(beef->row().info.aboveShortName, "Beef");
    // The key is copied out at the start, so later database lookups do not depend on a row widget
    // that a new state may have replaced.
    const QString key = beef->row().info.getKey();
    const qsizetype shown = frame->notifications()->shown().size();
    const size_t lists = listRequests();

    // Taken before the drag, since the push may come back as soon as the change is posted.
    const size_t polls = count("POST", "/push/messages/");
    drag(beef, beef->width() / 2);
    ASSERT_TRUE(waitUntil([&] { return shownRows().first() == "Terrace 3: Beef [Cooking]"; }));
    const auto posts = server.requests().matching("POST", "/pos/order/update-status-menu/");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts.front().json().value("action", std::string()), "cook");
    EXPECT_EQ(loaded()->counter, 1);
    DatabaseHandler database;
    database.getDb();
    const QList<CookingStatusLocal> stored = database.retrieveCookingStatus({key});
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().updateAt, screen()->grid()->rows().first()->row().info.updateAt);

    // The kitchen's push of this change reaches the device, which has it already: no
    // notification and no reload.
    ASSERT_TRUE(waitUntil([&] { return count("POST", "/push/messages/") > polls; }));
    // Something that should not happen cannot be waited for, so a late notification or reload gets
    // 200 ms to show itself.
    pumpEvents(200);
    EXPECT_EQ(frame->notifications()->shown().size(), shown);
    EXPECT_EQ(listRequests(), lists);

    // Now Cooking: towards the end serves it, then a Serve row towards the end sends nothing.
    drag(screen()->grid()->rows().first(), screen()->grid()->rows().first()->width() / 2);
    ASSERT_TRUE(waitUntil([&] { return shownRows().first() == "Terrace 3: Beef [Serve]"; }));
    saveCookingShot(*frame, "list_statuses");
    drag(screen()->grid()->rows().first(), screen()->grid()->rows().first()->width() / 2);
    // A short drag does nothing either.
    drag(screen()->grid()->rows().at(1), 20);
    pumpEvents(200);
    // Four drags, two posts: cook and serve are sent, while the swipe on the Serve row and the 20
    // pixel drag are not.
    EXPECT_EQ(server.requests().count("POST", "/pos/order/update-status-menu/"), 2u);
    // The second change updated the record of this key; it did not add another.
    EXPECT_EQ(database.retrieveCookingStatus({key}).size(), 1);
}

// A row waits for its change: swiped again before the answer, also as the row of a list shown
// again meanwhile, it posts nothing; another row's change goes on.
TEST_F(MenuStatusList, ARowWaitsForItsChangeAndTakesNoSwipeMeanwhile)
{
    openWithFilter();
    // Only the first change is held back, so Milk's answer may arrive while Beef is still waiting.
    server.setFault("POST", "/pos/order/update-status-menu/", RouteFault::delay(800).times(1));
    mobile::MenuStatusWidget *beef = screen()->grid()->rows().first();
    ASSERT_EQ(beef->row().info.aboveShortName, "Beef");
    drag(beef, beef->width() / 2);
    drag(beef, beef->width() / 2);
    EXPECT_TRUE(beef->isWaiting());
    saveCookingShot(*frame, "list_row_waiting");
    const size_t before = listRequests();
    click(screen()->refreshButton());
    ASSERT_TRUE(waitUntil([&] { return listRequests() > before && listShown(); }));
    mobile::MenuStatusWidget *shownAgain = screen()->grid()->rows().first();
    ASSERT_EQ(shownAgain->row().info.aboveShortName, "Beef");
    // The waiting mark belongs to the line and not to the widget: the row built by the refresh
    // shows it as well.
    EXPECT_TRUE(shownAgain->isWaiting());
    drag(shownAgain, shownAgain->width() / 2);
    mobile::MenuStatusWidget *milk = screen()->grid()->rows().at(1);
    drag(milk, milk->width() / 2);
    // value() gives an empty string for a row that is absent, so the condition is simply false
    // while the list is short.
    ASSERT_TRUE(waitUntil([&] {
        return shownRows().value(0) == "Terrace 3: Beef [Cooking]" &&
               shownRows().value(1) == "Terrace 3: Milk [Cooking]";
    }));
    pumpEvents(200);
    const auto posts = server.requests().matching("POST", "/pos/order/update-status-menu/");
    // Beef was swiped three times and Milk once. Beef's second and third swipes were ignored,
    // which leaves one post for each.
    EXPECT_EQ(posts.size(), 2u) << "one change for each line";
    EXPECT_FALSE(screen()->grid()->rows().first()->isWaiting());
}

// A reply has to find its line by identity. Milk is swiped at index 1 and sits at index 3 after
// the reorder; a reply applied by position would mark Iced instead.
TEST_F(MenuStatusList, ALateReplyLandsOnItsOwnLineAfterARefreshReorderedTheList)
{
    openWithFilter();
    server.setFault("POST", "/pos/order/update-status-menu/", RouteFault::delay(600).times(1));
    mobile::MenuStatusWidget *milk = screen()->grid()->rows().at(1);
    ASSERT_EQ(milk->row().info.aboveShortName, "Milk");
    drag(milk, milk->width() / 2);
    // The orders come back in the other order before the reply.
    server.data().update("orders",
                         [](Json &orders) { std::reverse(orders.begin(), orders.end()); });
    click(screen()->refreshButton());
    // Seeing Terrace 4 first proves that the reordered list is in place before the reply is
    // awaited.
    ASSERT_TRUE(
        waitUntil([&] { return listShown() && shownRows().first().startsWith("Terrace 4"); }));
    ASSERT_TRUE(waitUntil([&] { return shownRows().contains("Terrace 3: Milk [Cooking]"); }));
    EXPECT_EQ(shownRows(), (QStringList{"Terrace 4: Broken [Normal]", "Terrace 4: Iced [Normal]",
                                        "Terrace 3: Beef [Normal]", "Terrace 3: Milk [Cooking]"}));
}

TEST_F(MenuStatusList, APushFromTheKitchenReloadsTheListAlsoBehindTheSetUpPage)
{
    openWithFilter();
    const std::string device = token();
    // The device must already be polling the broker, so that the push finds a listener.
    ASSERT_TRUE(waitUntil([&] { return server.pushBroker().waitingPolls(device) > 0; }));
    // Another handheld serves a line of T04: the kitchen publishes it to the table's topic.
    const MenuStatusInfo iced = screen()->grid()->rows().at(3)->row();
    // Opens the set-up page above the list, which stays in the navigator and has to react while
    // covered.
    screen()->handleClickFilter();
    ASSERT_NE(setupPage(), nullptr);
    const size_t lists = listRequests();
    const qsizetype shown = frame->notifications()->shown().size();
    // The change goes straight through a repository and not through a swipe, so its push is news
    // here: it is announced and reloads the list, unlike the push of a swiped row.
    ASSERT_TRUE(awaitTask(OrderRepository().updateMenuStatusInfo(iced, ActionStatusCooking::cook)));
    ASSERT_TRUE(waitUntil([&] { return frame->notifications()->shown().size() > shown; }));
    ASSERT_TRUE(waitUntil([&] { return listRequests() > lists && listShown(); }));
    EXPECT_TRUE(shownRows().contains("Terrace 4: Iced [Cooking]"));
    // The reload caused by the push still asks for the chosen tables, even with the set-up page
    // open on top.
    const auto last = server.requests().matching("GET", "/pos/order/status-menu-list/").back();
    EXPECT_EQ(last.queryItem("table_code_list").value_or(""), "T03,T04");
}

} // namespace
} // namespace brevane::test
