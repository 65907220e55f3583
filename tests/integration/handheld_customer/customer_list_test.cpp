// The handheld customer list and customer profile an order opens, through the order header's
// customer button and the installed opener, against the stand-in store server.

#include "tests/integration/handheld_customer/customer_fixture.h"

#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/view_mobile/common/customer_info.h"
#include "app/view_mobile/routes/customer_openers.h"
#include "app/view_mobile/routes/order_detail_opener.h"
#include "app/view_mobile/screens/customer/crm_customer_detail_screen.h"
#include "app/view_mobile/screens/customer/crm_customer_screen.h"
#include "app/view_mobile/screens/customer/customer_common.h"
#include "app/view_mobile/screens/customer/customer_list_screen.h"
#include "app/view_mobile/screens/order_detail/order_detail_screen.h"
#include "app/view_mobile/screens/order_detail/order_header_row.h"
#include "app/view_mobile/screens/order_detail/top.h"
#include "app/view_mobile/screens/order_detail/top_detail.h"
#include "tests/support/store_server/handheld_order_demo.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QVBoxLayout>

namespace brevane::test {
namespace {

using mobile::CustomerListScreen;
using mobile::CustomerProfileScreen;

// Drives the customer list and the profile pages through the widgets a user touches, then checks
// both what is on screen and what reached the server. The tests sign in and most of them click an
// order header's customer button, which opens the list when the header has no customer and the
// profile when it has one. A link or unlink made on these pages runs back through the header's
// change action into `changes`, where an empty entry stands for an unlink. Features are set before
// signIn(), which waits until they are fetched and then clears the request log, so request counts
// start at zero.
class HandheldCustomerList : public HandheldCustomer
{
protected:
    // A page holding the order header for `customer`; its change action records each customer.
    mobile::Top &pushHeader(std::optional<Customer> customer)
    {
        auto *holder = new QWidget;
        // A plain QWidget does not fill its own background, so without this the page beneath could
        // show through.
        holder->setAutoFillBackground(true);
        auto *column = new QVBoxLayout(holder);
        mobile::TopCallbacks callbacks;
        // An empty optional is recorded like any other value, so an unlink adds an entry too and
        // the size of `changes` counts both kinds of action.
        callbacks.onChangeCustomer = [this](const std::optional<Customer> &c) {
            changes.push_back(c);
        };
        auto *top = new mobile::Top(QStringLiteral("T01"), 2, std::move(customer), QString(),
                                    callbacks, holder);
        column->addWidget(top);
        // The stretch takes up the spare height and keeps the header at the top of the page.
        column->addStretch(1);
        navigator().push(holder);
        // Runs the event loop so that the header is laid out before a caller clicks in it.
        pumpEvents(10);
        return *top;
    }

    // Leave `linked` empty to get the list: for a header that already has a customer the same
    // button opens a profile, and the wait for the list then ends with null.
    CustomerListScreen *openList(std::optional<Customer> linked = std::nullopt)
    {
        mobile::Top &top = pushHeader(std::move(linked));
        click(top.row()->customerInfo()->button());
        return waitForPage<CustomerListScreen>();
    }

    // Replaces the whole text and starts the search with the button. It returns before the result
    // is there, so callers wait for rows or for the not-found label.
    static void search(mobile::customer_list::Body *body, const QString &text)
    {
        body->textField()->field()->setText(text);
        click(body->textField()->searchButton());
    }

    // Gives the texts in row order, so that one comparison checks the number of rows, their order
    // and their content.
    static QStringList rowTexts(mobile::customer_list::Body *body)
    {
        QStringList texts;
        for (auto *row : body->rows())
            texts.append(row->text());
        return texts;
    }

    // Filled by the header's change action in the order of the taps. Each test has its own fixture
    // object, so it starts empty.
    std::vector<std::optional<Customer>> changes;
};

// A feature that is present without "is_active" counts as active and gives two tabs; an inactive
// feature and a missing one both leave one tab.
TEST_F(HandheldCustomerList, TheOnlineTabFollowsTheFeature)
{
    struct Case
    {
        const char *name;
        std::optional<bool> active;
        bool present;
        int tabs;
    };
    const std::vector<Case> cases = {
        {"active", true, true, 2},
        {"without is_active", std::nullopt, true, 2},
        {"inactive", false, true, 1},
        {"missing", std::nullopt, false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setFeature("SEARCH_CUSTOMER_ONLINE", c.active, c.present);
        // Restarting and signing in on each pass makes the list open with features fetched after
        // the change, not with those of the pass before.
        restart();
        signIn();
        CustomerListScreen *list = openList();
        ASSERT_TRUE(list);
        EXPECT_EQ(list->tabWidget()->tabs()->count(), c.tabs);
        // The tab of all customers is first in every case, so the one that comes and goes is the
        // online tab.
        EXPECT_EQ(list->tabWidget()->tabs()->tabText(0),
                  brevane::tr(QStringLiteral("title.allCustomer")));
        // Both one-tab cases write the same file, so the picture of the last one remains.
        if (c.tabs == 1)
            saveCustomerShot(*frame, QStringLiteral("customer_list_one_tab"));
    }
}

TEST_F(HandheldCustomerList, RowsLinkInPlaceAndTheNewTagShowsOnTheOnlineTabOnly)
{
    setFeature("SEARCH_CUSTOMER_ONLINE", true);
    // Hana Sato was registered and signed in today.
    changeCustomer("C1005",
                   {{"created_at", todayAt("07:30:00")}, {"last_login_time", todayAt("08:00:00")}});
    signIn();
    CustomerListScreen *list = openList();
    ASSERT_TRUE(list);
    mobile::customer_list::Body *all = list->tabWidget()->body(0);

    // An empty text finds nobody, after a short progress.
    search(all, QString());
    ASSERT_TRUE(waitUntil([&] { return all->notFound() != nullptr; }));
    EXPECT_EQ(static_cast<QLabel *>(all->notFound())->text(),
              brevane::tr(QStringLiteral("clientError.customerNotFound")));
    // The log was cleared at sign-in, so a count of zero shows that the empty text was answered
    // without asking the server.
    EXPECT_EQ(count("GET", "/pos/customer/search/"), 0u);

    search(all, QStringLiteral("Sato"));
    ASSERT_TRUE(waitUntil([&] { return all->rows().size() == 1; }));
    EXPECT_EQ(server.requests().last("GET", "/pos/customer/search/")->queryItem("brand_id"),
              kBrand);
    EXPECT_EQ(rowTexts(all), QStringList{QStringLiteral("0356123456 - Hana Sato")});
    EXPECT_FALSE(all->rows()[0]->newTag());

    // Linking reports the customer and keeps the list; a second tap links again.
    click(all->rows()[0]->linkButton());
    EXPECT_TRUE(all->rows()[0]->linkButton()->isLinked());
    click(all->rows()[0]->linkButton());
    // Two entries with the same id show that the second tap was neither ignored nor taken as an
    // unlink, which would have added an empty entry.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0]->id, QStringLiteral("C1005"));
    EXPECT_EQ(changes[1]->id, QStringLiteral("C1005"));
    EXPECT_EQ(page(), list);
    saveCustomerShot(*frame, QStringLiteral("customer_list_linked"));

    // Another tab clears the result; there the new customer carries the tag.
    QTabBar *tabs = list->tabWidget()->tabs();
    // The tabs of a QTabBar are not widgets of their own, so the click is aimed at the centre of
    // the second tab's rectangle.
    click(tabs, tabs->tabRect(1).center());
    mobile::customer_list::Body *online = list->tabWidget()->body(1);
    // The tab left behind and the tab entered both end with the not-found label. Waiting for it
    // first means that the rows checked next come from the new search.
    ASSERT_TRUE(waitUntil([&] { return all->notFound() && online->notFound(); }));
    search(online, QStringLiteral("a"));
    ASSERT_TRUE(waitUntil([&] { return !online->rows().isEmpty(); }));
    EXPECT_EQ(rowTexts(online), QStringList{QStringLiteral("0356123456 - Hana Sato")});
    EXPECT_TRUE(online->rows()[0]->newTag());
    // Each tab keeps the linked customer it started with: none here.
    EXPECT_FALSE(online->rows()[0]->linkButton()->isLinked());
    saveCustomerShot(*frame, QStringLiteral("customer_list_online_new"));
}

// One result list can hold customers of two sources: Kenji Mori's row opens CustomerProfileScreen,
// Mai Tanaka's opens CRMCustomerDetailScreen.
TEST_F(HandheldCustomerList, ARowOpensTheProfileOfItsSource)
{
    signIn();
    CustomerListScreen *list = openList();
    ASSERT_TRUE(list);
    mobile::customer_list::Body *all = list->tabWidget()->body(0);
    search(all, QStringLiteral("0"));
    ASSERT_TRUE(waitUntil([&] { return !all->rows().isEmpty(); }));
    // The row of `name`, scrolled into view.
    const auto rowOf = [&](const QString &name) {
        // Searches from the first row on each call instead of keeping a pointer, because the lazy
        // list holds only rows near the view and scrolling can replace them.
        return scrollThroughRows<mobile::customer_list::Row>(
            all, [&](auto *row) { return row->customer().fullName == name; });
    };
    ASSERT_TRUE(rowOf(QStringLiteral("Kenji Mori")));
    // The point lies near the row's top left corner, clear of the link button, so the tap opens
    // the profile and links nobody.
    click(rowOf(QStringLiteral("Kenji Mori")), QPoint(40, 20));
    ASSERT_TRUE(waitForPage<CustomerProfileScreen>());
    navigator().pop();
    ASSERT_EQ(page(), list);
    click(rowOf(QStringLiteral("Mai Tanaka")), QPoint(40, 20));
    auto *crm = waitForPage<mobile::CRMCustomerDetailScreen>();
    ASSERT_TRUE(crm);
    // The page is on top before its customer has loaded; the link button exists only after that.
    ASSERT_TRUE(waitUntil([&] { return crm->body()->linkButton() != nullptr; }));
    // Linked there, the list's row shows it when the profile closes.
    click(crm->body()->linkButton());
    // Exactly one entry: opening the two profiles and closing the first one reported nothing.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0]->id, QStringLiteral("C1001"));
    navigator().pop();
    EXPECT_TRUE(rowOf(QStringLiteral("Mai Tanaka"))->linkButton()->isLinked());
}

// Kenji Mori has the id C1006 and the unique code LW-2001, so the request paths below show which
// of the two the profile uses.
TEST_F(HandheldCustomerList, TheProfileAsksForItsCustomerAndPurchasesByUniqueCode)
{
    // Kenji Mori last signed in on the demo day at 18:05.
    signIn();
    const Customer kenji = serverCustomer(QStringLiteral("C1006"));
    mobile::Top &top = pushHeader(kenji);
    click(top.row()->customerInfo()->button());
    auto *profile = waitForPage<CustomerProfileScreen>();
    ASSERT_TRUE(profile);
    // The purchases come from a request of their own, so the wait is for their single row and not
    // just for the page.
    ASSERT_TRUE(waitUntil([&] {
        return profile->body()->purchases() && profile->body()->purchases()->rowTexts().size() == 1;
    }));
    const auto detail = server.requests().last("GET", "/pos/customer/LW-2001/detail/");
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->queryItem("brand_id"), kBrand);
    EXPECT_EQ(count("GET", "/pos/customer/LW-2001/history/"), 1u);
    EXPECT_EQ(profile->body()->nameLabel()->text(), QStringLiteral("Kenji Mori"));
    QStringList values;
    for (QLabel *value : profile->body()->values())
        values.append(value->text());
    // The values are the birthday note, empty on other days, the membership and the last sign-in.
    // The sign-in follows the dd/MM/yyyy setting of the fixture: 14 January 2026 at 18:05 reads
    // 14/01/2026 18:05.
    EXPECT_EQ(values, QStringList({QString(), QStringLiteral("Member"),
                                   QStringLiteral("14/01/2026 18:05")}));
    // The purchase date keeps the form yyyy/MM/dd whatever that setting says, and the amount has a
    // thousands separator.
    EXPECT_EQ(profile->body()->purchases()->rowTexts()[0],
              QStringList({QStringLiteral("R-000701"), QStringLiteral("2026/01/10 18:30"),
                           QStringLiteral("320,000")}));
    saveCustomerShot(*frame, QStringLiteral("customer_profile"));

    // The order's own customer shows linked; unlinking reaches the header's change action.
    ASSERT_TRUE(profile->body()->linkButton()->isLinked());
    click(profile->body()->linkButton());
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_FALSE(changes[0]);
    EXPECT_FALSE(profile->body()->linkButton()->isLinked());
}

TEST_F(HandheldCustomerList, AProfileWithoutLastSignInOrPhoneShowsSo)
{
    changeCustomer("C1006", {{"today_is_birth", true}});
    // changeCustomer() can only assign values, so the key is removed here directly.
    server.data().update("customers", [](Json &document) {
        for (Json &customer : document["customers"])
            if (customer["id"] == "C1006")
                customer.erase("last_login_time");
    });
    signIn();
    const Customer kenji = serverCustomer(QStringLiteral("C1006"));
    // Pushed without a header or list and with no linked customer, which is why the link button
    // below shows unlinked.
    navigator().push(new CustomerProfileScreen(std::nullopt, kenji, {}));
    auto *profile = waitForPage<CustomerProfileScreen>();
    ASSERT_TRUE(profile);
    ASSERT_TRUE(waitUntil([&] { return profile->body()->values().size() == 3; }));
    EXPECT_EQ(profile->body()->values()[0]->text(),
              brevane::tr(QStringLiteral("customer.todayIsBirth")));
    // A missing last sign-in leaves its value in place with an empty text; the number of values
    // stays three.
    EXPECT_EQ(profile->body()->values()[2]->text(), QString());
    EXPECT_FALSE(profile->body()->linkButton()->isLinked());
    navigator().pop();

    // An empty phone number in the reply: not found.
    changeCustomer("C1006", {{"phone_number", ""}});
    // `kenji` was read before the change and still has his phone number, so the not-found result
    // can come only from the server's reply.
    navigator().push(new CustomerProfileScreen(std::nullopt, kenji, {}));
    profile = waitForPage<CustomerProfileScreen>();
    ASSERT_TRUE(profile);
    ASSERT_TRUE(waitUntil([&] { return profile->body()->notFound() != nullptr; }));
    EXPECT_EQ(static_cast<QLabel *>(profile->body()->notFound())->text(),
              brevane::tr(QStringLiteral("clientError.customerNotFound")));
}

// The header starts without a customer, so the linked state travels from the row to the profile,
// and the unlink travels back to both the row and the header.
TEST_F(HandheldCustomerList, UnlinkingFromAProfileOpenedByTheListReachesTheHeader)
{
    signIn();
    const Customer kenji = serverCustomer(QStringLiteral("C1006"));
    CustomerListScreen *list = openList();
    ASSERT_TRUE(list);
    mobile::customer_list::Body *all = list->tabWidget()->body(0);
    search(all, QStringLiteral("Mori"));
    ASSERT_TRUE(waitUntil([&] { return all->rows().size() == 1; }));
    click(all->rows()[0]->linkButton());
    click(all->rows()[0], QPoint(40, 20));
    auto *profile = waitForPage<CustomerProfileScreen>();
    ASSERT_TRUE(profile);
    ASSERT_TRUE(waitUntil([&] { return profile->body()->linkButton() != nullptr; }));
    // The profile takes its linked state from what the list has linked by now, not from the
    // header's customer at the time the list opened.
    EXPECT_TRUE(profile->body()->linkButton()->isLinked());
    click(profile->body()->linkButton());
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0]->id, kenji.id);
    EXPECT_FALSE(changes[1]);
    navigator().pop();
    EXPECT_FALSE(all->rows()[0]->linkButton()->isLinked());
}

// On an open order the header's list works the same: a customer linked and then unlinked on the
// profile the list opened leaves the order without a customer, sent as none.
TEST_F(HandheldCustomerList, AnOrdersCustomerUnlinkedOnAProfileOfTheListLeavesTheOrder)
{
    signIn();
    const Customer kenji = serverCustomer(QStringLiteral("C1006"));
    const Json order = addHandheldEmptyOrder(server);
    mobile::OrderDetailRequest request;
    request.key = OrderKey::fromOrder(Order::fromJson(order));
    mobile::openOrderDetail(navigator(), request, false);
    auto *detail = waitForPage<mobile::OrderDetailScreen>();
    ASSERT_TRUE(detail);
    mobile::TopDetail *header = detail->body()->topDetail();
    // The header's row is there only once the order has loaded, so both pointers are checked
    // before the click.
    ASSERT_TRUE(waitUntil([&] { return header->row() && header->row()->customerInfo(); }));
    click(header->row()->customerInfo()->button());
    auto *list = waitForPage<CustomerListScreen>();
    ASSERT_TRUE(list);
    mobile::customer_list::Body *all = list->tabWidget()->body(0);
    search(all, QStringLiteral("Mori"));
    ASSERT_TRUE(waitUntil([&] { return all->rows().size() == 1; }));
    click(all->rows()[0], QPoint(40, 20));
    auto *profile = waitForPage<CustomerProfileScreen>();
    ASSERT_TRUE(profile);
    ASSERT_TRUE(waitUntil([&] { return profile->body()->linkButton() != nullptr; }));
    // Counts the requests in the log afresh on each call, so it can be polled.
    const auto updates = [&] { return count("POST", "/pos/guest-info-update/"); };
    click(profile->body()->linkButton());
    // Waiting for the link to be sent before unlinking keeps the two requests apart, so that
    // last() reads the intended one each time.
    ASSERT_TRUE(waitUntil([&] { return updates() == 1; }));
    EXPECT_EQ(server.requests().last("POST", "/pos/guest-info-update/")->json()["customer"]["id"],
              kenji.id.value_or(QString()).toStdString());
    click(profile->body()->linkButton());
    ASSERT_TRUE(waitUntil([&] { return updates() == 2; })) << "the unlink is sent";
    EXPECT_TRUE(
        server.requests().last("POST", "/pos/guest-info-update/")->json()["customer"].is_null());
    // Reads the order from the server's data on each call and finds it by its sequence, so a poll
    // sees the update once it is applied.
    const auto held = [&] {
        for (const Json &o : server.data().get("orders"))
            if (o["order_sequence"] == order["order_sequence"])
                return o;
        return Json();
    };
    // The default of 0 is not null, so an order lacking the key does not pass; the customer must
    // be stored as null.
    ASSERT_TRUE(waitUntil([&] { return held().value("customer", Json(0)).is_null(); }));
}

} // namespace
} // namespace brevane::test
