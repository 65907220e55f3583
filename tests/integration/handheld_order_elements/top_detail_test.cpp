/*
 * Exercises the header of an existing handheld order against the test store server: what it
 * displays after loading, and what a tap on each of its items sends or opens. A test adds an order
 * to the server, has `show` build the header from the order's key and three holders, then taps
 * through `header.row()`. Results are read from two sides, the server's request log and the
 * refreshed row. A change of table or customer is posted first and followed by a new read of the
 * order, so tests note the number of reads beforehand and wait for one more. The holders belong to
 * the fixture, and loops over cases release them before the next header is made.
 */
#include "tests/integration/handheld_order_elements/order_elements_fixture.h"

#include "app/view_mobile/common/customer_info.h"
#include "app/view_mobile/common/image_button.h"
#include "app/view_mobile/common/staff_info.h"
#include "app/view_mobile/dialogs/popup_update_field.h"
#include "app/view_mobile/login/user_login_screen.h"
#include "app/view_mobile/screens/create_table/create_table_screen.h"
#include "app/view_mobile/screens/order_detail/order_header_row.h"
#include "app/view_mobile/screens/order_detail/top_detail.h"
#include "app/view_mobile/screens/outlet/table_x.h"
#include "tests/support/recommended_lines.h"
#include "tests/support/store_server/order_state.h"

#include <QLineEdit>

namespace brevane::test {
namespace {

using mobile::TopDetail;

class TopDetailHeader : public HandheldOrderElements
{
protected:
    // Signs in with every header feature on and shows the header of `order`, loaded.
    TopDetail &show(const Json &order, bool load = true)
    {
        // The features are put in place before the sign-in and before the header is built, so
        // neither starts from an older set.
        setFeatures(headerFeatures());
        // An existing frame is kept, so a test that calls this in a loop signs in once. A test
        // that needs its own session signs in before calling, and this step is then skipped.
        if (!frame)
            signIn();
        pushTestPage();
        // The holders have to exist before the header, which is built from `key` and the raw
        // pointers to the three of them.
        makeHolders(order);
        TopDetail &header =
            place(new TopDetail(key, topDetail.get(), orderUpdate.get(), orderDetail.get()));
        // With `load` false the caller gets the header as it stands before any order has arrived,
        // and has to call `loadHeader` itself.
        if (load) {
            loadHeader();
            pumpEvents(10);
        }
        return header;
    }

    // Counts the reads of the order so far. Taken before an action and compared with `loads + 1`
    // afterwards, it tells the reload from the first load.
    size_t headerLoads() { return count("GET", "/api/pos/order/"); }

    // Picks `code` in the open table chooser and presses `button`.
    void chooseTable(TopDetail &header, const char *code, const char *button = "action.ok")
    {
        click(header.row()->tableButton());
        // The ASSERT macros return from the function they stand in, which is why this helper
        // returns void and reports through the test's result.
        ASSERT_TRUE(
            waitUntil([&] { return !openDialogs(QStringLiteral("selectTableDialog")).isEmpty(); }));
        QDialog *dialog = openDialogs(QStringLiteral("selectTableDialog")).first();
        auto *content = dialog->findChild<mobile::ChooseTableContent *>();
        // The dialog can be open before its tables are in it, so the tiles are waited for
        // separately.
        ASSERT_TRUE(waitUntil([&] { return !content->tiles().isEmpty(); }));
        // A null `code` leaves the chooser untouched, so `button` is pressed with nothing picked.
        if (code) {
            bool found = false;
            for (mobile::TableX *tile : content->tiles()) {
                if (tile->objectName() == QStringLiteral("chooseTable_") + QLatin1String(code)) {
                    click(tile);
                    found = true;
                }
            }
            // Without this check a missing tile would pass for a choice of no table, which is just
            // what AClosedChooserSendsNothing expects to send nothing.
            ASSERT_TRUE(found) << code;
        }
        click(dialog->findChild<QPushButton *>(QString::fromLatin1(button)));
        // The wait for the dialog to go lets a second call in the same test be sure that the
        // dialog it finds is its own.
        ASSERT_TRUE(
            waitUntil([&] { return openDialogs(QStringLiteral("selectTableDialog")).isEmpty(); }));
    }
};

TEST_F(TopDetailHeader, ShowsTheLoadedOrderAndAnEmptyAreaBefore)
{
    struct Case
    {
        // `order` is a function so that each case adds its order when its turn comes, not while
        // the table of cases is being built. The strings after it are the captions expected once
        // the header is loaded.
        const char *name;
        std::function<Json()> order;
        QString table;
        QString guests;
        QString time;
        QString customer; // "" for none
    };
    const QString noTable = brevane::tr(QStringLiteral("noData.noTableData"));
    const std::vector<Case> cases = {
        {"sent_order", [&] { return addHandheldDetailOrder(server); }, QStringLiteral("Hall 1"),
         QStringLiteral("2"), QString(), QString()},
        {"shared_table_reservation", [&] { return addHandheldSharedTableOrder(server); }, noTable,
         QStringLiteral("3"), QStringLiteral("11:45"), QString()},
        {"no_guests",
         [&] {
             Json order = addHandheldDetailOrder(server);
             // The guest count is set to 0 in the server's documents, matched by sequence so that
             // other orders keep theirs. The local `order` is not changed, so the "0" expected has
             // to come from the server's answer.
             server.data().updateAll([&](Json &documents) {
                 for (Json &o : documents["orders"]) {
                     if (o["order_sequence"] == order["order_sequence"])
                         o["guest"] = 0;
                 }
             });
             return order;
         },
         QStringLiteral("Hall 1"), QStringLiteral("0"), QString(), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TopDetail &header = show(c.order(), false);
        // Nothing before the order is loaded, in the header's place.
        EXPECT_EQ(header.row(), nullptr);
        EXPECT_GE(header.height(), 58);
        loadHeader();
        pumpEvents(10);
        ASSERT_TRUE(header.row());
        const auto request = server.requests().last("GET", "/api/pos/order/");
        ASSERT_TRUE(request);
        // The key's three values; the order reader's other keys go without one.
        std::set<std::string> valued;
        // Collects the names of the parameters that carry a value: `store_code=ST01` is kept, a
        // name with nothing after it is not. Comparing whole sets then catches a missing key value
        // as well as an extra one.
        for (const auto &[name, value] : request->queryItems) {
            if (!value.empty() && name != "data_return_type")
                valued.insert(name);
        }
        EXPECT_EQ(valued, (std::set<std::string>{"store_code", "open_date", "order_sequence"}));
        EXPECT_EQ(request->queryItem("store_code"), "ST01");
        EXPECT_EQ(request->queryItem("open_date"), key.openDate.toStdString());
        EXPECT_EQ(request->queryItem("order_sequence"), std::to_string(key.orderCode));
        EXPECT_EQ(header.row()->tableButton()->text(), c.table);
        EXPECT_TRUE(header.row()->tableButton()->icon().isNull());
        EXPECT_EQ(header.row()->guestButton()->text(), c.guests);
        // An empty `time` means the case does not check the time. An empty `customer` is
        // different: it is checked, and expects the caption for no customer.
        if (!c.time.isEmpty()) {
            EXPECT_EQ(header.row()->staffInfo()->timeText(), c.time);
        }
        EXPECT_EQ(header.row()->customerInfo()->nameText(),
                  c.customer.isEmpty() ? brevane::tr(QStringLiteral("customer.customer"))
                                       : c.customer);
        // No customer is linked to the reservation's order: its button offers to link one, and
        // only where none can be linked does the header name the reservation's guest.
        if (std::string_view(c.name) == "shared_table_reservation") {
            ASSERT_TRUE(header.row()->customerWithoutAction());
            EXPECT_EQ(header.row()->customerWithoutAction()->nameText(),
                      QStringLiteral("Hana Sato"));
        }
        saveElementShot(*frame, QStringLiteral("top_detail_") + QString::fromLatin1(c.name));
        // The page with the header goes first and the holders after it, because the header was
        // built from raw pointers to them.
        navigator().pop();
        topDetail.reset();
        orderUpdate.reset();
        orderDetail.reset();
    }
}

TEST_F(TopDetailHeader, ATableChangeIsPostedAndTheHeaderReloads)
{
    struct Case
    {
        // The three outcomes differ in how the server says no: "refused" is a reply with status
        // 200 whose data is "NG", "server_error" is a status 500. Each has its own message, and in
        // both the order stays at Hall 1.
        const char *name;
        std::optional<RouteFault> fault;
        QString table;  // after the reload
        bool refusal;   // the refusal's message dialog
        bool httpError; // the REST client's alert
    };
    const std::vector<Case> cases = {
        {"accepted", std::nullopt, QStringLiteral("Hall 5"), false, false},
        {"refused", RouteFault::reply(200, Json{{"data", "NG"}}).times(1), QStringLiteral("Hall 1"),
         true, false},
        {"server_error", RouteFault::reply(500, Json{{"message", "boom"}}).times(1),
         QStringLiteral("Hall 1"), false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The first case finds no frame. Later ones restart, so that each signs in to a new
        // session.
        if (frame)
            restart();
        // The accepted case leaves an order at H05, so the day's documents are reset before the
        // next case asks for the same table.
        server.data().updateAll([](Json &documents) { order_state::startEmptyDay(documents); });
        signIn();
        // Saved before the header is shown; the posted body is expected to carry it back as
        // `CHANGE_TABLE`.
        awaitTask(SharedPreferencesData::save(PreferenceKeys::CHANGE_TABLE, true));
        TopDetail &header = show(addHandheldDetailOrder(server));
        // Set after the first load and before the pick, so the fault meets the table change and
        // nothing earlier.
        if (c.fault)
            server.setFault("POST", "/pos/table-change/", *c.fault);
        const size_t loads = headerLoads();
        chooseTable(header, "H05");
        // The order is read again in all three cases, also after a refusal or an error, so the
        // caption comes from the server and not from what was picked.
        ASSERT_TRUE(waitUntil([&] { return headerLoads() == loads + 1; }));
        // A counted request is not yet an answered one. The row and the loaded state show that the
        // reload has finished.
        ASSERT_TRUE(waitUntil(
            [&] { return header.row() && holds_alternative<STopDetailLoad>(topDetail->state()); }));
        const auto posted = server.requests().last("POST", "/api/pos/table-change/");
        ASSERT_TRUE(posted);
        const Json body = posted->json();
        EXPECT_EQ(body["action"], "change_table");
        EXPECT_EQ(body["table_codes"], Json::array({"H05"}));
        EXPECT_EQ(body["order_sequence"], key.orderCode);
        EXPECT_EQ(body["open_date"], key.openDate.toStdString());
        EXPECT_EQ(body["CHANGE_TABLE"], true);
        EXPECT_TRUE(body.contains("LIMIT_TIME"));
        EXPECT_EQ(header.row()->tableButton()->text(), c.table);
        // Gives a late or second dialog the time to appear before the dialogs are counted.
        pumpEvents(20);
        const QList<QDialog *> dialogs = openDialogs(QStringLiteral("mobileConfirmDialog"));
        int refusals = 0;
        int alerts = 0;
        // The refusal and the REST alert are looked for among dialogs of the same object name, so
        // they are told apart by the text element inside. They are counted rather than flagged, so
        // a message shown twice fails the test.
        for (QDialog *dialog : dialogs) {
            if (auto *text =
                    dialog->findChild<TextElement *>(QStringLiteral("orderUpdateFailure"))) {
                ++refusals;
                EXPECT_EQ(text->text(),
                          brevane::tr(QStringLiteral("clientNotification.changeTableRefused")));
            }
            if (dialog->findChild<TextElement *>(QStringLiteral("httpErrorTitle")))
                ++alerts;
        }
        EXPECT_EQ(refusals, c.refusal ? 1 : 0);
        EXPECT_EQ(alerts, c.httpError ? 1 : 0);
        if (c.refusal)
            saveElementShot(*frame, QStringLiteral("top_detail_table_refused"));
        // The dialogs are closed before the holders go and the next case restarts.
        for (QDialog *dialog : dialogs)
            dialog->reject();
        topDetail.reset();
        orderUpdate.reset();
        orderDetail.reset();
    }
}

TEST_F(TopDetailHeader, AClosedChooserSendsNothing)
{
    TopDetail &header = show(addHandheldDetailOrder(server));
    // Two ways of choosing nothing: confirming without a pick, then picking H05 and cancelling.
    // The pause after them lets a stray request reach the server before the count is compared with
    // 0.
    chooseTable(header, nullptr, "action.ok");
    chooseTable(header, "H05", "action.cancel");
    pumpEvents(20);
    EXPECT_EQ(count("POST", "/api/pos/table-change/"), 0u);
}

TEST_F(TopDetailHeader, ACustomerChosenIsSentAndThenShown)
{
    TopDetail &header = show(addHandheldDetailOrder(server));
    click(header.row()->customerInfo()->button());
    // The customer screen is not really shown: the fixture records the request it was opened with,
    // and the test plays the screen by calling `onSelect`.
    ASSERT_EQ(customerScreens.size(), 1u);
    EXPECT_EQ(customerScreens[0].request.kind, mobile::CustomerScreenKind::CustomerList);
    EXPECT_FALSE(customerScreens[0].request.customer.has_value());
    // The list hands back nothing when nobody was chosen: ignored.
    customerScreens[0].request.onSelect(std::nullopt);
    pumpEvents(20);
    EXPECT_EQ(count("POST", "/api/pos/guest-info-update/"), 0u);

    const size_t loads = headerLoads();
    Customer chosen = customer(QStringLiteral("Tran Thi Lan"));
    // Needed for the second half of the test: a CRM customer with a unique code opens the detail
    // screen, while one without a code would get the list again.
    chosen.uniqueCode = QStringLiteral("UC-1001");
    customerScreens[0].request.onSelect(chosen);
    ASSERT_TRUE(waitUntil([&] { return headerLoads() == loads + 1; }));
    const auto posted = server.requests().last("POST", "/api/pos/guest-info-update/");
    ASSERT_TRUE(posted);
    const Json body = posted->json();
    EXPECT_EQ(body["guest"], -1);
    EXPECT_EQ(body["customer"]["full_name"], "Tran Thi Lan");
    navigator().pop();
    // The row may be missing while the order is being read again, so it is tested before its
    // customer is asked for the name.
    ASSERT_TRUE(waitUntil([&] {
        return header.row() &&
               header.row()->customerInfo()->nameText() == QStringLiteral("Tran Thi Lan");
    }));
    saveElementShot(*frame, QStringLiteral("top_detail_with_customer"));

    // A CRM customer opens its detail screen, whose choice is sent as it comes, also none.
    click(header.row()->customerInfo()->button());
    ASSERT_EQ(customerScreens.size(), 2u);
    EXPECT_EQ(customerScreens[1].request.kind, mobile::CustomerScreenKind::CrmCustomerDetail);
    EXPECT_EQ(customerScreens[1].request.customer->fullName, QStringLiteral("Tran Thi Lan"));
    customerScreens[1].request.onSelect(std::nullopt);
    // The count of 2 is the chosen customer and this removal. The same empty choice sent nothing
    // from the list above; from the detail screen it is posted as a null customer.
    ASSERT_TRUE(waitUntil([&] { return count("POST", "/api/pos/guest-info-update/") == 2; }));
    EXPECT_TRUE(server.requests()
                    .last("POST", "/api/pos/guest-info-update/")
                    ->json()["customer"]
                    .is_null());
}

TEST_F(TopDetailHeader, TheGuestScreenAndTheRecommendationsActOnTheOrder)
{
    TopDetail &header = show(addHandheldDetailOrder(server));
    loadLines();
    const size_t loads = headerLoads();
    click(header.row()->guestButton());
    auto *guests = pageAs<mobile::CreateTableScreen>();
    ASSERT_TRUE(guests);
    // The guest screen opens with the order's own count, the "2" that the header shows.
    EXPECT_EQ(guests->numberField()->text(), QStringLiteral("2"));
    navigator().pop();
    // Leaving the guest screen reloads the header even though nothing was changed there.
    ASSERT_TRUE(waitUntil([&] { return headerLoads() == loads + 1; }));
    // The next tap waits for the reload to finish, and the row is asked for anew each time instead
    // of being kept across it.
    ASSERT_TRUE(waitUntil(
        [&] { return header.row() && holds_alternative<STopDetailLoad>(topDetail->state()); }));

    click(header.row()->recommendButton());
    ASSERT_EQ(recommendScreens.size(), 1u);
    // The order has no customer, so the recommendations are opened without one.
    EXPECT_FALSE(recommendScreens[0].request.customer.has_value());
    recommendScreens[0].request.onAdd(
        recommendedLines(server.data().get("recommendations"), "C1001", 1));
    // The lines go to the kitchen with the order.
    ASSERT_TRUE(waitUntil([&] { return count("PATCH", "/api/pos/tables/") == 1; }));
    navigator().pop();

    // The login screen is waited for rather than read straight after the tap, since it may open a
    // little later.
    click(header.row()->staffInfo()->button());
    EXPECT_TRUE(waitUntil([&] { return pageAs<UserLoginScreen>() != nullptr; }));
}

} // namespace
} // namespace brevane::test
