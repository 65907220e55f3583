// The handheld new-order screen, opened from the order list's "action.new" (and as the
// reservation list opens it, with a reservation) against the stand-in store server: the
// reservation search, a reservation's tables, guests and customer, the guest screen, the
// recommended products, the opening with its busy button, and the reactions to the holder.

#include "tests/integration/handheld_order_list/order_list_fixture.h"

#include "app/application/order_start/order_start_bloc.h"
#include "app/application/tablecheck/tablecheck_bloc.h"
#include "app/ui_kit/text_element.h"
#include "app/view_mobile/common/autocomplete_reservation.h"
#include "app/view_mobile/common/feature_wrapper.h"
#include "app/view_mobile/common/image_button.h"
#include "app/view_mobile/routes/customer_openers.h"
#include "app/view_mobile/screens/create_table/create_table_screen.h"
#include "app/view_mobile/screens/order_detail/menu_row.h"
#include "app/view_mobile/screens/order_detail/order_header_row.h"
#include "app/view_mobile/screens/order_detail/top.h"
#include "tests/support/recommended_lines.h"
#include "tests/support/state_recorder.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>

namespace brevane::test {
namespace {

using mobile::CreateOrderScreen;

// The order list's new-order screen on 16/01/2026 at 17:50, the evening's reservations of the
// demo seated (so that a search leaving out those not seated yet finds them), with doubles for
// the registration form and the recommendations, which record what they were opened with.
class HandheldCreateOrder : public HandheldOrderList
{
protected:
    HandheldCreateOrder()
    {
        mobile::setCreateOrderScreenOpener(&CreateOrderScreen::open);
        // The double stores the request and pushes a plain page, so the test can check what the
        // form was given and later call its `onDone` itself.
        mobile::setUserRegisterScreenOpener([this](Navigator &navigator,
                                                   const mobile::UserRegisterRequest &request,
                                                   Navigator::ResultCallback onClosed) {
            registrations.push_back(request);
            return navigator.push(doublePage("UserRegisterDouble"), {}, std::move(onClosed));
        });
        mobile::setRecommendScreenOpener([this](Navigator &navigator,
                                                const mobile::RecommendScreenRequest &request,
                                                Navigator::ResultCallback onClosed) {
            recommendations.push_back(request);
            return navigator.push(doublePage("RecommendDouble"), {}, std::move(onClosed));
        });
        // The reservations are changed in the server's documents before any screen is opened, so
        // the first search already sees them as seated.
        server.data().updateAll([](Json &documents) {
            for (Json &reservation : documents["reservations"]) {
                if (reservation["id"] == "tc-r7" || reservation["id"] == "tc-r8")
                    reservation["status"] = "seated";
            }
        });
        setFeature("RECOMMEND_WITH_CUSTOMER", true);
    }
    // The app is stopped first, then the two openers are cleared. Their lambdas hold `this` and
    // write to its vectors, so they must not outlive the fixture.
    ~HandheldCreateOrder() override
    {
        stop();
        mobile::setUserRegisterScreenOpener({});
        mobile::setRecommendScreenOpener({});
    }

    // Switches a feature in the store's documents. It has to be called before the screen opens, as
    // the screen does not look again.
    void setFeature(const std::string &id, bool active)
    {
        server.data().updateAll([&](Json &documents) {
            Json &features = documents["store"]["features"];
            for (Json &feature : features) {
                if (feature["feature_id"] == id) {
                    feature["is_active"] = active;
                    return;
                }
            }
            // An unknown feature is added as a copy of the first one with its id and state
            // replaced, so it has whatever other fields a feature carries. The list therefore
            // needs at least one entry.
            Json feature = features.at(0);
            feature["feature_id"] = id;
            feature["is_active"] = active;
            features.push_back(feature);
        });
    }

    // Waits until the start-up's fetches of the POS and the features have settled: the screen
    // reads the features once, when it opens.
    static bool featuresSettled()
    {
        // Idle blocs alone would also be found before the fetches have begun. Requiring
        // ORDER_LIST_SCREEN to be active shows that the features have really arrived.
        const auto settled = [] {
            return mobile::App::instance().posBloc().runningHandlers() == 0 &&
                   mobile::App::instance().appFeatureBloc().runningHandlers() == 0 &&
                   mobile::App::instance().appFeatureBloc().isActive(
                       QStringLiteral("ORDER_LIST_SCREEN"));
        };
        if (!waitUntil(settled))
            return false;
        // Events queued by the first fetches may start further handlers, so they are let run and
        // the same condition is waited for again.
        pumpEvents(30);
        return waitUntil(settled);
    }

    // The order list, then "action.new".
    CreateOrderScreen &openNew()
    {
        mobile::OrderListScreen &list = open();
        EXPECT_TRUE(featuresSettled());
        // The log is emptied after the start-up has settled, so the counts in the tests cover what
        // the new screen asks for and not the list's own requests.
        server.requests().clear();
        click(list.newButton());
        // EXPECT is used here and not ASSERT, because ASSERT cannot return from a function that
        // has a result.
        EXPECT_TRUE(waitUntil([&] { return pageAs<CreateOrderScreen>() != nullptr; }));
        CreateOrderScreen &screen = *pageAs<CreateOrderScreen>();
        EXPECT_TRUE(idle(screen));
        return screen;
    }

    // Waits until neither bloc has a handler running. That describes this moment only: one bloc's
    // result may still start work in the other, so tests wait for the value they need and then
    // call this again.
    static bool idle(CreateOrderScreen &screen)
    {
        return waitUntil([&] {
            return screen.orderStartBloc().runningHandlers() == 0 &&
                   screen.tablecheckBloc().runningHandlers() == 0;
        });
    }

    // Before anything is loaded an empty `OrderStart` is returned, so a waiting condition can read
    // it in any state. The result refers into the bloc's current state, so it is asked for anew
    // after each step and not kept.
    static const OrderStart &choices(CreateOrderScreen &screen)
    {
        static const OrderStart none;
        const auto *loaded = get_if<OrderStartLoaded>(&screen.orderStartBloc().state());
        return loaded ? loaded->orderStart : none;
    }

    Reservation reservation(const std::string &id)
    {
        const Json all = server.data().get("reservations");
        for (const Json &r : all) {
            if (r["id"] == id)
                return Reservation::fromJson(r);
        }
        // A missing id fails the test without ending it, as the function has to return something;
        // the caller goes on with an empty reservation.
        ADD_FAILURE() << "no reservation " << id;
        return {};
    }

    QList<OrderItem> recommended()
    {
        return recommendedLines(server.data().get("recommendations"), "C1001", 2);
    }

    // The message dialogs open now whose text is `text`.
    static QList<QDialog *> dialogsSaying(const QString &text)
    {
        QList<QDialog *> found;
        for (QDialog *dialog : openDialogs()) {
            // The text may stand in a `QLabel` or in a `TextElement`, so both are tried on each
            // child. The search of a dialog stops at the first match, which keeps the result a
            // count of dialogs and not of matching texts.
            for (QWidget *child : dialog->findChildren<QWidget *>()) {
                const auto *label = qobject_cast<QLabel *>(child);
                const auto *element = qobject_cast<TextElement *>(child);
                if ((label && label->text() == text) || (element && element->text() == text)) {
                    found.append(dialog);
                    break;
                }
            }
        }
        return found;
    }

    // The guest screen from the header, given `guests` and the first region, confirmed.
    void setGuests(CreateOrderScreen &screen, const QString &guests)
    {
        click(screen.top()->row()->guestButton());
        ASSERT_TRUE(waitUntil([&] { return pageAs<mobile::CreateTableScreen>() != nullptr; }));
        auto *guest = pageAs<mobile::CreateTableScreen>();
        // The regions are filled in after the screen has opened. One has to be picked, since the
        // order cannot be opened without a region.
        ASSERT_TRUE(waitUntil([&] { return !guest->regionRows().isEmpty(); }));
        guest->regionRows().first()->click();
        guest->numberField()->setText(guests);
        guest->confirm();
        // Confirming closes the guest screen. The new-order screen has to be on top again and its
        // blocs idle before its values are read.
        ASSERT_TRUE(waitUntil([&] { return page() == &screen; }));
        ASSERT_TRUE(idle(screen));
    }

    // Fixes the present moment for these tests; the search is expected to send this clock's day as
    // `by_date`.
    ManualClock clock{QDateTime(QDate(2026, 1, 16), QTime(17, 50))};
    std::vector<mobile::UserRegisterRequest> registrations;
    std::vector<mobile::RecommendScreenRequest> recommendations;
};

TEST_F(HandheldCreateOrder, TheSearchAsksForSeatedReservationsInTheStoredWindowAndAPickIsApplied)
{
    setFeature("SEARCH_RESERVATION_INPUT", true);
    // Stored before the screen is opened. The 45 and 90 written here have to come back as
    // `before_minus` and `after_minus` in the search.
    HydratedStorage::instance()->write(
        QString::fromLatin1(MobileSettingBloc::kStorageName),
        {{"columnDisplayName", "name"}, {"beforeMinus", 45}, {"afterMinus", 90}});
    CreateOrderScreen &screen = openNew();
    EXPECT_EQ(screen.appBar()->title(), tr(QStringLiteral("title.orderDetail")));
    const auto searches =
        server.requests().matching("POST", "/pos/table-check/reservation/search/");
    // Opening the screen searches exactly once, before anything has been typed.
    ASSERT_EQ(searches.size(), 1u);
    const Json body = searches[0].json();
    EXPECT_EQ(body["without_status"], "before_seated");
    EXPECT_EQ(body["before_minus"], 45);
    EXPECT_EQ(body["after_minus"], 90);
    EXPECT_EQ(body["by_date"], "2026-01-16");
    ASSERT_NE(screen.searchWrapper()->shown(), nullptr);
    EXPECT_TRUE(screen.reservationSummaryText().isEmpty());
    EXPECT_EQ(screen.recommendItems()->message(), tr(QStringLiteral("noData.noRecommendProduct")));

    // By keyboard: the last digits of the phone find the reservation of Hall 6 and Terrace 3.
    QLineEdit *field = screen.reservationSearch()->lineEdit();
    field->setFocus();
    keyClicks(field, QStringLiteral("111222"));
    // A row can be listed before it can take a tap, so the wait asks for both: a single
    // suggestion, and one that is ready.
    ASSERT_TRUE(waitUntil([&] {
        const QList<QWidget *> rows = screen.reservationSearch()->suggestionRows();
        return rows.size() == 1 && tappable(rows.first());
    }));
    saveOrderListShot(*frame, QStringLiteral("10_new_order_search"));
    click(screen.reservationSearch()->suggestionRows().first());
    // The reservation is applied in steps. The first wait sees it reach the choices, the second
    // lets the lookups that follow from it finish.
    ASSERT_TRUE(waitUntil([&] { return choices(screen).reservation.has_value(); }));
    ASSERT_TRUE(idle(screen));
    // The busy table is named in a warning; the free one is taken with the guests and the CRM's
    // customer of that phone.
    const QString warning = QStringLiteral("Table TC-3 don't have at store or busy");
    ASSERT_TRUE(waitUntil([&] { return dialogsSaying(warning).size() == 1; }));
    EXPECT_EQ(screen.tableName(), "Hall 6");
    EXPECT_EQ(screen.guest(), 5);
    ASSERT_TRUE(screen.customer().has_value());
    EXPECT_EQ(screen.customer()->phoneNumber, "0867111222");
    // Read from the server's data so that the summary is checked against its source. It has two
    // lines: phone and name, then tables and start time.
    const Reservation picked = reservation("tc-r7");
    EXPECT_EQ(screen.reservationSummaryText(),
              picked.getPhoneNumber() + " - " + picked.getFullNameCustomer() + "\n" +
                  picked.getTableNames() + " - " + picked.getStartTime());
    saveOrderListShot(*frame, QStringLiteral("11_new_order_reservation_warning"));
    dialogsSaying(warning).first()->reject();
    // A pick empties the search field, leaving it ready for another search.
    EXPECT_TRUE(field->text().isEmpty());
}

TEST_F(HandheldCreateOrder, WithoutTheSearchFeatureNothingIsSearchedAndAGivenReservationIsApplied)
{
    // The reservation list opens the screen with its reservation; the CRM does not know the
    // phone, so the reservation's customer is taken with the phone as its unique code.
    setFeature("SEARCH_RESERVATION_INPUT", false);
    // The list is opened just to start the app; the new-order screen is then opened directly, in
    // the way the reservation list does it.
    open();
    ASSERT_TRUE(featuresSettled());
    server.requests().clear();
    mobile::openCreateOrderScreen(navigator(), reservation("tc-r3"));
    auto *screen = pageAs<CreateOrderScreen>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(idle(*screen));
    // The customer arrives after a lookup that may begin only once the blocs have been idle, so
    // the test waits for idle, for the customer, and for idle again.
    ASSERT_TRUE(waitUntil([&] { return choices(*screen).customer.has_value(); }));
    ASSERT_TRUE(idle(*screen));
    EXPECT_EQ(server.requests().count("POST", "/pos/table-check/reservation/search/"), 0u);
    EXPECT_EQ(screen->searchWrapper()->shown(), nullptr);
    EXPECT_EQ(screen->tableName(), "Hall 1");
    // Two tables are chosen, while `tableName()` gives the one name "Hall 1".
    EXPECT_EQ(choices(*screen).posTables.size(), 2);
    EXPECT_EQ(screen->guest(), 4);
    EXPECT_EQ(choices(*screen).customer->uniqueCode, "0905555666");
    // The bloc's choices and the screen's own customer are separate values, so both are checked.
    EXPECT_EQ(screen->customer()->uniqueCode, "0905555666");
    EXPECT_EQ(choices(*screen).customer->fullName, "Kenji Ito");
    EXPECT_FALSE(screen->reservationSummaryText().isEmpty());
}

TEST_F(HandheldCreateOrder, OpeningNeedsARegionThenOpensTheTablesSendsTheProductsAndShowsTheDetail)
{
    CreateOrderScreen &screen = openNew();
    // Applied by calling the handler, since this test is about opening the order and not about the
    // search.
    screen.handleSelectReservation(reservation("tc-r3"));
    ASSERT_TRUE(idle(screen));
    ASSERT_TRUE(waitUntil([&] { return choices(screen).customer.has_value(); }));
    ASSERT_TRUE(idle(screen));

    // Without a region: the alert, and nothing is opened.
    click(screen.openButton());
    const QString needRegion = tr(QStringLiteral("clientNotification.guestInformation"));
    ASSERT_TRUE(waitUntil([&] { return dialogsSaying(needRegion).size() == 1; }));
    // The missing region is noticed on the handheld itself: no request for opening tables has left
    // it.
    EXPECT_EQ(server.requests().count("POST", "/pos/tables/"), 0u);
    dialogsSaying(needRegion)
        .first()
        ->findChild<QPushButton *>(QStringLiteral("action.close"))
        ->click();
    ASSERT_TRUE(waitUntil([&] { return dialogsSaying(needRegion).isEmpty(); }));

    // Leaving the guest screen by its back changes nothing.
    const auto states = recordStates(screen.orderStartBloc());
    click(screen.top()->row()->guestButton());
    ASSERT_TRUE(waitUntil([&] { return pageAs<mobile::CreateTableScreen>() != nullptr; }));
    navigator().pop();
    ASSERT_EQ(page(), &screen);
    // Lets events left over from closing the page run, so that a late change would be in the
    // record.
    pumpEvents(0);
    EXPECT_TRUE(states->empty());
    EXPECT_EQ(screen.guest(), 4);

    // An empty table or product choice sends nothing either.
    screen.handleChangeTable({});
    screen.handleAddProductRecommends({});
    EXPECT_TRUE(states->empty());

    setGuests(screen, QStringLiteral("6"));
    // The 6 typed on the guest screen replaces the 4 that came with the reservation.
    EXPECT_EQ(screen.guest(), 6);
    EXPECT_FALSE(screen.regionCode().isEmpty());

    // Recommended products chosen on the recommendation screen.
    click(screen.top()->row()->recommendButton());
    ASSERT_EQ(recommendations.size(), 1u);
    // Checks the test data first, so that the two rows expected below rest on two products really
    // handed over.
    ASSERT_EQ(recommended().size(), 2);
    ASSERT_TRUE(recommendations[0].onAdd);
    recommendations[0].onAdd(recommended());
    navigator().pop();
    ASSERT_TRUE(idle(screen));
    EXPECT_EQ(choices(screen).productRecommends.size(), 2);
    ASSERT_EQ(screen.recommendItems()->rows().size(), 2);
    EXPECT_FALSE(screen.recommendItems()->rows()[0]->amountText().isEmpty());
    EXPECT_TRUE(screen.recommendItems()->message().isEmpty());
    saveOrderListShot(*frame, QStringLiteral("12_new_order_ready"));

    // The opening: the button gives way to the busy indicator while the server works.
    server.setFault("POST", "/pos/tables/", RouteFault::delay(600).times(1));
    server.requests().clear();
    click(screen.openButton());
    // Checked right after the tap, without a wait: the button must give way at once, which also
    // prevents a second opening while the first is under way.
    EXPECT_TRUE(screen.openButton()->isHidden());
    EXPECT_FALSE(screen.openBusy()->isHidden());
    saveOrderListShot(*frame, QStringLiteral("13_new_order_opening"));
    ASSERT_TRUE(waitUntil([&] { return !opened.empty(); }));
    ASSERT_EQ(opened.size(), 1u);
    // The detail replaces the new-order screen instead of lying on top of it, so going back cannot
    // return to a finished form. The `indexOf` check below confirms that the screen has left the
    // stack.
    EXPECT_TRUE(opened[0].replaceTop);
    EXPECT_FALSE(opened[0].request.isCleaning);
    EXPECT_EQ(opened[0].request.key.tableName, "Hall 1");
    EXPECT_EQ(page()->objectName(), "OrderDetailDouble");
    EXPECT_EQ(navigator().indexOf(&screen), -1);

    const auto opening = server.requests().matching("POST", "/pos/tables/");
    ASSERT_EQ(opening.size(), 1u);
    const Json body = opening[0].json();
    EXPECT_EQ(body["is_desktop"], false);
    EXPECT_EQ(body["guest"], 6);
    const auto lines = server.requests().matching("PATCH", "/pos/tables/");
    // Both products go in a single request, under the sequence of the order that was just opened.
    // The opening therefore has to be answered before they can be sent.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].json()["items"].size(), 2u);
    EXPECT_EQ(lines[0].json()["order_sequence"], opened[0].request.key.orderCode);
    EXPECT_TRUE(openDialogs().isEmpty());
}

TEST_F(HandheldCreateOrder, ProductsTheServerRefusedAreToldOnceBeforeTheDetailOpens)
{
    CreateOrderScreen &screen = openNew();
    // The table is handed over directly, so this order starts without a reservation or a customer.
    screen.handleChangeTable({Table::fromJson(
        Json{{"table_code", "H05"}, {"table_name", "Hall 5"}, {"table_status", "Ready"}})});
    setGuests(screen, QStringLiteral("2"));
    screen.handleAddProductRecommends(recommended());
    ASSERT_TRUE(idle(screen));
    // The reply has status 200 but an empty object as its body. The status alone must therefore
    // not be taken to mean that the products were accepted.
    server.setFault("PATCH", "/pos/tables/", RouteFault::reply(200, Json::object()));
    click(screen.openButton());
    ASSERT_TRUE(idle(screen));
    const QString notSent = tr(QStringLiteral("clientNotification.recommendedLinesNotSent"));
    ASSERT_TRUE(waitUntil([&] { return dialogsSaying(notSent).size() == 1; }));
    // Gives the detail time to open behind the message; it must not, until the message has been
    // closed.
    pumpEvents(50);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(page(), &screen);
    saveOrderListShot(*frame, QStringLiteral("14_new_order_lines_not_sent"));
    // Closing the message is what lets the detail open.
    dialogsSaying(notSent).first()->reject();
    ASSERT_TRUE(waitUntil([&] { return !opened.empty(); }));
    // Waits a little longer, so that a second opening or a repeated message would be noticed.
    pumpEvents(50);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(dialogsSaying(notSent).isEmpty());
    EXPECT_EQ(page()->objectName(), "OrderDetailDouble");
}

// The reservation's table was taken at another terminal meanwhile: the server's refusal is the
// one alert, and the screen stays with its choices for another table.
TEST_F(HandheldCreateOrder, ATableTakenElsewhereIsToldOnceByTheServersRefusal)
{
    CreateOrderScreen &screen = openNew();
    // The table is given as "Ready" although the server holds it as taken. This is how the
    // handheld sees a table whose state has changed since it was read.
    screen.handleChangeTable({Table::fromJson(
        Json{{"table_code", "T03"}, {"table_name", "Terrace 3"}, {"table_status", "Ready"}})});
    setGuests(screen, QStringLiteral("2"));
    ASSERT_TRUE(idle(screen));
    click(screen.openButton());
    ASSERT_TRUE(idle(screen));
    // The message is built with the table's code, T03, and not with its name.
    const QString inUse = tr(QStringLiteral("apiError.tableInUse"), {QStringLiteral("T03")});
    ASSERT_TRUE(waitUntil([&] { return dialogsSaying(inUse).size() == 1; }));
    // A longer pause than elsewhere, since the point is that no second alert follows the first.
    pumpEvents(200);
    EXPECT_EQ(openDialogs().size(), 1) << "the server's refusal alone";
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(page(), &screen);
    EXPECT_EQ(screen.tableName(), "Terrace 3");
    // After the refusal the button is back in place of the busy indicator, so another attempt can
    // be made.
    EXPECT_FALSE(screen.openButton()->isHidden());
}

TEST_F(HandheldCreateOrder, AConflictOpensTheRegistrationFormWhoseCustomerIsTakenAndNoneRemovesIt)
{
    CreateOrderScreen &screen = openNew();
    screen.handleSelectReservation(reservation("tc-r8"));
    // The form is not opened by a tap: applying this reservation leads to it, so the test waits
    // for the recorded request.
    ASSERT_TRUE(waitUntil([&] { return registrations.size() == 1; }));
    ASSERT_TRUE(idle(screen));
    // A reference into `registrations`, valid as long as no further form is opened, because a
    // growing vector may move its elements.
    const mobile::UserRegisterRequest &request = registrations[0];
    EXPECT_FALSE(request.needRegisterCrm);
    // The form is given two customers, the optional `tcCustomer` and `customer`, so that the user
    // can settle which details hold.
    ASSERT_TRUE(request.tcCustomer.has_value());
    EXPECT_EQ(request.tcCustomer->phoneNumber, "0867333444");
    EXPECT_EQ(request.customer.fullName, "Do Thi Thu");
    EXPECT_EQ(page()->objectName(), "UserRegisterDouble");

    // Makes a copy with another email address, so the check below can tell the form's customer
    // from the one the reservation brought.
    Customer corrected = request.tcCustomer->copyWiths(QStringLiteral("thu@example.com"));
    // The result is handed over while the form is still open, and the page is closed after it.
    request.onDone(corrected);
    navigator().pop();
    ASSERT_TRUE(idle(screen));
    ASSERT_TRUE(choices(screen).customer.has_value());
    EXPECT_EQ(choices(screen).customer->email, "thu@example.com");
    EXPECT_EQ(screen.customer()->email, "thu@example.com");

    // An empty choice is a real change here, unlike an empty list of tables or products: it
    // removes the customer from the choices and from the screen.
    screen.handleChangeCustomer(std::nullopt);
    ASSERT_TRUE(idle(screen));
    EXPECT_FALSE(choices(screen).customer.has_value());
    EXPECT_FALSE(screen.customer().has_value());
}

} // namespace
} // namespace brevane::test
