// The morning of the waiter's day on the handheld: the set-up and the sign-in, a table opened for
// three, the lines added and sent, the kitchen followed, a held line released and a sent line
// lowered. Each step drives only the screens and checks what the waiter sees and what the peers
// hold.
#include "tests/integration/handheld_day/waiters_day.h"

#include "app/application/menu_status/menu_status_bloc.h"
#include "app/application/order_detail/order_detail_bloc.h"
#include "app/application/purchase_product/purchase_product_bloc.h"
#include "app/application/table/table_bloc.h"
#include "app/core/app_data.h"
#include "app/core/preference_keys.h"
#include "app/core/push_messaging.h"
#include "app/core/translator.h"
#include "app/view_mobile/common/dropdown_wiget.h"
#include "app/view_mobile/common/gradient_button_mb.h"
#include "app/view_mobile/common/option_page_view.h"
#include "app/view_mobile/login/user_login_password_dialog.h"
#include "app/view_mobile/login/user_login_screen.h"
#include "app/view_mobile/screens/comment/comment_screen.h"
#include "app/view_mobile/screens/config/config_screen.h"
#include "app/view_mobile/screens/cooking_status/menu_status_screen.h"
#include "app/view_mobile/screens/cooking_status/setup_fcm_cooking.h"
#include "app/view_mobile/screens/create_table/create_table_screen.h"
#include "app/view_mobile/screens/order_detail/menu_list.h"
#include "app/view_mobile/screens/order_detail/menu_row.h"
#include "app/view_mobile/screens/order_detail/order_detail_screen.h"
#include "app/view_mobile/screens/outlet/outlet_screen.h"
#include "app/view_mobile/screens/outlet/table_x.h"
#include "app/view_mobile/screens/purchase_product/catalog_groups.h"
#include "app/view_mobile/screens/purchase_product/purchase_menu_list.h"
#include "app/view_mobile/screens/purchase_product/purchase_product_screen.h"
#include "app/view_mobile/screens/setting/setting_screen.h"
#include "app/view_mobile/screens/top/function_list.h"
#include "app/view_mobile/screens/top/top_screen.h"
#include "app/view_mobile/screens/topping/topping_screen.h"
#include "app/widgets/buttons/icon_button_sp.h"
#include "app/widgets/notifications/banner_notifications.h"

#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTime>

namespace brevane::test {

namespace {

// The code names the table in the floor tile, the push topic and the status queries, while the
// name finds its open order and titles the kitchen's banner. Both must therefore belong to the
// same table, and the steps need it to be free when openTableForThree starts.
const std::string kTableCode = "H01";
const std::string kTableName = "Hall 1";
// A plain product, and one whose two option groups are chosen page by page.
const QString kPlain = QStringLiteral("F102");
// The option page is expected to have exactly two groups for this product. In the kitchen list
// F102 appears as Chicken and F101 as Beef, so changing either code also means changing the texts
// expected in followTheKitchen.
const QString kWithOptions = QStringLiteral("F101");
const QString kTypedComment = QStringLiteral("less broth");

// The time of day as the line encoder stamps it.
QString timeOfDay()
{
    // Four zero-padded digits on the 24-hour clock make text order equal time order: "0905" sorts
    // before "1430". stampedBetween relies on this when it compares stamps as strings.
    return QTime::currentTime().toString(QStringLiteral("HHmm"));
}

// Whether `stamp` lies between `from` and `to` (both read around the send), also across midnight.
bool stampedBetween(const std::string &stamp, const QString &from, const QString &to)
{
    const QString at = QString::fromStdString(stamp);
    // Normally from is not after to, and the stamp must lie between them, ends included. When the
    // send crosses midnight, say from "2359" and to "0001", the second branch accepts "2359" and
    // "0000" but still rejects "1200".
    return from <= to ? (from <= at && at <= to) : (at >= from || at <= to);
}

// The server's lines of the order, in their order.
Json linesOf(const Json &order)
{
    // Anything but an object yields an empty array, because value() throws on other JSON types. An
    // unknown order thus looks like one without lines, so a caller that expects no lines has to
    // check first that the order is an object.
    return order.is_object() ? order.value("items", Json::array()) : Json::array();
}

// The lines of `lines` with this menu code.
std::vector<Json> linesWithCode(const Json &lines, const QString &code)
{
    // Matches keep the server's order. releaseAndLower depends on that: it reads the original line
    // at index 0 and the later reduction at index 1.
    std::vector<Json> found;
    for (const Json &line : lines) {
        // A line without a menu code reads as the empty string here, so it is passed over instead
        // of raising an error.
        if (line.value("menu_code", "") == code.toStdString())
            found.push_back(line);
    }
    return found;
}

// Taps the entry of an open menu whose data is `value`.
bool tapMenuEntry(QMenu *menu, int value)
{
    // A menu that was never created counts as a failed tap, so the caller's assertion reports it
    // instead of a null pointer being followed.
    if (!menu)
        return false;
    // Entries are matched by their data, not their text, so translations do not matter. An action
    // without data reads as 0, which is why the caller that taps entry 0 first checks that the
    // menu has a single action. A disabled match is skipped and ends in false.
    for (QAction *action : menu->actions()) {
        if (action->data().toInt() == value && action->isEnabled()) {
            click(menu, menu->actionGeometry(action).center());
            // The click may be handled through queued events, so the event loop gets a short run
            // before the caller looks at the result.
            pumpEvents(20);
            return true;
        }
    }
    return false;
}

} // namespace

// --- 1. The set-up and the sign-in --------------------------------------------------------------

void WaitersDay::setUpAndSignIn()
{
    // A fatal assertion leaves just the function it stands in. The wrapper makes a failed start
    // end this step too, before any page is looked up.
    ASSERT_NO_FATAL_FAILURE(startUnconfigured());
    auto *setup = waitForPage<mobile::SettingScreen>();
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(navigator().depth(), 1);
    shot(QStringLiteral("01_setup_empty"));

    // The installer scans the set-up code the store printed.
    ASSERT_TRUE(tap(QStringLiteral("scanQrButton")));
    // Each value is followed through the rest of the step: url fills the host field, posCode and
    // storeCode come back as query items of the record request, and the value under lang ends up
    // as the chosen currency, not as a language.
    const Json code = {{"url", hostAddress().toStdString()},
                       {"posCode", "01"},
                       {"storeCode", "ST01"},
                       {"lang", "VND"}};
    ASSERT_TRUE(showCode(QString::fromStdString(code.dump())));
    // The fields are read after scanning has ended; read earlier, they could still hold what the
    // empty page started with.
    ASSERT_TRUE(waitUntil([&] { return !setup->isScanning(); }));
    EXPECT_EQ(setup->hostField()->text(), hostAddress());
    EXPECT_EQ(setup->posField()->text(), QStringLiteral("01"));
    EXPECT_EQ(setup->storeField()->text(), QStringLiteral("ST01"));
    EXPECT_EQ(setup->chosenCurrency().value_or(QString()), QStringLiteral("VND"));

    // The host is tested: the mark turns to verified and the lists are asked of that host.
    ASSERT_TRUE(tap(QStringLiteral("action.testHost")));
    // The later checks build on a verified host: the request log is read once the mark has turned,
    // so the connection test has already been answered by then.
    ASSERT_TRUE(
        waitUntil([&] { return setup->hostRow()->mark() == mobile::HostWidget::Mark::Verified; }));
    const auto tested = server.requests().last("GET", "/pos/check-connect/");
    ASSERT_TRUE(tested);
    EXPECT_EQ(tested->status, 200);
    // The scanned code had already set the currency. The dropdown is read once the page shows it,
    // and it must still stand on that choice after the lists have arrived.
    ASSERT_TRUE(waitUntil([&] { return setup->showsCurrency(); }));
    EXPECT_EQ(setup->currencyDropdown()->currentText(), QStringLiteral("VND"));

    // Apply fetches this POS's record; finish opens the staff sign-in.
    ASSERT_TRUE(tapUncovered(QStringLiteral("action.apply")));
    // The finish button becoming enabled is the sign that the record has been taken in. The
    // request and the values in AppData are checked after this wait, since the tap alone only
    // starts the fetch.
    ASSERT_TRUE(waitUntil([&] { return setup->finishButton()->isEnabled(); }));
    const auto asked = server.requests().last("GET", "/pos/");
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->status, 200);
    EXPECT_EQ(asked->queryItem("pos_code"), "01");
    EXPECT_EQ(asked->queryItem("store_code"), "ST01");
    EXPECT_EQ(asked->queryItem("origin_currency"), "VND");
    EXPECT_EQ(AppData::instance().posNo.value_or(QString()), QStringLiteral("01"));
    EXPECT_EQ(AppData::instance().storeNo.value_or(QString()), QStringLiteral("ST01"));
    EXPECT_EQ(AppData::instance().mainCurrency.value_or(QString()), QStringLiteral("VND"));
    shot(QStringLiteral("01_setup_applied"));
    ASSERT_TRUE(tapUncovered(QStringLiteral("action.finish")));
    // The set-up page must be gone, not merely covered, so the waiter cannot go back to it. The
    // staff tiles are awaited separately because the page can be there before its list is filled.
    ASSERT_TRUE(waitForOnlyPage<UserLoginScreen>());
    ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("staff_tile_S04")) != nullptr; }));

    // The printer: set on the configuration page, reached from the sign-in's side drawer.
    ASSERT_TRUE(tap(QStringLiteral("drawer_button")));
    ASSERT_TRUE(tapUncovered(QStringLiteral("title.configuration")));
    auto *config = waitForPage<mobile::ConfigScreen>();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->body()->printerTypeDropdown()->value().value_or(QString()),
              QStringLiteral("0"))
        << "a network printer";
    type(config->body()->printerInfoField(), printer.address());
    shot(QStringLiteral("01_printer_configuration"));
    ASSERT_TRUE(tapUncovered(QStringLiteral("action.save")));
    // Depth 1 together with the sign-in page shows that saving closed the configuration page and
    // did not open a second sign-in above it.
    ASSERT_TRUE(waitUntil([&] { return navigator().depth() == 1 && pageAs<UserLoginScreen>(); }));
    EXPECT_EQ(AppData::instance().printerType.value_or(QString()), QStringLiteral("0"));
    EXPECT_EQ(AppData::instance().printerInformation.value_or(QString()), printer.address());
    // AppData is the copy in memory; this reads the stored preference as well, which is the one
    // that can outlast the running app.
    EXPECT_EQ(awaitTask(SharedPreferencesData::fetchString(PreferenceKeys::PRINTER_INFORMATION))
                  .value_or(QString()),
              printer.address());
    // Back on the sign-in, the drawer is closed and the staff tiles take taps.
    EXPECT_EQ(find(QStringLiteral("app_drawer")), nullptr);

    // The waiter, level 30, signs in with the password.
    server.requests().clear();
    ASSERT_TRUE(tap(QStringLiteral("staff_tile_S04")));
    QLineEdit *password = nullptr;
    // The lambda assigns and tests in one go: the field does not exist until the password dialog
    // is up, so the pointer stays null for as long as the wait has to continue.
    ASSERT_TRUE(waitUntil([&] {
        return (password = find<QLineEdit>(QStringLiteral("loginForm_passwordInput_textField")));
    }));
    type(password, QStringLiteral("4444"));
    shot(QStringLiteral("01_sign_in_password"));
    ASSERT_TRUE(tapUncovered(QStringLiteral("loginForm_continue_raisedButton")));
    ASSERT_TRUE(waitForOnlyPage<mobile::TopScreen>());
    // The request log was emptied before the staff tile was tapped, so the login found here
    // belongs to this sign-in.
    const auto signedIn = server.requests().last("POST", "/pos/login/");
    ASSERT_TRUE(signedIn);
    EXPECT_EQ(signedIn->status, 200);
    ASSERT_TRUE(auth().state().user.has_value());
    EXPECT_EQ(auth().state().user->code.value_or(QString()), QStringLiteral("S04"));

    // The top screen shows the store's feature tiles.
    ASSERT_TRUE(waitUntil(
        [&] { return topTile(mobile::Routes::outlet) && topTile(mobile::Routes::cookingStatus); }));
    EXPECT_NE(topTile(mobile::Routes::orderList), nullptr);
    EXPECT_TRUE(dialogs().isEmpty()) << dialogTexts().join(QStringLiteral(" | ")).toStdString();
    shot(QStringLiteral("01_top_screen"));
}

// --- 2. A table opened for three -------------------------------------------------------------

void WaitersDay::openTableForThree()
{
    // The step starts where setUpAndSignIn ends, on the top screen with the waiter signed in. The
    // steps share one running app and build on each other's pages, so their order matters.
    ASSERT_NE(pageAs<mobile::TopScreen>(), nullptr);
    mobile::FunctionTile *floorTile = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (floorTile = topTile(mobile::Routes::outlet)); }));
    tap(floorTile);
    ASSERT_TRUE(waitForRoute(mobile::Routes::outlet));
    auto *floor = waitForPage<mobile::OutletScreen>();
    ASSERT_NE(floor, nullptr);
    // Both conditions are needed: the loaded state says the tables have arrived, and the tile
    // lookup says the widget to be tapped next has been built from them.
    ASSERT_TRUE(waitUntil([&] {
        return holds_alternative<TableLoadingSuccess>(floor->tableBloc().state()) &&
               find(QStringLiteral("table_") + QString::fromStdString(kTableCode));
    }));
    shot(QStringLiteral("02_floor"));

    // A free table: the guest screen asks the number and the region.
    ASSERT_TRUE(tap(QStringLiteral("table_") + QString::fromStdString(kTableCode)));
    auto *guests = waitForPage<mobile::CreateTableScreen>();
    ASSERT_NE(guests, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !guests->regionRows().isEmpty(); }));
    type(guests->numberField(), QStringLiteral("3"));
    QRadioButton *region = guests->regionRows().first();
    // The region is whatever the server lists first, so its code is taken from the row instead of
    // being written into the test. The same value is then expected on the guest screen and in the
    // server's order.
    const QString race = region->property("race").toString();
    tap(region);
    ASSERT_TRUE(waitUntil([&] { return guests->regionCode() == race; }));
    shot(QStringLiteral("02_guests_and_region"));
    // With the log emptied here, the table request found further down is the one caused by the OK
    // button.
    server.requests().clear();
    ASSERT_TRUE(tapUncovered(guests->okButton()));

    // The order detail of the new order takes the guest screen's place.
    ASSERT_TRUE(waitForRoute(mobile::Routes::orderDetail));
    auto *detail = waitForPage<mobile::OrderDetailScreen>();
    ASSERT_NE(detail, nullptr);
    // The three routes are the top screen, the floor and the order detail. Had the guest screen
    // stayed below the detail there would be four, and going back would lead to it instead of the
    // floor.
    EXPECT_EQ(navigator().routeStack().size(), 3)
        << navigator().routeStack().join(' ').toStdString();
    ASSERT_TRUE(waitUntil([&] {
        return holds_alternative<order_detail::Loaded>(detail->orderDetailBloc().state());
    }));
    const auto opened = server.requests().last("POST", "/pos/tables/");
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->status, 200);
    const Json order = openOrderOn(kTableName);
    // This has to be fatal: linesOf also returns an empty array for a missing order, so the check
    // for no lines would pass without one.
    ASSERT_TRUE(order.is_object()) << "no open order on " << kTableName;
    EXPECT_EQ(order.value("guest", Json()), 3);
    EXPECT_EQ(order.value("race", Json()), race.toStdString());
    EXPECT_EQ(order.value("table_code", Json()), kTableCode);
    EXPECT_TRUE(linesOf(order).empty());
    ASSERT_TRUE(detail->orderKey().has_value());
    // The key's order code corresponds to the server's order_sequence, not to its id. The id is
    // kept separately in day for the later steps.
    EXPECT_EQ(Json(detail->orderKey()->orderCode), order["order_sequence"]);
    // The same button reads "Add" while nothing waits to be sent and "Send" once the order holds
    // unsent changes. Later steps use this text to tell when a send has finished.
    EXPECT_EQ(detail->body()->sendButton()->text(), QStringLiteral("Add"));
    day.tableName = kTableName;
    // Later steps fetch the order from the server by this id, so it has to be stored before
    // addAndSend runs.
    day.orderId = order["id"];
    shot(QStringLiteral("02_order_detail"));
}

// --- 3. Lines added and sent ------------------------------------------------------------------

void WaitersDay::addAndSend()
{
    // The pointer is kept for the whole step: after sending, the page on top must be this same
    // order detail, not a newly opened one.
    auto *detail = pageAs<mobile::OrderDetailScreen>();
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(tapUncovered(QStringLiteral("sendOrAddButton")));
    auto *adding = waitForPage<mobile::PurchaseProductScreen>();
    ASSERT_NE(adding, nullptr);
    mobile::purchase_product_screen::Body *body = adding->body();
    PurchaseProductBloc &basket = adding->purchaseProductBloc();
    // Any state other than Loaded gives an empty list, so the size checks in the waits simply go
    // on polling while the basket is busy. The lines are copies, and each call reads the present
    // state again.
    const auto basketLines = [&] {
        const auto *loaded = get_if<purchase_product::Loaded>(&basket.state());
        return loaded ? loaded->order.items : QList<OrderItem>();
    };
    // A tile that never appears is reported here with its product code and the tap is skipped. The
    // wait on the basket that follows each call then ends the step.
    const auto tapProduct = [&](const QString &code) {
        mobile::CatalogProductTile *tile = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            return (tile = body->productGroup()->tileOf(code)) != nullptr;
        })) << code.toStdString();
        if (tile)
            tap(tile->button());
    };

    // Two taps on a plain product: one line of two.
    tapProduct(kPlain);
    // The first line must be there before the second tap, so that the tap is seen to raise that
    // line's quantity to 2 and not to add a second line.
    ASSERT_TRUE(waitUntil([&] { return basketLines().size() == 1; }));
    tapProduct(kPlain);
    ASSERT_TRUE(
        waitUntil([&] { return basketLines().size() == 1 && basketLines()[0].quantity == 2; }));

    // A product with required options: its option page opens, a group a page.
    tapProduct(kWithOptions);
    auto *options = waitForPage<mobile::ToppingScreen>();
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(waitUntil([&] { return options->pageView()->count() == 2; }));
    for (int g = 0; g < options->pageView()->count(); ++g) {
        // A page still turning is not yet in its final place, so the tile is tapped once page g is
        // current and at rest.
        ASSERT_TRUE(waitUntil([&] {
            return options->pageView()->current() == g && !options->pageView()->isTurning();
        }));
        auto *first = qobject_cast<mobile::OptionTile *>(options->groupPage(g)->grid->tiles()[0]);
        ASSERT_NE(first, nullptr);
        if (g == 0)
            shot(QStringLiteral("03_options_first_page"));
        tap(first->button());
        // Next is tapped only if the choice has not already turned the page; otherwise a page
        // could be skipped. With two groups this can apply at g = 0, while at g = 1 the first
        // condition is false and the loop ends on the last page.
        if (g + 1 < options->pageView()->count() && options->pageView()->current() == g) {
            ASSERT_TRUE(waitUntil([&] { return options->nextButton()->isEnabled(); }));
            tap(options->nextButton());
        }
    }
    ASSERT_TRUE(waitUntil([&] { return options->okButton()->isEnabled(); }));
    shot(QStringLiteral("03_options_second_page"));
    ASSERT_TRUE(tapUncovered(options->okButton()));
    // Comparing with the kept pointer proves that the option page closed and gave back the same
    // purchase page, whose basket still holds the plain line.
    ASSERT_TRUE(waitUntil([&] { return pageAs<mobile::PurchaseProductScreen>() == adding; }));
    ASSERT_TRUE(waitUntil([&] { return basketLines().size() == 2; }));
    const OrderItem withOptions = basketLines()[1];
    EXPECT_EQ(withOptions.menuCode, kWithOptions);
    // Items with a quantity of 0 do not count as chosen. One first tile was tapped on each of the
    // two pages, so the sum has to be 1 + 1 = 2.
    int chosen = 0;
    for (const ProductOption &group : withOptions.toppings) {
        for (const ProductOptionItem &item : group.items)
            chosen += item.actualQuanlity > 0 ? 1 : 0;
    }
    EXPECT_EQ(chosen, 2) << "one item of each group";

    // A comment typed on the plain line.
    mobile::PurchaseMenuList *list = body->menuList();
    ASSERT_TRUE(waitUntil([&] { return list->rows().size() == 2; }));
    // The comment button works on the selected line. The selection is awaited first, since the
    // line with options was added last and the comment must not land on it.
    tap(list->rows()[0]);
    ASSERT_TRUE(waitUntil([&] { return basket.selectedIndex() == 0; }));
    ASSERT_TRUE(tapUncovered(QStringLiteral("purchaseComment")));
    auto *comments = waitForPage<mobile::CommentScreen>();
    ASSERT_NE(comments, nullptr);
    click(comments->tabs(), comments->tabs()->tabRect(1).center());
    ASSERT_TRUE(waitUntil([&] { return comments->tabs()->currentIndex() == 1; }));
    type(comments->keyinComment()->field(), kTypedComment);
    shot(QStringLiteral("03_comment_typed"));
    ASSERT_TRUE(tapUncovered(comments->keyinComment()->okButton()));
    ASSERT_TRUE(waitUntil([&] { return pageAs<mobile::PurchaseProductScreen>() == adding; }));
    // The basket is checked first and the row's text after it: the state can change before the
    // list has been drawn again, and the rows are asked for afresh in each poll.
    ASSERT_TRUE(waitUntil([&] {
        const QList<OrderItem> lines = basketLines();
        return lines.size() == 2 && !lines[0].comments.isEmpty();
    }));
    ASSERT_TRUE(waitUntil([&] {
        return list->rows().size() == 2 &&
               list->rows()[0]->detailTexts().join(' ').contains(kTypedComment);
    }));

    // The line with options is held back from the kitchen.
    ASSERT_TRUE(waitUntil([&] { return list->rows().size() == 2; }));
    tap(list->rows()[1]);
    ASSERT_TRUE(waitUntil([&] { return basket.selectedIndex() == 1; }));
    ASSERT_TRUE(waitUntil([&] {
        return body->buttonActions()->holdButton()->isVisible() &&
               body->buttonActions()->holdButton()->isEnabled();
    }));
    ASSERT_TRUE(tapUncovered(body->buttonActions()->holdButton()));
    // In the basket the mark sits in printoutTemp; the server's copy of the line carries it as
    // printout once it has been sent.
    ASSERT_TRUE(waitUntil([&] {
        const QList<OrderItem> lines = basketLines();
        return lines.size() == 2 && lines[1].printoutTemp == QStringLiteral("Hold");
    }));
    // The two marks are compared with each other and not with fixed colours, so a change of
    // palette does not break the check as long as held and normal lines stay distinguishable.
    ASSERT_TRUE(waitUntil([&] {
        return list->rows().size() == 2 &&
               list->rows()[1]->printMarkColor() != list->rows()[0]->printMarkColor();
    })) << "the held line is marked";
    shot(QStringLiteral("03_basket"));

    // Send: one request with both lines, then the order detail again.
    server.requests().clear();
    // Read before the tap and again after the order detail is back, the two times enclose the
    // moment of stamping. A send that starts at 1059 and ends at 1100 may carry either minute.
    const QString before = timeOfDay();
    ASSERT_TRUE(tapUncovered(body->sendButton()));
    ASSERT_TRUE(waitUntil([&] { return pageAs<mobile::OrderDetailScreen>() == detail; }));
    const QString after = timeOfDay();
    // The count covers this send alone because the log was emptied just before it; a second
    // request would mean the lines were sent twice or one by one.
    EXPECT_EQ(server.requests().count("PATCH", "/pos/tables/"), 1u);
    ASSERT_TRUE(waitUntil([&] { return detail->body()->menuList()->rows().size() == 2; }));
    EXPECT_TRUE(dialogs().isEmpty()) << dialogTexts().join(QStringLiteral(" | ")).toStdString();

    // The server holds the two lines with their print marks and the time they were sent.
    const Json lines = linesOf(serverOrder(day.orderId));
    ASSERT_EQ(lines.size(), 2u) << lines.dump();
    const std::vector<Json> plain = linesWithCode(lines, kPlain);
    const std::vector<Json> held = linesWithCode(lines, kWithOptions);
    ASSERT_EQ(plain.size(), 1u);
    ASSERT_EQ(held.size(), 1u);
    // The default is a JSON null, which equals neither a number nor a text, so a missing field
    // fails these checks in the same way as a wrong value.
    EXPECT_EQ(plain[0].value("quantity", Json()), 2);
    EXPECT_EQ(plain[0].value("printout", Json()), "Print");
    EXPECT_EQ(plain[0].value("print_status", Json()), "Success");
    EXPECT_EQ(held[0].value("quantity", Json()), 1);
    EXPECT_EQ(held[0].value("printout", Json()), "Hold");
    // For a line held back the server writes the text "Null", which is not the same as a JSON null
    // or an absent field.
    EXPECT_EQ(held[0].value("print_status", Json()), "Null");
    EXPECT_EQ(held[0].value("toppings", Json::array()).size(), 2u) << held[0].dump();
    // Comments are stored as entries of their own, with the typed text under menu_name. One match
    // is enough, so further comments on the line would do no harm.
    bool commented = false;
    for (const Json &comment : plain[0].value("comments", Json::array()))
        commented = commented || comment.value("menu_name", Json()) == kTypedComment.toStdString();
    EXPECT_TRUE(commented) << plain[0].dump();
    for (const Json &line : lines) {
        // Both lines went out in the order's first send, so they share turn 1, whether printed or
        // held.
        EXPECT_EQ(line.value("order_turn", Json()), 1);
        EXPECT_TRUE(stampedBetween(line.value("order_time", std::string()), before, after))
            << line.value("order_time", std::string()) << " not in " << before.toStdString() << ".."
            << after.toStdString();
    }

    // The order detail shows them: the plain line printed, the other held.
    const QList<mobile::MenuRow *> rows = detail->body()->menuList()->rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->quantityText(), QStringLiteral("2"));
    EXPECT_NE(rows[0]->printStripColor(), rows[1]->printStripColor());
    EXPECT_EQ(detail->body()->sendButton()->text(), QStringLiteral("Add"));
    const Json order = serverOrder(day.orderId);
    // The screen's total is the sum of two fields of the server's order; comparing with one of
    // them would hold only while the other is zero.
    EXPECT_DOUBLE_EQ(detail->body()->total(),
                     order.value("bill_total_price", 0.0) + order.value("sotogokei", 0.0));
    shot(QStringLiteral("03_order_detail_sent"));
}

// --- 4. The kitchen followed --------------------------------------------------------------------

void WaitersDay::followTheKitchen()
{
    ASSERT_NE(pageAs<mobile::OrderDetailScreen>(), nullptr);
    const std::string device =
        awaitTask(PushMessaging::instance()->getToken()).value_or(QString()).toStdString();
    // The token is the key under which the push broker and the cloud documents file this handheld,
    // so without one the lookups below would mean nothing.
    ASSERT_FALSE(device.empty());

    // Back to the top screen and its cooking-status tile.
    ASSERT_TRUE(tapUncovered(QStringLiteral("backButton")));
    // One step back reaches the floor at once because the order detail replaced the guest screen;
    // the second reaches the top screen.
    ASSERT_TRUE(waitForRoute(mobile::Routes::outlet));
    ASSERT_TRUE(tapUncovered(QStringLiteral("backButton")));
    ASSERT_TRUE(waitForOnlyPage<mobile::TopScreen>());
    mobile::FunctionTile *cookingTile = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (cookingTile = topTile(mobile::Routes::cookingStatus)); }));
    tap(cookingTile);

    // A first visit: the set-up page opens over the list.
    mobile::SetupFCMCooking *setup = nullptr;
    // The page can appear before its tables are loaded, so readiness and at least one table tile
    // are awaited along with it.
    ASSERT_TRUE(waitUntil([&] {
        setup = pageAs<mobile::SetupFCMCooking>();
        return setup && setup->isReady() && !setup->tableTiles().isEmpty();
    }));
    shot(QStringLiteral("04_cooking_setup"));
    // The assertions inside leave just this lambda, which is why each call is wrapped to end the
    // step as well. Waiting for no pending taps lets one choice be stored before the next is made.
    const auto tapTile = [&](QWidget *tile) {
        ASSERT_NE(tile, nullptr);
        tap(tile);
        ASSERT_TRUE(waitUntil([&] { return setup->pendingTaps() == 0; }));
    };
    ASSERT_NO_FATAL_FAILURE(tapTile(setup->tableTile(QString::fromStdString(kTableCode))));
    ASSERT_NO_FATAL_FAILURE(tapTile(setup->statusTile(StatusCooking::Normal)));
    ASSERT_NO_FATAL_FAILURE(tapTile(setup->statusTile(StatusCooking::Cooking)));
    // A topic is the store code, two underscores and the table code, here ST01__H01. The
    // comparison is with a whole set, so a subscription to any further table would fail it.
    const std::string topic = "ST01__" + kTableCode;
    EXPECT_EQ(server.pushBroker().topicsOf(device), std::set<std::string>{topic});
    const Json documents = server.data().get("cloud_documents");
    ASSERT_TRUE(documents.is_object());
    EXPECT_EQ(documents.value("cooking_subcribes", Json::object()).value(device, Json()),
              (Json{{topic, "subscribe"}}));
    // The whole document is compared, so a status that was not tapped must be absent, not stored
    // as false.
    EXPECT_EQ(documents.value("cooking_statuses", Json::object()).value(device, Json()),
              (Json{{"Normal", true}, {"Cooking", true}}));
    shot(QStringLiteral("04_cooking_setup_chosen"));
    ASSERT_TRUE(waitUntil([&] { return setup->okButton()->isEnabled(); }));
    ASSERT_TRUE(tapUncovered(setup->okButton()));

    // The list of the followed table's lines.
    auto *cooking = waitForPage<mobile::MenuStatusScreen>();
    ASSERT_NE(cooking, nullptr);
    const auto listShown = [&] {
        return holds_alternative<MenuStatusLoaded>(cooking->menuStatusBloc()->state()) &&
               !cooking->grid()->isLoading();
    };
    // Each row becomes short name and status, such as "Chicken:Normal", which lets one comparison
    // cover content and order and makes a failed wait readable.
    const auto shownRows = [&] {
        QStringList rows;
        for (mobile::MenuStatusWidget *row : cooking->grid()->rows())
            rows << row->row().info.aboveShortName + QLatin1Char(':') +
                        toWire(row->row().info.status);
        return rows;
    };
    ASSERT_TRUE(waitUntil([&] { return listShown() && shownRows().size() == 2; }))
        << shownRows().join(' ').toStdString();
    // The held Beef line is listed as well: holding back its print does not keep it out of the
    // status list.
    EXPECT_EQ(shownRows(),
              (QStringList{QStringLiteral("Chicken:Normal"), QStringLiteral("Beef:Normal")}));
    const auto asked = server.requests().last("GET", "/pos/order/status-menu-list/");
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->queryItem("status_list").value_or(""), "Normal,Cooking");
    EXPECT_EQ(asked->queryItem("table_code_list").value_or(""), kTableCode);
    shot(QStringLiteral("04_cooking_list"));

    // The kitchen starts cooking the plain line: one banner, and the list reloads.
    ASSERT_TRUE(waitUntil([&] { return server.pushBroker().waitingPolls(device) > 0; }));
    const qsizetype bannersBefore = frame->notifications()->shown().size();
    const size_t listsBefore = server.requests().count("GET", "/pos/order/status-menu-list/");
    const Json cooked = kitchenMarks(kPlain, "cook");
    ASSERT_TRUE(cooked.is_object());
    ASSERT_TRUE(
        waitUntil([&] { return frame->notifications()->shown().size() == bannersBefore + 1; }));
    const LocalNotification banner = frame->notifications()->shown().last();
    EXPECT_EQ(banner.title.toStdString(), kTableName);
    EXPECT_EQ(banner.body, QStringLiteral("Chicken: Cooking"));
    // A new request proves the reload was asked for, and the row's text proves its answer was
    // shown; neither is enough alone.
    ASSERT_TRUE(waitUntil([&] {
        return server.requests().count("GET", "/pos/order/status-menu-list/") > listsBefore &&
               listShown() && shownRows().contains(QStringLiteral("Chicken:Cooking"));
    }));
    shot(QStringLiteral("04_kitchen_cooking"));

    // The waiter swipes it served.
    mobile::MenuStatusWidget *plainRow = nullptr;
    // The row is found by its menu code, since the list has been reloaded and its order is not
    // taken for granted here.
    for (mobile::MenuStatusWidget *row : cooking->grid()->rows()) {
        if (row->row().info.menuCode == kPlain)
            plainRow = row;
    }
    ASSERT_NE(plainRow, nullptr);
    // The handheld listens again before the swipe, so its next poll follows the next push.
    ASSERT_TRUE(waitUntil([&] { return server.pushBroker().waitingPolls(device) > 0; }));
    // Counted while the handheld is already listening, so a higher number later means that this
    // poll has been answered and a new one begun.
    const size_t pollsBefore = server.requests().count("POST", "/push/messages/");
    swipe(plainRow, plainRow->width() / 2);
    ASSERT_TRUE(waitUntil([&] { return shownRows().contains(QStringLiteral("Chicken:Serve")); }));
    // One change by the waiter (the kitchen's own was the other request).
    size_t serves = 0;
    // The log still holds the kitchen's own change to the same path, so requests are told apart by
    // their action and not simply counted.
    for (const auto &request : server.requests().matching("POST", "/pos/order/update-status-menu/"))
        serves += request.json().value("action", std::string()) == "serve" ? 1 : 0;
    EXPECT_EQ(serves, 1u);
    // The server is asked directly, apart from the screen, and must know exactly one served line
    // on this table.
    const Json status = serverGet(
        QStringLiteral("/pos/order/status-menu-list/?status_list=Serve&table_code_list=") +
        QString::fromStdString(kTableCode));
    ASSERT_TRUE(status.is_object());
    ASSERT_EQ(status["status_menu_list"].size(), 1u) << status.dump();
    EXPECT_EQ(status["status_menu_list"][0]["info"]["menu_code"], kPlain.toStdString());
    // The kitchen's push of the waiter's own change comes back to this handheld: no banner.
    ASSERT_TRUE(waitUntil(
        [&] { return server.requests().count("POST", "/push/messages/") > pollsBefore; }));
    // That no banner appears can only be checked after giving it a chance to: the extra run of the
    // event loop lets a late one show before the count is compared.
    pumpEvents(100);
    EXPECT_EQ(frame->notifications()->shown().size(), bannersBefore + 1);
    shot(QStringLiteral("04_served"));

    // Back to the order detail: the top screen, the floor, the table.
    ASSERT_TRUE(tapUncovered(QStringLiteral("backButton")));
    ASSERT_TRUE(waitForOnlyPage<mobile::TopScreen>());
    mobile::FunctionTile *floorTile = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (floorTile = topTile(mobile::Routes::outlet)); }));
    tap(floorTile);
    auto *floor = waitForPage<mobile::OutletScreen>();
    ASSERT_NE(floor, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        return holds_alternative<TableLoadingSuccess>(floor->tableBloc().state()) &&
               find(QStringLiteral("table_") + QString::fromStdString(kTableCode));
    }));
    // The table now has an open order, so the tap leads straight to the order detail without the
    // guest screen in between.
    ASSERT_TRUE(tap(QStringLiteral("table_") + QString::fromStdString(kTableCode)));
    auto *detail = waitForPage<mobile::OrderDetailScreen>();
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(waitUntil([&] { return detail->body()->menuList()->rows().size() == 2; }));
    EXPECT_EQ(frame->notifications()->shown().size(), bannersBefore + 1);
}

// --- 5. The held line released, a sent line lowered ---------------------------------------------

void WaitersDay::releaseAndLower()
{
    auto *detail = pageAs<mobile::OrderDetailScreen>();
    ASSERT_NE(detail, nullptr);
    mobile::MenuList *list = detail->body()->menuList();
    ASSERT_TRUE(waitUntil([&] {
        return holds_alternative<order_detail::Loaded>(detail->orderDetailBloc().state()) &&
               list->rows().size() == 2;
    }));

    // "Send all held items" from the bar's menu, then send: the held line alone.
    ASSERT_TRUE(tap(QStringLiteral("orderDetailMore")));
    ASSERT_TRUE(waitUntil([&] { return detail->moreMenu() && detail->moreMenu()->isVisible(); }));
    // A single entry is required before it is tapped by its data value 0.
    ASSERT_EQ(detail->moreMenu()->actions().size(), 1);
    EXPECT_EQ(detail->moreMenu()->actions()[0]->text(),
              brevane::tr(QStringLiteral("title.toggleSendAll")));
    shot(QStringLiteral("05_send_all_menu"));
    ASSERT_TRUE(tapMenuEntry(detail->moreMenu(), 0));
    ASSERT_TRUE(
        waitUntil([&] { return detail->body()->sendButton()->text() == QStringLiteral("Send"); }));
    ASSERT_TRUE(waitUntil([&] { return list->rows().size() == 2; }));
    // Releasing marks the held line, second in the list, for sending again. The plain line was
    // printed already and must stay unmarked, or the kitchen would get it twice.
    EXPECT_TRUE(list->rows()[1]->tags().contains(QStringLiteral("RE-SEND")));
    EXPECT_FALSE(list->rows()[0]->tags().contains(QStringLiteral("RE-SEND")));
    shot(QStringLiteral("05_released"));
    server.requests().clear();
    ASSERT_TRUE(tapUncovered(QStringLiteral("sendOrAddButton")));
    // The order may still be in the Loaded state right after the tap, so that alone does not show
    // the send is done; the button turning from "Send" back to "Add" does.
    ASSERT_TRUE(waitUntil([&] {
        return holds_alternative<order_detail::Loaded>(detail->orderDetailBloc().state()) &&
               detail->body()->sendButton()->isVisible() &&
               detail->body()->sendButton()->text() == QStringLiteral("Add");
    }));
    const auto releases = server.requests().matching("PATCH", "/pos/tables/");
    ASSERT_EQ(releases.size(), 1u);
    const Json released = releases.front().json();
    // The request carries just the released line, not the whole order. Its is_new field holds the
    // text "printout" here, not a true or false value.
    ASSERT_EQ(released["items"].size(), 1u) << released.dump();
    EXPECT_EQ(released["items"][0]["menu_code"], kWithOptions.toStdString());
    EXPECT_EQ(released["items"][0]["is_new"], "printout");
    Json lines = linesOf(serverOrder(day.orderId));
    ASSERT_EQ(lines.size(), 2u) << lines.dump();
    const std::vector<Json> held = linesWithCode(lines, kWithOptions);
    ASSERT_EQ(held.size(), 1u);
    // These two fields read "Hold" and "Null" after the first send. The line count is still 2, so
    // the release changed the existing line and added none.
    EXPECT_EQ(held[0].value("printout", Json()), "Print");
    EXPECT_EQ(held[0].value("print_status", Json()), "Success");

    // The sent plain line lowered by one: its menu, a manager's password, a reason.
    ASSERT_TRUE(waitUntil([&] { return list->rows().size() == 2; }));
    mobile::MenuRow *row = list->rows()[0];
    // The rest of the step lowers whatever line this row shows, so a different order of rows has
    // to stop it here.
    ASSERT_EQ(row->line().menuCode, kPlain);
    click(row, QPoint(row->width() / 2, 8));
    ASSERT_TRUE(waitUntil([&] { return row->menu() && row->menu()->isVisible(); }));
    shot(QStringLiteral("05_line_menu"));
    ASSERT_TRUE(tapMenuEntry(row->menu(), mobile::MenuRow::Decrease));
    QLineEdit *password = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (password = find<QLineEdit>(QStringLiteral("input_password_field"))); }));
    type(password, QStringLiteral("1111"));
    shot(QStringLiteral("05_manager_password"));
    ASSERT_TRUE(tapUncovered(QStringLiteral("input_password_ok")));
    QWidget *reason = nullptr;
    // Whichever reason button the loop meets last is taken. The choice is free because the code
    // expected on the server is read from the chosen button itself.
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget *button : shown<QWidget>()) {
            if (button->objectName().startsWith(QStringLiteral("reason_message_button_")))
                reason = button;
        }
        return reason != nullptr;
    }));
    // What follows the prefix in the object name is the reason's code: a button named
    // reason_message_button_07 would give 07.
    const QString reasonCode =
        reason->objectName().mid(QStringLiteral("reason_message_button_").size());
    tap(reason);
    shot(QStringLiteral("05_void_reason"));
    QWidget *reasons = find(QStringLiteral("reasonMessageDialog"));
    ASSERT_NE(reasons, nullptr);
    // The button is searched for inside the reason dialog, so another widget with the same name
    // elsewhere on screen cannot be picked.
    QWidget *ok = reasons->findChild<QWidget *>(QStringLiteral("action.ok"));
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(waitUntil([&] { return ok->isEnabled(); }));
    ASSERT_TRUE(tapUncovered(ok));
    ASSERT_TRUE(waitUntil([&] { return dialogs().isEmpty(); }))
        << dialogTexts().join(QStringLiteral(" | ")).toStdString();
    // The reduction exists on the handheld alone at this point; the button's change to "Send"
    // shows that it waits to go out.
    ASSERT_TRUE(
        waitUntil([&] { return detail->body()->sendButton()->text() == QStringLiteral("Send"); }));
    server.requests().clear();
    const QString before = timeOfDay();
    ASSERT_TRUE(tapUncovered(QStringLiteral("sendOrAddButton")));
    ASSERT_TRUE(waitUntil([&] {
        return holds_alternative<order_detail::Loaded>(detail->orderDetailBloc().state()) &&
               detail->body()->sendButton()->isVisible() &&
               detail->body()->sendButton()->text() == QStringLiteral("Add");
    }));
    const QString after = timeOfDay();
    EXPECT_EQ(server.requests().count("PATCH", "/pos/tables/"), 1u);

    // The server holds a reduction line of the plain product with the reason.
    lines = linesOf(serverOrder(day.orderId));
    const std::vector<Json> plain = linesWithCode(lines, kPlain);
    // Lowering a sent line does not rewrite it: the first line keeps its quantity of 2 and a
    // second one with -1 carries the reason.
    ASSERT_EQ(plain.size(), 2u) << lines.dump();
    EXPECT_EQ(plain[0].value("quantity", Json()), 2);
    EXPECT_EQ(plain[1].value("quantity", Json()), -1);
    EXPECT_EQ(plain[1].value("reason_code", Json()), reasonCode.toStdString());
    // Made now: its order time is the time of day, as the row shows it.
    EXPECT_TRUE(stampedBetween(plain[1].value("order_time", std::string()), before, after))
        << plain[1].value("order_time", std::string());
    // Three rows are expected: the plain line, the line with options and the reduction at the end,
    // which is why the checks look at index 2.
    ASSERT_TRUE(waitUntil([&] { return list->rows().size() == 3; }));
    EXPECT_EQ(list->rows()[2]->quantityText(), QStringLiteral("-1"));
    EXPECT_EQ(list->rows()[2]->timeText(), mobile::MenuRow::timeOf(QString::fromStdString(
                                               plain[1].value("order_time", std::string()))));
    // Summed over the product's lines, 2 and -1 leave the one portion the table still has.
    int total = 0;
    for (const Json &line : plain)
        total += line.value("quantity", 0);
    EXPECT_EQ(total, 1);
    // The order is fetched again so that the total on screen is compared with what the server
    // charges after the reduction.
    const Json lowered = serverOrder(day.orderId);
    EXPECT_DOUBLE_EQ(detail->body()->total(),
                     lowered.value("bill_total_price", 0.0) + lowered.value("sotogokei", 0.0));
    EXPECT_TRUE(dialogs().isEmpty());
    shot(QStringLiteral("05_lowered"));
}

} // namespace brevane::test
