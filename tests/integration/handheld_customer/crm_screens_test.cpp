// The handheld CRM screens against the stand-in store server: the search reached from the top
// screen, the CRM profile with its ID card, points and link button, and the two histories.

#include "tests/integration/handheld_customer/customer_fixture.h"

#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/printing/qr_code_widget.h"
#include "app/view_mobile/common/pull_refresh_no_data.h"
#include "app/view_mobile/routes/mobile_routes.h"
#include "app/view_mobile/screens/customer/crm_customer_card.h"
#include "app/view_mobile/screens/customer/crm_customer_detail_screen.h"
#include "app/view_mobile/screens/customer/crm_customer_history_screen.h"
#include "app/view_mobile/screens/customer/crm_customer_screen.h"
#include "app/view_mobile/screens/customer/customer_common.h"
#include "app/view_mobile/screens/top/function_list.h"
#include "app/widgets/noto_sans_text.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabBar>

namespace brevane::test {
namespace {

using mobile::CRMCustomerDetailScreen;
using mobile::CRMCustomerHistoryScreen;
using mobile::CRMCustomerScreen;

// Signing in before the test body leaves the top screen as the single page on the navigator. The
// tests rely on this: one starts directly from the top screen's function list, and another checks
// for depth 1 to prove that a profile has closed.
class HandheldCrm : public HandheldCustomer
{
protected:
    void SetUp() override { signIn(); }

    // Pushes a profile that is given nothing but a unique code, so name, card and points have to
    // come from the server's answer. Checks use EXPECT because a gtest ASSERT cannot be used in a
    // function that returns a value; the result can therefore be null, and callers must assert it
    // before use. An empty chosen means no customer is linked yet, and tests that never tap the
    // link button pass an empty callback.
    CRMCustomerDetailScreen *openProfile(const QString &code, std::optional<Customer> chosen,
                                         mobile::CustomerChoice onChoice)
    {
        Customer asked;
        asked.uniqueCode = code;
        navigator().push(
            new CRMCustomerDetailScreen(asked, std::move(chosen), std::move(onChoice)));
        auto *screen = waitForPage<CRMCustomerDetailScreen>();
        EXPECT_TRUE(screen);
        if (screen) {
            // Waits for the holder to go idle rather than for a card to appear, so the same helper
            // serves a customer who is found and one who is not.
            EXPECT_TRUE(waitUntil([&] { return screen->holder().runningHandlers() == 0; }));
        }
        return screen;
    }

    // Clicks the middle of the tab's rectangle, so the switch goes through the tab bar's mouse
    // handling as a user's tap would, rather than through a direct index change.
    void tapTab(QTabBar *tabs, int index) { click(tabs, tabs->tabRect(index).center()); }
};

TEST_F(HandheldCrm, TheProfileAsksByUniqueCodeWithTheHandheldsBrandAndShowsCardAndPoints)
{
    struct Case
    {
        const char *code;
        QString phone;                // the card's phone line, empty when none
        std::optional<QString> level; // the level row's value, none without levels
        const char *date;             // the creation date on the card
        const char *shot;
    };
    // The two customers cover both shapes of the page: UC-1001 has a phone and a level, UC-1007
    // has neither, which leaves the phone line empty and drops the level row altogether.
    const std::vector<Case> cases = {
        {"UC-1001", QStringLiteral("0901234567"), QStringLiteral("Gold"), "02/03/2025",
         "crm_profile"},
        {"UC-1007", QString(), std::nullopt, "01/12/2025", "crm_profile_no_phone_no_level"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        // Drops requests from sign-in or the previous round, so the detail request looked up below
        // belongs to this profile.
        server.requests().clear();
        std::vector<std::optional<Customer>> choices;
        CRMCustomerDetailScreen *screen =
            openProfile(QString::fromLatin1(c.code), std::nullopt,
                        [&](const std::optional<Customer> &chosen) { choices.push_back(chosen); });
        ASSERT_TRUE(screen);
        const auto sent =
            server.requests().last("GET", std::string("/pos/customer/") + c.code + "/detail/");
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->queryItem("store_code"), "ST01");
        EXPECT_EQ(sent->queryItem("brand_id"), kBrand);
        EXPECT_EQ(screen->title(), brevane::tr(QStringLiteral("title.customerProfile")));

        // Card and points are compared with the server's own record, so the seed data can change
        // without touching these checks. Phone, level and date stay literal in the table.
        const Customer expected = serverCustomer(QString::fromLatin1(c.code));
        mobile::CRMCustomerCard *card = screen->body()->card();
        ASSERT_TRUE(card);
        EXPECT_EQ(card->nameText(), expected.fullName);
        EXPECT_EQ(card->phoneText(), c.phone);
        EXPECT_EQ(card->idText(), brevane::tr(QStringLiteral("id")).toUpper() +
                                      QStringLiteral(": ") + *expected.id);
        EXPECT_EQ(card->dateText(), QString::fromLatin1(c.date));
        ASSERT_TRUE(card->qrCode());
        EXPECT_EQ(card->qrCode()->text(), expected.qrCodeString);
        EXPECT_FALSE(card->closeButton());

        QStringList labels;
        QStringList values;
        // Labels and values are gathered in display order and compared as whole lists, so a
        // missing, extra or misplaced row fails as well as a wrong text.
        for (const auto &row : screen->body()->points()->shownRows()) {
            labels.append(row.label);
            values.append(row.value);
        }
        QStringList wantedLabels = {brevane::tr(QStringLiteral("totalPoints")),
                                    brevane::tr(QStringLiteral("availablePoint")),
                                    brevane::tr(QStringLiteral("expirePoint")),
                                    brevane::tr(QStringLiteral("expiredDate"))};
        QStringList wantedValues = {Pipe::currencyFormat(double(expected.totalPoints)),
                                    Pipe::currencyFormat(double(expected.availablePoints)),
                                    Pipe::currencyFormat(double(expected.expirePoints)),
                                    expected.expiredDate};
        // The level row comes before the points. For UC-1001 the values start with Gold and then
        // the total points; for UC-1007 they start with the total points.
        if (c.level) {
            wantedLabels.prepend(brevane::tr(QStringLiteral("userLevel")));
            wantedValues.prepend(*c.level);
        }
        EXPECT_EQ(labels, wantedLabels);
        EXPECT_EQ(values, wantedValues);
        // Index of the total points row, which carries the accent colour: 1 when the level row
        // stands above it, 0 when there is none.
        const int firstPoint = c.level ? 1 : 0;
        EXPECT_EQ(
            screen->body()->points()->values()[firstPoint]->palette().color(QPalette::WindowText),
            QColor(CommonColor::amberAccent));
        saveCustomerShot(*frame, QString::fromLatin1(c.shot));
        // Opening a profile must not report a choice by itself; that takes a tap on the link
        // button.
        EXPECT_TRUE(choices.empty());
        // Takes this profile off before the next round pushes its own, and before the choices
        // vector, which the callback holds by reference, goes out of scope.
        navigator().pop();
    }
}

// Two taps on one button trace the whole toggle: it starts unlinked, the first tap reports the
// loaded customer, the second reports an empty optional, so choices ends as UC-1001 followed by
// none.
TEST_F(HandheldCrm, LinkThenUnlinkCallsBackWithTheCustomerThenNoneAndTheScreenStays)
{
    std::vector<std::optional<Customer>> choices;
    CRMCustomerDetailScreen *screen =
        openProfile(QStringLiteral("UC-1001"), std::nullopt,
                    [&](const std::optional<Customer> &chosen) { choices.push_back(chosen); });
    ASSERT_TRUE(screen);
    auto *link = screen->body()->linkButton();
    ASSERT_TRUE(link);
    EXPECT_FALSE(link->isLinked());
    click(link);
    EXPECT_TRUE(link->isLinked());
    click(link);
    EXPECT_FALSE(link->isLinked());
    // Fatal on purpose: the lines below index both entries and dereference the first.
    ASSERT_EQ(choices.size(), 2u);
    ASSERT_TRUE(choices[0]);
    EXPECT_EQ(choices[0]->uniqueCode, QStringLiteral("UC-1001"));
    EXPECT_FALSE(choices[1]);
    // Linking leaves the same profile object on top, unlike the unknown customer's button, where
    // one tap closes the page.
    EXPECT_EQ(page(), screen);

    // Given the customer as the chosen one, the button starts linked.
    navigator().pop();
    // The profile is asked for by unique code while the chosen customer is fetched as C1001; both
    // name the same person, so the button has to recognise the match once the profile has loaded.
    screen = openProfile(QStringLiteral("UC-1001"), serverCustomer(QStringLiteral("C1001")), {});
    ASSERT_TRUE(screen && screen->body()->linkButton());
    EXPECT_TRUE(screen->body()->linkButton()->isLinked());
}

// Covers a customer who is already linked while the requested code, UC-9999, is unknown to the
// server. There is no card to show, yet the link button must remain so that the link can be
// dropped: one tap reports an empty optional and closes the page.
TEST_F(HandheldCrm, AnUnknownCustomerOffersTheLinkOffButtonWhichReportsNoneAndCloses)
{
    std::vector<std::optional<Customer>> choices;
    CRMCustomerDetailScreen *screen =
        openProfile(QStringLiteral("UC-9999"), serverCustomer(QStringLiteral("C1001")),
                    [&](const std::optional<Customer> &chosen) { choices.push_back(chosen); });
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->body()->notFound());
    EXPECT_FALSE(screen->body()->card());
    const auto *text = screen->body()->notFound()->findChild<QLabel *>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), brevane::tr(QStringLiteral("clientError.customerNotFound")));
    saveCustomerShot(*frame, QStringLiteral("crm_profile_not_found"));
    click(screen->body()->linkButton());
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_FALSE(choices[0]);
    // Depth 1 means the top screen alone is left. The check polls because the page may still be
    // closing when the click returns.
    EXPECT_TRUE(waitUntil([&] { return navigator().depth() == 1; }));
}

// Follows the path a user takes: top screen tile, keyword search, second tab, result card,
// profile. The login time is set to today before any search is sent, since the second tab's single
// hit depends on it; using today's date instead of a fixed one keeps the test valid on whatever
// day it runs.
TEST_F(HandheldCrm, TheSearchFromTheTopScreenFindsByKeywordAndClearsOnAnotherTabOnly)
{
    // Hana Sato signed in today; Mai Tanaka did not.
    changeCustomer("C1005", {{"last_login_time", todayAt("08:00:00")}});
    auto *top = pageAs<mobile::TopScreen>();
    ASSERT_TRUE(top);
    mobile::FunctionTile *entry = nullptr;
    // The tiles may appear after the screen itself, so the search is repeated until one matches.
    // Matching by route instead of by name keeps the name check that follows meaningful.
    ASSERT_TRUE(waitUntil([&] {
        for (mobile::FunctionTile *tile : top->body()->functionList()->tiles())
            if (tile->entry().route == mobile::Routes::crmCustomer)
                entry = tile;
        return entry != nullptr;
    }));
    EXPECT_EQ(entry->entry().name, brevane::tr(QStringLiteral("title.customerScreen")));
    click(entry);
    auto *screen = waitForPage<CRMCustomerScreen>();
    ASSERT_TRUE(screen);
    mobile::CRMCustomerWidget *widget = screen->widget();
    ASSERT_EQ(widget->tabs()->count(), 2);

    mobile::crm_customer::Body *all = widget->body(0);
    // This tab submits with the Return key and the second one with the search button, so both ways
    // of starting a search are exercised.
    keyClicks(all->textField()->field(), QStringLiteral("a"));
    keyClick(all->textField()->field(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !all->cards().isEmpty(); }));
    const auto sent = server.requests().last("GET", "/pos/customer/search/");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->queryItem("q"), "a");
    EXPECT_EQ(sent->queryItem("brand_id"), kBrand);
    QStringList titles;
    // Phone and name are joined into one string, so each check ties a title to its own customer
    // rather than finding the two on different cards.
    scrollThroughRows<mobile::crm_customer::ResultCard>(all, [&](auto *card) {
        titles.append(card->titleText() + QLatin1Char('/') + card->nameText());
        return false;
    });
    EXPECT_TRUE(titles.contains(QStringLiteral("0901234567/Mai Tanaka")));
    // The walk-in guest has no phone: an empty title.
    EXPECT_TRUE(titles.contains(QStringLiteral("/Walk-in Guest")));
    saveCustomerShot(*frame, QStringLiteral("crm_search_all"));

    // The current tab keeps the result; the other one starts empty.
    tapTab(widget->tabs(), 0);
    // A list that wrongly cleared itself would do so while events are handled. There is no
    // condition to wait for when nothing should happen, so the loop is run for a while before
    // looking.
    pumpEvents(10);
    EXPECT_FALSE(all->cards().isEmpty());
    tapTab(widget->tabs(), 1);
    EXPECT_EQ(widget->currentTab(), 1);
    mobile::crm_customer::Body *online = widget->body(1);
    // Before any search of its own, the second tab shows the not-found view, which proves that the
    // first tab's results were not carried over.
    ASSERT_TRUE(waitUntil([&] { return online->notFound() != nullptr; }));
    EXPECT_TRUE(online->cards().isEmpty());
    keyClicks(online->textField()->field(), QStringLiteral("a"));
    click(online->textField()->searchButton());
    ASSERT_TRUE(waitUntil([&] { return !online->cards().isEmpty(); }));
    // The same keyword that listed Mai Tanaka and the guest on the first tab now gives one card,
    // the customer whose login was set to today.
    ASSERT_EQ(online->cards().size(), 1);
    EXPECT_EQ(online->cards()[0]->nameText(), QStringLiteral("Hana Sato"));
    saveCustomerShot(*frame, QStringLiteral("crm_search_online"));

    // A card opens the profile without a link button.
    click(online->cards()[0]);
    auto *profile = waitForPage<CRMCustomerDetailScreen>();
    ASSERT_TRUE(profile);
    // The page is on screen before its data has arrived, and openProfile's wait is not used here,
    // so the card has to be awaited separately.
    ASSERT_TRUE(waitUntil([&] { return profile->body()->card() != nullptr; }));
    EXPECT_FALSE(profile->body()->linkButton());
    EXPECT_TRUE(server.requests().last("GET", "/pos/customer/UC-1005/detail/"));
    saveCustomerShot(*frame, QStringLiteral("crm_profile_from_search"));
}

TEST_F(HandheldCrm, TheHistoryTabsAskOnceEachKeepTheirListsAndAskAgainOnAPull)
{
    CRMCustomerDetailScreen *profile = openProfile(QStringLiteral("UC-1005"), std::nullopt, {});
    ASSERT_TRUE(profile && profile->body()->historyRow());
    // Clears the profile's own traffic so that the request counts below start at zero for the
    // history screen.
    server.requests().clear();
    click(profile->body()->historyRow());
    auto *screen = waitForPage<CRMCustomerHistoryScreen>();
    ASSERT_TRUE(screen);
    const char *points = "/pos/customer/UC-1005/point-history/";
    const char *payments = "/pos/customer/UC-1005/history/";
    mobile::PointHistoryTab *pointTab = screen->pointTab();
    ASSERT_TRUE(pointTab);
    ASSERT_TRUE(waitUntil([&] { return pointTab->items().size() == 3; }));
    EXPECT_EQ(server.requests().last("GET", points)->queryItem("brand_id"), kBrand);
    // Payments are not fetched until their tab is shown; opening the screen asks for points alone.
    EXPECT_EQ(count("GET", payments), 0u);

    struct Row
    {
        QString amount;
        QColor colour;
    };
    // One row for each form an amount can take here: a plus sign in the earning colour, a minus
    // sign in the spending colour, and no amount at all, which falls back to the default text
    // colour.
    const std::vector<Row> rows = {
        {QStringLiteral("+ 1,500"), HistoryCard::earningColor()},
        {QStringLiteral("- 1,500"), HistoryCard::spendingColor()},
        {QString(), NotoSansText::defaultColor()},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        auto *item = pointTab->items()[int(i)];
        EXPECT_EQ(item->amountText(), rows[i].amount);
        EXPECT_EQ(item->amountColor(), rows[i].colour);
        EXPECT_FALSE(item->timeText().isEmpty());
    }
    EXPECT_EQ(pointTab->items()[0]->timeText(), QStringLiteral("15/01/2026 12:40"));
    saveCustomerShot(*frame, QStringLiteral("crm_history_points"));

    // The payment tab asks when first shown; the point tab keeps its list meanwhile.
    click(screen->tabs(), screen->tabs()->tabRect(1).center());
    mobile::PaymentHistoryTab *paymentTab = screen->paymentTab();
    ASSERT_TRUE(paymentTab);
    // This customer has no payments yet, so an empty answer leads to the no-data page.
    ASSERT_TRUE(waitUntil([&] { return paymentTab->noData() != nullptr; }));
    EXPECT_EQ(count("GET", payments), 1u);
    saveCustomerShot(*frame, QStringLiteral("crm_history_payments_empty"));
    click(screen->tabs(), screen->tabs()->tabRect(0).center());
    click(screen->tabs(), screen->tabs()->tabRect(1).center());
    // Leaves time for a stray request after switching back and forth; both counts must still be 1
    // afterwards.
    pumpEvents(20);
    EXPECT_EQ(count("GET", points), 1u);
    EXPECT_EQ(count("GET", payments), 1u);
    EXPECT_EQ(pointTab->items().size(), 3);

    // A pull asks again: on the no-data page, and on the list.
    server.data().update("customers", [](Json &document) {
        document["payment_histories"]["C1005"] =
            Json::array({{{"id", 801},
                          {"invoice_number", "R-801"},
                          {"total", 125000.0},
                          {"created_at", "2026-01-15T13:00:00"},
                          {"store", {{"name", "Lakeside"}}}},
                         {{"id", 802},
                          {"invoice_number", "R-802"},
                          {"total", 5000.0},
                          {"created_at", "2026-01-15T14:00:00"}}});
    });
    // Calls the refresh directly instead of dragging. The cast is unchecked and relies on the tab
    // using PullRefreshNoData for its empty page.
    static_cast<mobile::PullRefreshNoData *>(paymentTab->noData())->refresh();
    ASSERT_TRUE(waitUntil([&] { return paymentTab->items().size() == 2; }));
    EXPECT_EQ(count("GET", payments), 2u);
    EXPECT_EQ(paymentTab->items()[0]->titleText(),
              brevane::tr(QStringLiteral("paymentAtStore"), {QStringLiteral("Lakeside")}));
    // The second payment has no store, so the title is built with an empty name, and the space
    // this leaves at the end is expected to be trimmed.
    EXPECT_EQ(paymentTab->items()[1]->titleText(),
              brevane::tr(QStringLiteral("paymentAtStore"), {QString()}).trimmed());
    EXPECT_EQ(paymentTab->items()[0]->amountText(), QStringLiteral("125,000"));
    saveCustomerShot(*frame, QStringLiteral("crm_history_payments"));
    // The list is pulled from its top.
    QWidget *viewport = paymentTab->list()->viewport();
    // Drags 100 pixels downwards, from y 20 to y 120. The events go to the viewport because that
    // is the widget of a scroll area that receives the mouse. The release passes no button, since
    // none is held any more at that point.
    sendMouse(viewport, QEvent::MouseButtonPress, QPoint(100, 20), Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseMove, QPoint(100, 120), Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseButtonRelease, QPoint(100, 120), Qt::NoButton);
    // The third payment request: the first came from showing the tab, the second from the no-data
    // page's refresh, this one from the drag.
    EXPECT_TRUE(waitUntil([&] { return count("GET", payments) == 3u; }));
    EXPECT_TRUE(waitUntil([&] { return paymentTab->items().size() == 2; }));
}

// Two kinds of failure, one for each tab: payments answer with status 500, while points answer 200
// with an object where a list is expected. The faults are set before the screen is pushed because
// the point tab asks as soon as it opens.
TEST_F(HandheldCrm, AFailedHistoryShowsTheNoDataPage)
{
    server.setFault("GET", "/pos/customer/{key}/history/", RouteFault::reply(500));
    // A point history that is no list cannot be read.
    server.setFault("GET", "/pos/customer/{key}/point-history/",
                    RouteFault::reply(200, Json{{"rows", 3}}));
    navigator().push(new CRMCustomerHistoryScreen(QStringLiteral("UC-1001")));
    auto *screen = waitForPage<CRMCustomerHistoryScreen>();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(waitUntil([&] { return screen->pointTab()->noData() != nullptr; }));
    // An empty history shows a no-data page too, so the page alone does not prove a failure; the
    // holder's state tells the two apart.
    EXPECT_TRUE(
        holds_alternative<CustomerPointListFetchFailed>(screen->pointTab()->holder().state()));
    // The payment tab has to be shown first, because until then it sends no request that could
    // fail.
    screen->showTab(1);
    EXPECT_TRUE(waitUntil([&] { return screen->paymentTab()->noData() != nullptr; }));
    EXPECT_TRUE(holds_alternative<SPaymentHistoryError>(screen->paymentTab()->holder().state()));
    // Dismisses whatever dialogs are open at this point, so the picture shows the page itself;
    // with none open the loop does nothing.
    for (QDialog *dialog : openDialogs())
        dialog->reject();
    saveCustomerShot(*frame, QStringLiteral("crm_history_failed"));
}

} // namespace
} // namespace brevane::test
