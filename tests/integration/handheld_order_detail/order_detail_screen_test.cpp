#include "tests/integration/handheld_order_detail/order_detail_fixture.h"

#include "app/application/catalog/catalog_bloc.h"
#include "app/application/customer/customer_bloc.h"
#include "app/application/order_update/order_update_bloc.h"
#include "app/application/top_detail/top_detail_bloc.h"
#include "app/repositories/table_repository.h"
#include "app/view_mobile/common/app_bar.h"
#include "app/view_mobile/common/feature_wrapper.h"
#include "app/view_mobile/routes/mobile_routes.h"
#include "app/view_mobile/screens/order_detail/menu_row.h"
#include "app/view_mobile/screens/order_detail/top_detail.h"
#include "app/widgets/authorization/input_password.h"
#include "tests/support/network_test_support.h"
#include "tests/support/store_server/handheld_order_demo.h"
#include "tests/support/store_server/order_state.h"

#include <QDateTime>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

namespace brevane::test {
namespace {

using mobile::MenuRow;

// Signs in for each test and adds the taps the tests share. The helpers work on `screen`, so a
// page must be open before they are called.
class OrderDetailScreenTest : public HandheldOrderDetail
{
protected:
    // The features are in place before the sign-in, so the session starts with them.
    void SetUp() override
    {
        setFeatures(headerFeatures());
        signIn();
    }

    // Opens the menu of the row at `index`, which must exist. The row is scrolled into view before
    // the tap, which lands 8 px below its top edge, so it hits the row even where the lower part
    // is cut off. The wait is checked with EXPECT because gtest's ASSERT macros need a function
    // that returns void.
    QMenu *openRowMenu(qsizetype index)
    {
        MenuRow *row = list().rows().at(index);
        list().scrollToIndex(index);
        pumpEvents(5);
        click(row, QPoint(row->width() / 2, 8));
        EXPECT_TRUE(waitUntil([&] { return row->menu() && row->menu()->isVisible(); }));
        return row->menu();
    }
    // Picks a menu entry by the number in its data, not by its text or position. An entry without
    // data reads as 0, so 0 matches that too. If no entry matches, nothing is clicked and the
    // failure shows in the caller's next wait.
    void choose(QMenu *menu, int value)
    {
        for (QAction *action : menu->actions()) {
            if (action->data().toInt() == value)
                click(menu, menu->actionGeometry(action).center());
        }
        pumpEvents(5);
    }
    // Taps the page's "more" menu and its single entry, then waits for the holder to settle. A
    // failed ASSERT in here ends this helper only; the calling test goes on.
    void toggleSendAll()
    {
        screen->moreButton()->click();
        ASSERT_TRUE(
            waitUntil([&] { return screen->moreMenu() && screen->moreMenu()->isVisible(); }));
        QMenu *menu = screen->moreMenu();
        // With exactly one entry in the menu, choose(menu, 0) below can hit no other.
        ASSERT_EQ(menu->actions().size(), 1);
        EXPECT_EQ(menu->actions().at(0)->text(), QStringLiteral("Send all held items"));
        choose(menu, 0);
        ASSERT_TRUE(waitUntil([&] { return loaded(); }));
        pumpEvents(5);
    }
    // Whether the row's top and bottom are inside the list's viewport.
    bool rowInView(qsizetype index)
    {
        // The row's origin is mapped into viewport coordinates and only its left corners are
        // tested, so the row's width plays no part. In a viewport 400 px high, a 60 px row at y =
        // 350 has its top inside but its bottom at 409, so it counts as not in view.
        MenuRow *row = list().rows().at(index);
        auto *scroll = list().findChild<QScrollArea *>(QStringLiteral("menuListRows"));
        const QRect viewport(QPoint(), scroll->viewport()->size());
        const QRect at(row->mapTo(scroll->viewport(), QPoint()), row->size());
        return viewport.contains(at.topLeft()) && viewport.contains(at.bottomLeft());
    }
    // The read of the lines and the read of the header both go to this path, so the result holds
    // both kinds since the log was last cleared.
    std::vector<RecordedRequest> orderReads()
    {
        return server.requests().matching("GET", "/api/pos/order/");
    }
};

TEST_F(OrderDetailScreenTest, OpeningLoadsTheOrderAndHeaderAndClosingEndsItsHolders)
{
    const Json order = addHandheldDetailOrder(server);
    // Drops what the sign-in and setup logged, so that the exact count of two reads below belongs
    // to the opening.
    server.requests().clear();
    mobile::OrderDetailScreen &detail = open(order, true);

    // Two reads: the lines with the cleaning flag of the opener, and the header.
    const auto reads = orderReads();
    ASSERT_EQ(reads.size(), 2u);
    size_t withCleaning = 0;
    for (const RecordedRequest &read : reads) {
        EXPECT_EQ(read.queryItem("store_code"), key.storeCode.toStdString());
        EXPECT_EQ(read.queryItem("open_date"), key.openDate.toStdString());
        EXPECT_EQ(read.queryItem("order_sequence"), std::to_string(key.orderCode));
        EXPECT_EQ(read.queryItem("data_return_type"), "compare");
        // Only the read of the lines carries the cleaning flag and the table. The two reads may
        // arrive in either order, so they are told apart by this flag and not by position.
        if (read.queryItem("cleaning") == "true") {
            ++withCleaning;
            EXPECT_EQ(read.queryItem("table_code"), key.tableCode.toStdString());
        }
    }
    EXPECT_EQ(withCleaning, 1u);
    EXPECT_EQ(detail.appBar()->title(),
              QStringLiteral("Order detail - ") + QString::number(key.orderCode));
    EXPECT_EQ(list().rows().size(), 4);
    EXPECT_EQ(body().sendTarget(), SendOrderItemParam::fromOrder(bloc().order()));
    EXPECT_EQ(body().sendTarget().tableId, QStringLiteral("H01"));
    // What the bill charges: the lines' 185,000 and the 8 % added on top of the 35,000 drink.
    EXPECT_EQ(body().bottom()->totalText(), QStringLiteral("187,800"));
    EXPECT_EQ(sendLabel(), QStringLiteral("Add"));
    EXPECT_TRUE(body().paymentButton()->isEnabled());
    // The guard shows the button once it has read the signed-in staff member's rights.
    EXPECT_TRUE(
        waitUntil([&] { return body().paymentWrapper()->shown() == body().paymentButton(); }));
    saveDetailShot(*frame, QStringLiteral("order_with_sent_held_and_reduction_lines"));

    // The five holders go with the screen.
    QPointer<BlocBase> holders[] = {&detail.orderDetailBloc(), &detail.topDetailBloc(),
                                    &detail.catalogBloc(), &detail.orderUpdateBloc(),
                                    &detail.customerBloc()};
    // After this `detail` refers to a destroyed screen; only the guarded pointers taken above may
    // still be used. Each of them is either null, its holder deleted, or points to a holder that
    // is closed.
    closeScreen();
    for (const QPointer<BlocBase> &holder : holders)
        EXPECT_TRUE(holder.isNull() || holder->isClosed());
}

TEST_F(OrderDetailScreenTest, WhileItsOrderIsReadTheScreenShowsItLoadingNotAnEmptyOrder)
{
    const Json order = addHandheldDetailOrder(server);
    key = OrderKey::fromOrder(Order::fromJson(order));
    // The delay has to be set before the page opens, since opening starts the read. open() of the
    // fixture is no use here: it returns only once the server's order is in. Fault paths are given
    // without the "/api" that the request log shows.
    server.setFault("GET", "/pos/order/", RouteFault::delay(1500));
    mobile::openOrderDetail(navigator(), {.key = key, .isCleaning = false, .tables = {}}, false);
    screen = pageAs<mobile::OrderDetailScreen>();
    ASSERT_NE(screen, nullptr);
    // The holder shows the empty order it starts with while the read is under way.
    ASSERT_TRUE(waitUntil([&] {
        // The Loaded state alone does not mean the order has come, as the holder is also Loaded
        // with its empty starting order; hasServerOrder() tells the two apart. The one handler
        // allowed to run is the delayed read.
        return holds_alternative<order_detail::Loaded>(bloc().state()) &&
               !bloc().hasServerOrder() && bloc().runningHandlers() <= 1;
    }));
    pumpEvents(10);
    EXPECT_TRUE(list().isBusy());
    EXPECT_EQ(list().messageText(), QString()) << "not the text of an order without lines";
    EXPECT_EQ(body().bottom()->totalText(), QString()) << "no total of 0";
    EXPECT_FALSE(body().orderCheckButton()->isEnabled()) << "no order to check yet";
    saveDetailShot(*frame, QStringLiteral("order_being_read"));

    server.clearFaults();
    ASSERT_TRUE(waitUntil([&] { return bloc().hasServerOrder() && list().rows().size() == 4; }));
    EXPECT_TRUE(body().orderCheckButton()->isEnabled());
    EXPECT_FALSE(list().isBusy());
    // The total is the lines' 185,000 plus 8 % of the 35,000 drink, which is 2,800: 187,800.
    EXPECT_EQ(body().bottom()->totalText(), QStringLiteral("187,800"));
}

// The store server restarted: the read of the order is refused for its sign-in. The staff
// sign-in opens over the page, which never shows the server's text; signed in again, the page
// reads its order and header by itself and offers Payment and Add.
TEST_F(OrderDetailScreenTest, AReadRefusedForItsSignInIsMadeAgainOnceSignedIn)
{
    const Json order = addHandheldDetailOrder(server);
    key = OrderKey::fromOrder(Order::fromJson(order));
    server.restart();
    server.requests().clear();
    mobile::openOrderDetail(navigator(), {.key = key, .isCleaning = false, .tables = {}}, false);
    screen = pageAs<mobile::OrderDetailScreen>();
    ASSERT_NE(screen, nullptr);
    QDialog *pad = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        const QList<QDialog *> open = openDialogs(QStringLiteral("staff_password_dialog"));
        pad = open.isEmpty() ? nullptr : open.first();
        // Both are needed: the dialog shows that the sign-in was asked for, the failed read that
        // the refusal has reached the page. Only then do the checks below say anything.
        return pad && bloc().lastReadFailed();
    }));
    // Gives a wrongly shown message or a second dialog time to appear before the checks that there
    // is none.
    pumpEvents(200);
    const QString refused = QStringLiteral("Invalid token.");
    EXPECT_NE(list().messageText(), refused);
    EXPECT_FALSE(snackTexts().contains(refused)) << snackTexts().join("|").toStdString();
    EXPECT_FALSE(body().paymentButton()->isEnabled());
    EXPECT_FALSE(body().sendButton()->isEnabled());
    EXPECT_FALSE(body().orderCheckButton()->isEnabled());
    EXPECT_EQ(openDialogs().size(), 1) << "the sign-in alone";
    // A baseline taken after the refusals, so that the check after the sign-in counts only the
    // repeated reads, however many were refused before.
    const size_t reads = orderReads().size();

    auto *form = pad->findChild<InputPassword *>();
    ASSERT_NE(form, nullptr);
    keyClicks(form->passwordField(), QStringLiteral("1111"));
    click(pad->findChild<QWidget *>(QStringLiteral("input_password_ok")));
    ASSERT_TRUE(waitUntil([&] {
        return bloc().hasServerOrder() && list().rows().size() == 4 &&
               screen->body()->topDetail()->row();
    }));
    pumpEvents(50);
    // The sign-in went on top of the page and came off again; the same screen object recovers, no
    // new one is pushed.
    EXPECT_EQ(page(), screen) << "the page stays";
    EXPECT_EQ(orderReads().size(), reads + 2) << "the lines and the header, once each";
    EXPECT_TRUE(body().paymentButton()->isEnabled());
    EXPECT_TRUE(body().sendButton()->isEnabled());
    EXPECT_TRUE(body().orderCheckButton()->isEnabled());
    EXPECT_EQ(body().bottom()->totalText(), QStringLiteral("187,800"));
    EXPECT_TRUE(openDialogs().isEmpty());
}

TEST_F(OrderDetailScreenTest, ByNameTheScreenOpensWithoutAKeyAndLoadsNothing)
{
    server.requests().clear();
    // Opening by route name passes no request, so the screen has neither a key nor a cleaning flag
    // and cannot tell which order to read.
    QWidget *page = navigator().pushNamed(mobile::Routes::orderDetail);
    auto *detail = qobject_cast<mobile::OrderDetailScreen *>(page);
    ASSERT_NE(detail, nullptr);
    EXPECT_FALSE(detail->orderKey().has_value());
    EXPECT_FALSE(detail->cleaning());
    // A read started by mistake would reach the request log within this wait.
    pumpEvents(50);
    EXPECT_TRUE(orderReads().empty());
    navigator().pop();
}

TEST_F(OrderDetailScreenTest, IncreasingASentLineAppendsItShowsItAndSendsOnlyIt)
{
    open(addHandheldDetailOrder(server));
    choose(openRowMenu(0), MenuRow::Increase);
    ASSERT_TRUE(waitUntil([&] { return loaded() && list().rows().size() == 5; }));
    EXPECT_EQ(sendLabel(), QStringLiteral("Send"));
    // The new line, last, is brought into view.
    EXPECT_TRUE(waitUntil([&] { return rowInView(4) && !body().isAddedNewOrderItem(); }));
    // It is ordered now, not when the line it repeats was sent.
    const QString added = bloc().order().items[4].orderTime;
    EXPECT_NE(added, bloc().order().items[0].orderTime);
    // The order time has no seconds, so a line added in the current minute can already look 59
    // seconds old; 120 seconds leaves room for that. The second half of the check covers midnight:
    // added at 2359 and compared at 00:00:30, the times are 86,310 seconds apart, which is above
    // 86,280 and passes.
    const int apart =
        std::abs(QTime::fromString(added, QStringLiteral("HHmm")).secsTo(QTime::currentTime()));
    EXPECT_TRUE(apart <= 120 || apart >= 86400 - 120) << added.toStdString();
    EXPECT_EQ(list().rows()[4]->look().time, MenuRow::timeOf(added));

    // A send answered 500 keeps the line and the label.
    server.setFault("PATCH", "/pos/tables/", RouteFault::error(500, "internalServerError"));
    server.requests().clear();
    click(body().sendButton());
    // The request is awaited before the state, because right after the click the holder may still
    // be Loaded from before the send and the next wait would pass too early.
    ASSERT_TRUE(
        waitUntil([&] { return server.requests().count("PATCH", "/api/pos/tables/") == 1; }));
    ASSERT_TRUE(waitUntil([&] { return loaded() && body().sendButton()->isVisible(); }));
    // Closes whatever dialog the failed send opened, so that it does not cover the Send button for
    // the second try.
    for (QDialog *dialog : openDialogs())
        dialog->reject();
    EXPECT_EQ(bloc().order().items.size(), 5);
    EXPECT_EQ(sendLabel(), QStringLiteral("Send"));
    server.clearFaults();

    // The send: the new line alone, by the handheld; then the order read again.
    server.requests().clear();
    click(body().sendButton());
    ASSERT_TRUE(
        waitUntil([&] { return snackTexts().contains(QStringLiteral("Update order success")); }));
    ASSERT_TRUE(waitUntil([&] { return loaded() && sendLabel() == QStringLiteral("Add"); }));
    const auto patches = server.requests().matching("PATCH", "/api/pos/tables/");
    ASSERT_FALSE(patches.empty());
    const Json sent = patches.back().json();
    EXPECT_EQ(sent.value("order_by", Json()), "0") << sent.dump();
    // Five lines are on the page but one goes out: the four the server already has must not be
    // ordered twice.
    ASSERT_EQ(sent["items"].size(), 1u) << sent.dump();
    EXPECT_EQ(sent["items"][0]["menu_code"], "F101");
    EXPECT_EQ(sent["items"][0]["quantity"], 1);
    EXPECT_FALSE(orderReads().empty());
    EXPECT_EQ(list().rows().size(), 5);
}

// A till moves the order to Hall 6 while the handheld has it open: the handheld's send names the
// table the server holds, and its header follows.
TEST_F(OrderDetailScreenTest, ASendAfterATillMovedTheOrderNamesTheTableTheServerHolds)
{
    const Json order = addHandheldDetailOrder(server);
    open(order);
    // The move goes to the server through a repository of its own, not through the page's holders,
    // as a change from another terminal would.
    TableRepository till;
    ASSERT_TRUE(awaitTask(till.updateOrderTableInformation(
        QString::fromStdString(order["open_date"].get<std::string>()), order["order_sequence"],
        {QStringLiteral("H06")})));
    choose(openRowMenu(0), MenuRow::Increase);
    ASSERT_TRUE(waitUntil([&] { return loaded() && list().rows().size() == 5; }));
    // Leaves the till's own request out of the log, so the single PATCH below is the handheld's.
    server.requests().clear();
    click(body().sendButton());
    ASSERT_TRUE(
        waitUntil([&] { return snackTexts().contains(QStringLiteral("Update order success")); }));
    const auto patches = server.requests().matching("PATCH", "/api/pos/tables/");
    ASSERT_EQ(patches.size(), 1u);
    EXPECT_EQ(patches.back().json()["table_code"], "H06");
    EXPECT_TRUE(waitUntil([&] {
        const auto *header = get_if<STopDetailLoad>(&screen->topDetailBloc().state());
        return header && header->order.tableId == QStringLiteral("H06") &&
               body().topDetail()->row();
    })) << "the header shows the table the order is on";
}

// A send whose reply came too late is on the server, but another terminal has sent a line since:
// the raise may be another terminal's too, so the handheld asks. The highlighted answer leaves the
// order as the server holds it; "Send again" sends the raise again.
TEST_F(OrderDetailScreenTest, AfterALateReplyStaffChooseWhetherTheLinesGoAgain)
{
    const Json order = addHandheldDetailOrder(server);
    open(order);
    // Both answers are tried on the same open order, which keeps growing, so each pass measures
    // from its own `before`.
    for (const bool sendAgain : {false, true}) {
        SCOPED_TRACE(sendAgain ? "Send again" : "Send nothing");
        const size_t before = list().rows().size();
        choose(openRowMenu(0), MenuRow::Increase);
        ASSERT_TRUE(
            waitUntil([&] { return loaded() && size_t(list().rows().size()) == before + 1; }));
        // The server answers after 2,500 ms while the handheld waits only 500 ms, so the send is
        // carried out although the handheld never sees the reply. The fault holds for one request,
        // so a later "Send again" is answered without delay.
        server.setFault("PATCH", "/pos/tables/", RouteFault::delay(2500).times(1));
        env.settings.repository([](BasePosRepository::Settings &s) {
            s.replyTimeout = std::chrono::milliseconds(500);
        });
        server.requests().clear();
        click(body().sendButton());
        // Waits until the server has answered the late request. The other terminal's line must be
        // added after that, or it would not come after this handheld's send.
        ASSERT_TRUE(waitUntil([&] {
            const auto sent = server.requests().matching("PATCH", "/api/pos/tables/");
            return !sent.empty() && sent.back().status != 0;
        }));
        // The normal timeout is back before the second send, so that one cannot run out of time as
        // well.
        env.settings.repository([](BasePosRepository::Settings &s) {
            s.replyTimeout = ApiClient::kDefaultReplyTimeout;
        });
        ASSERT_TRUE(waitUntil([&] { return loaded() && body().sendButton()->isVisible(); }));
        for (QDialog *dialog : openDialogs())
            dialog->reject();
        // Writes straight into the server's documents, so the page has no part in the change. If
        // the order is not found nothing is added, and the question awaited below has no cause to
        // appear.
        server.data().updateAll([&](Json &documents) {
            Json *held = order_state::findOrder(documents, order["open_date"].get<std::string>(),
                                                order["order_sequence"]);
            if (held)
                addOtherTerminalsLine(*held);
            return 0;
        });

        // From here the log shows whether a PATCH leaves before staff have answered; the count of
        // 0 below depends on this clear.
        server.requests().clear();
        click(body().sendButton());
        QDialog *asked = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            const QList<QDialog *> open = openDialogs(QStringLiteral("mobileConfirmDialog"));
            asked = open.isEmpty() ? nullptr : open.back();
            // Other questions may share the dialog's name; this child marks the one about a send
            // with an unknown outcome.
            return asked && asked->findChild<QWidget *>(QStringLiteral("lastSendUnknown"));
        }));
        EXPECT_EQ(server.requests().count("PATCH", "/api/pos/tables/"), 0u);
        EXPECT_EQ(bloc().order().items.size(), qsizetype(before + 1)) << "the raise stays to send";
        if (!sendAgain)
            saveShot(*screen->window(), QStringLiteral("order_detail_last_send_unknown"));
        auto *answer = asked->findChild<QPushButton *>(
            sendAgain ? QStringLiteral("action.sendAgain") : QStringLiteral("action.sendNothing"));
        ASSERT_TRUE(answer);
        // The default button is the answer that sends nothing, so a hasty Enter cannot order the
        // lines twice.
        EXPECT_EQ(answer->isDefault(), !sendAgain);
        click(answer);
        ASSERT_TRUE(waitUntil(
            [&] { return snackTexts().contains(QStringLiteral("Update order success")); }));
        ASSERT_TRUE(waitUntil([&] { return loaded() && sendLabel() == QStringLiteral("Add"); }));
        // Both answers end with the same success message, so only the request count tells them
        // apart.
        EXPECT_EQ(server.requests().count("PATCH", "/api/pos/tables/"), sendAgain ? 1u : 0u);
        // The server already has the late raise and the other terminal's line, which makes two
        // more; "Send again" adds the raise once more for three. Starting from 4 lines, the first
        // pass ends with 6 and the second, from 6, with 9.
        EXPECT_EQ(size_t(list().rows().size()), before + (sendAgain ? 3 : 2));
        // A success message left from this pass would satisfy the next pass's wait before anything
        // had happened.
        SnackBar::hideCurrent(screen->window());
    }
}

TEST_F(OrderDetailScreenTest, SendAllReleasesHeldLinesOnly)
{
    struct Case
    {
        const char *name;
        bool withHeldLines;
        const char *label;
    };
    // The second case uses an order without lines, so there is nothing to release and the button
    // keeps its "Add" label.
    for (const Case &c : {Case{"held", true, "Send"}, Case{"none held", false, "Add"}}) {
        SCOPED_TRACE(c.name);
        open(c.withHeldLines ? addHandheldDetailOrder(server) : addHandheldEmptyOrder(server));
        // A clone, so that changes the toggle makes to the holder's order do not reach the copy it
        // is compared with.
        const Order before = bloc().order().clone();
        toggleSendAll();
        EXPECT_EQ(sendLabel(), QString::fromLatin1(c.label));
        if (c.withHeldLines) {
            ASSERT_EQ(list().rows().size(), 4);
            // Row 1 is the held line and gets the tag; row 0 was already sent and must not be
            // marked to go again.
            EXPECT_TRUE(list().rows().at(1)->tags().contains(QStringLiteral("RE-SEND")));
            EXPECT_FALSE(list().rows().at(0)->tags().contains(QStringLiteral("RE-SEND")));
            saveDetailShot(*frame, QStringLiteral("after_toggle_send_all"));
        } else {
            EXPECT_EQ(bloc().order().items.size(), before.items.size());
        }
        // The toggle only marks the lines on the handheld. Nothing goes to the kitchen until staff
        // tap Send.
        EXPECT_EQ(server.requests().count("PATCH", "/api/pos/tables/"), 0u);
        // Each pass opens a screen of its own, so this one is popped and awaited before the next.
        closeScreen();
    }
}

TEST_F(OrderDetailScreenTest, TheAddScreenReloadsWithTheThreeKeysWhateverItsResult)
{
    struct Case
    {
        const char *name;
        QVariant result;
    };
    open(addHandheldDetailOrder(server));
    for (const Case &c : {Case{"nothing sent", QVariant()}, Case{"lines sent", QVariant(true)}}) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(sendLabel(), QStringLiteral("Add"));
        // The button takes a tap once the page's read is in (a read under way hides it).
        ASSERT_TRUE(waitUntil([&] {
            return loaded() && body().sendButton()->isVisible() && body().sendButton()->isEnabled();
        }));
        click(body().sendButton());
        ASSERT_TRUE(waitUntil([&] { return purchaseScreen() != nullptr; }));
        EXPECT_EQ(purchaseScreen()->param(), SendOrderItemParam::fromOrder(bloc().order()));
        server.requests().clear();
        navigator().pop(c.result);
        // The flag follows whether any result came back, not its value: an empty QVariant leaves
        // it off, QVariant(true) sets it. It is read right after the pop because the reload that
        // follows clears it again.
        EXPECT_EQ(body().isAddedNewOrderItem(), c.result.isValid());
        // One read, not two: only the lines are fetched again here, while returning from the bill
        // screen also reloads the header.
        ASSERT_TRUE(waitUntil([&] { return orderReads().size() == 1 && loaded(); }));
        const RecordedRequest read = orderReads().front();
        EXPECT_EQ(read.queryItem("order_sequence"), std::to_string(key.orderCode));
        EXPECT_EQ(read.queryItem("open_date"), key.openDate.toStdString());
        EXPECT_EQ(read.queryItem("store_code"), key.storeCode.toStdString());
        // A missing table code and an empty one are both accepted; likewise the cleaning flag may
        // be absent or anything but "true".
        EXPECT_FALSE(read.queryItem("table_code").has_value() &&
                     !read.queryItem("table_code")->empty());
        EXPECT_NE(read.queryItem("cleaning"), "true");
        EXPECT_TRUE(waitUntil([&] { return !body().isAddedNewOrderItem(); }));
    }
}

// The order read again after the add screen (or first) comes with a line the till cannot read
// whole: a quantity of 1.5. One alert says so; the page shows no lines of it, and nothing is sent
// or paid until a read succeeds.
TEST_F(OrderDetailScreenTest, AnOrderNotReadWholeIsToldOnceWithNothingToSendOrPay)
{
    ErrorStreamProbe errors;
    open(addHandheldDetailOrder(server));
    ASSERT_TRUE(body().sendButton()->isEnabled());
    // The order as the server handed it out, in the envelope of a normal reply, with the quantity
    // as the only change. The failure can therefore come only from that one value.
    Json forged = Json{{"result", orderJson}};
    forged["result"]["items"][0]["quantity"] = 1.5;
    server.setFault("GET", "/pos/order/",
                    RouteFault::raw(200, forged.dump(), "application/json; charset=utf-8"));
    click(body().sendButton());
    ASSERT_TRUE(waitUntil([&] { return purchaseScreen() != nullptr; }));
    server.requests().clear();
    // Going back from the add screen triggers the read that gets the forged reply.
    navigator().pop();
    ASSERT_TRUE(
        waitUntil([&] { return bloc().lastReadFailed() && bloc().runningHandlers() == 0; }));
    const std::vector<HttpError> &told = errors.waitFor(1);
    pumpEvents(200);
    ASSERT_EQ(told.size(), 1u) << "one alert";
    // The error carries a translation key; the text staff see comes from translating it, as the
    // next check does.
    EXPECT_EQ(told[0].message, QStringLiteral("clientError.orderNotRead"));
    EXPECT_EQ(brevane::tr(told[0].message), QStringLiteral("The order could not be read."));
    EXPECT_NE(list().messageText(), QStringLiteral("No items")) << "not an empty order";
    EXPECT_FALSE(body().sendButton()->isEnabled());
    EXPECT_FALSE(body().paymentButton()->isEnabled());
    EXPECT_FALSE(body().orderCheckButton()->isEnabled());
    // The buttons are disabled, and tapping them anyway shows that a tap leads nowhere: no add
    // screen, no bill screen, no request.
    click(body().sendButton());
    click(body().paymentButton());
    pumpEvents(300);
    EXPECT_EQ(purchaseScreen(), nullptr);
    EXPECT_TRUE(checkBillKeys.empty()) << "nothing to pay";
    EXPECT_EQ(server.requests().count("PATCH", "/api/pos/tables/"), 0u) << "nothing sent";
}

TEST_F(OrderDetailScreenTest, AnEmptyOrderOffersOnlyToAddLines)
{
    open(addHandheldEmptyOrder(server));
    EXPECT_EQ(list().messageText(), QStringLiteral("No items"));
    EXPECT_FALSE(body().paymentButton()->isEnabled());
    EXPECT_EQ(sendLabel(), QStringLiteral("Add"));
    // An order known to be empty shows a total of 0, whereas a page still reading its order shows
    // no total.
    EXPECT_EQ(body().bottom()->totalText(), QStringLiteral("0"));
    saveDetailShot(*frame, QStringLiteral("empty_order"));
    click(body().sendButton());
    ASSERT_TRUE(waitUntil([&] { return purchaseScreen() != nullptr; }));
    EXPECT_EQ(purchaseScreen()->param(), SendOrderItemParam::fromOrder(bloc().order()));
    navigator().pop();
}

TEST_F(OrderDetailScreenTest, PaymentOpensTheCheckBillScreenAndReloadsTheHeaderAndTheOrderAfter)
{
    open(addHandheldDetailOrder(server));
    click(body().paymentButton());
    // This is the fixture's double, which has recorded the key it was opened with.
    ASSERT_TRUE(waitUntil([&] { return page()->objectName() == "CheckBillScreenDouble"; }));
    ASSERT_EQ(checkBillKeys.size(), 1u);
    EXPECT_EQ(checkBillKeys[0], key);
    server.requests().clear();
    navigator().pop();
    // The header and the order as the server holds them now (paid there, say).
    ASSERT_TRUE(waitUntil([&] { return orderReads().size() == 2; }));
    pumpEvents(200);
    // Counted again after the extra wait, because the wait above ends at the second read and would
    // miss a third.
    ASSERT_EQ(orderReads().size(), 2u);
    for (const RecordedRequest &read : orderReads())
        EXPECT_EQ(read.queryItem("order_sequence"), std::to_string(key.orderCode));
}

} // namespace
} // namespace brevane::test
