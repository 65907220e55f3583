/*
 * Exercises the floating e-promotion menu of the check-bill and item-discount pages: its keyword,
 * scan and print entries, and the customer whose coupons the opened page lists. A customer comes
 * from the order, or is chosen on the page after a scan; the coupons found then depend on whether
 * the menu belongs to the whole bill or to a selected line. Tapping a coupon that fits applies it
 * to the shared order and returns to the page below. The menu is animated and searches go through
 * the store server, so each step waits for its result before the next tap.
 */
#include "tests/integration/handheld_settlement/settlement_fixture.h"

#include <QListWidget>
#include <QToolButton>

namespace brevane::test {
namespace {

using mobile::EPromotionButton;
using mobile::EPromotionScreen;

// The demo order with Mai Tanaka (0901234567) as its customer.
Json withCustomer(StoreServer &server, Json order)
{
    // The customer is written into the server's own documents, because the screen reads the order
    // from there and a change to the local copy alone would not reach it.
    server.data().updateAll([&](Json &documents) {
        for (Json &stored : documents["orders"]) {
            // Both the sequence and the opening date must match for an order to be changed; either
            // one differing skips it.
            if (stored.value("order_sequence", Json()) != order["order_sequence"] ||
                stored.value("open_date", Json()) != order["open_date"])
                continue;
            stored["customer"] = documents["customers"]["customers"].at(0);
            stored["customer"]["last_login_time"] = "2026-01-10 19:30:00";
            stored["customer"]["date_of_birth"] = "1990-03-14";
            stored["customer"]["level_name"] = "Gold";
            // The changed order is copied back so that the caller gets the same content as the
            // server now holds.
            order = stored;
        }
        return Json();
    });
    return order;
}

// Adds to the settlement fixture the way from the check-bill menu to the e-promotion page, and a
// count of the coupon searches sent to the server.
class EPromotions : public Settlement
{
protected:
    // Opens the keyword entry of the check-bill screen's floating menu.
    EPromotionScreen &openFromMenu(QAbstractButton *(EPromotionButton::*item)() const)
    {
        EPromotionButton *menu = checkBill->ePromotionButton();
        menu->open();
        // The entries are tapped once they are shown and have stopped moving, so the click lands
        // on an entry in its final place.
        EXPECT_TRUE(waitUntil([&] { return menu->showsItems() && !menu->animating(); }, 5000));
        // The entry is passed as a pointer to a member function, so the caller picks which one of
        // the menu is tapped.
        click((menu->*item)());
        EXPECT_TRUE(waitUntil([&] { return !menu->opened(); }));
        auto *screen = pageAs<EPromotionScreen>();
        // GoogleTest's ASSERT macros return void and cannot be used in a function that returns a
        // reference, so a missing page is reported by throwing, which fails the test.
        if (!screen)
            throw std::runtime_error("no e-promotion screen");
        return *screen;
    }
    size_t searches() { return count("POST", "/pos/master-data/EPromotions/"); }
};

TEST_F(EPromotions, TheFloatingMenuShowsOnlyWithItsFeature)
{
    openCheckBill(addHandheldDetailOrder(server));
    EXPECT_TRUE(checkBill->ePromotionButton()->isVisible());
    EXPECT_EQ(checkBill->ePromotionButton()->type(), "Discount");
    EXPECT_TRUE(checkBill->ePromotionButton()->menuCode().isEmpty());
    navigator().pop();
    navigator().pop();
    setFeatures(headerFeatures());
    mobile::App::instance().appFeatureBloc().add(FetchAppFeature{});
    // The success state may still be that of an earlier fetch, so the wait also asks for the
    // feature to be inactive, which shows that the new set has arrived.
    ASSERT_TRUE(waitUntil([&] {
        return holds_alternative<AppFeatureFetchSuccess>(
                   mobile::App::instance().appFeatureBloc().state()) &&
               !mobile::App::instance().appFeatureBloc().isActive(
                   QStringLiteral("E_PROMOTION_BUTTON"));
    }));
    openCheckBill(addHandheldDetailOrder(server));
    EXPECT_FALSE(checkBill->ePromotionButton()->isVisible());
}

TEST_F(EPromotions, WithoutACustomerTheKeywordEntryShowsNothingAndAsksNothing)
{
    openCheckBill(addHandheldDetailOrder(server));
    server.requests().clear();
    EPromotionScreen &screen = openFromMenu(&EPromotionButton::keywordItem);
    ASSERT_TRUE(waitUntil([&] { return !screen.emptyText().isEmpty(); }));
    EXPECT_EQ(screen.emptyText(), "No promotion available");
    EXPECT_EQ(screen.searchField(), nullptr);
    EXPECT_EQ(screen.customerInfo(), nullptr);
    // Events run a little longer before the count, so that a search sent late would still be seen.
    pumpEvents(50);
    EXPECT_EQ(searches(), 0u);
}

TEST_F(EPromotions, TheOrdersCustomerFindsBillPromotionsOfThePagesTypeOnly)
{
    openCheckBill(withCustomer(server, addHandheldDetailOrder(server)));
    server.requests().clear();
    EPromotionScreen &screen = openFromMenu(&EPromotionButton::keywordItem);
    ASSERT_TRUE(waitUntil([&] { return !screen.items().isEmpty(); }));
    const auto sent = server.requests().last("POST", "/pos/master-data/EPromotions/");
    ASSERT_TRUE(sent);
    // The search text is the phone number of the order's customer, sent without anyone typing it.
    EXPECT_EQ(sent->json().value("search_text", ""), "0901234567");
    ASSERT_NE(screen.customerInfo(), nullptr);
    EXPECT_EQ(screen.customerInfo()->nameText(), "Mai Tanaka");
    // The stored 2026-01-10 19:30:00 is shown day first and without seconds. Comparing the end of
    // the text leaves room for a label in front.
    EXPECT_TRUE(screen.customerInfo()->lastVisitText().endsWith("10/01/2026 19:30"))
        << screen.customerInfo()->lastVisitText().toStdString();
    EXPECT_TRUE(screen.customerInfo()->membershipText().endsWith("Gold"));
    // The customer holds birthday item coupons too; the bill-level page lists discounts only.
    ASSERT_EQ(screen.items().size(), 1);
    EXPECT_EQ(screen.items().first()->promotion().code, "EP-BDAY-BILL");
    saveSettlementShot(*frame, QStringLiteral("08_e_promotion_customer"));
    click(screen.items().first());
    // Applying a coupon closes the e-promotion page by itself, so the test waits for the
    // check-bill page without popping.
    ASSERT_TRUE(waitUntil([&] { return page() == checkBill && idle() && loaded(); }));
    ASSERT_EQ(bloc().order().promotions.size(), 1);
    EXPECT_EQ(bloc().order().promotions.first()->code, "EP-BDAY-BILL");
}

TEST_F(EPromotions, AScannedCodeOffersTheCustomerSearchAndLineUseNeedsTheLinesMenu)
{
    openCheckBill(addHandheldDetailOrder(server));
    // The scanner closes with the text it read.
    QString scanned = QStringLiteral("CRM-0901234567");
    // The text is captured by reference, so assigning to it later changes what the next scan
    // returns without setting the opener again.
    mobile::setQrCodeScannerOpener(
        [&scanned](Navigator &navigator, Navigator::ResultCallback onClosed) {
            auto *page = new QWidget;
            page->setObjectName(QStringLiteral("ScannerDouble"));
            QWidget *pushed = navigator.push(page, {}, std::move(onClosed));
            // The pop waits for the next turn of the event loop, because the opener must first
            // return the page it pushed. With the page as context, the timer is dropped if the
            // page is gone by then.
            QTimer::singleShot(0, page, [&navigator, &scanned] { navigator.pop(scanned); });
            return pushed;
        });
    struct Reset
    {
        // The opener holds a reference to a local variable, so it must be removed however the test
        // ends, including an early return from an ASSERT. This object is declared after the text
        // and is therefore destroyed before it.
        ~Reset() { mobile::setQrCodeScannerOpener({}); }
    } reset;

    // An empty read opens nothing.
    scanned.clear();
    click(checkBill->categoryGrid()->findChild<QPushButton *>(
        QStringLiteral("category_ItemDiscount")));
    auto *items = pageAs<mobile::DiscountItemScreen>();
    ASSERT_NE(items, nullptr);
    ASSERT_TRUE(waitUntil(
        [&] { return holds_alternative<GetPromotionMbState>(items->promotionBloc().state()); }));
    // The drink line: the birthday main-course coupon does not list it.
    qsizetype drink = -1;
    qsizetype pho = -1;
    for (qsizetype i = 0; i < bloc().order().items.size(); ++i) {
        if (bloc().order().items[i].menuCode == "D101")
            drink = i;
        if (bloc().order().items[i].menuCode == "F101")
            pho = i;
    }
    ASSERT_GE(drink, 0);
    ASSERT_GE(pho, 0);
    // A line is selected first, as the item page has no floating menu without one.
    click(items->menuList()->rows()[drink]);
    ASSERT_TRUE(settled());
    ASSERT_NE(items->ePromotionButton(), nullptr);
    EPromotionButton *menu = items->ePromotionButton();
    menu->open();
    ASSERT_TRUE(waitUntil([&] { return menu->showsItems() && !menu->animating(); }));
    click(menu->scanItem());
    // The scanner page opens and closes itself within these events, so the check below sees the
    // page that remains.
    pumpEvents(50);
    EXPECT_EQ(page(), items) << "an empty read opens nothing";

    scanned = QStringLiteral("CRM-0901234567");
    menu->open();
    ASSERT_TRUE(waitUntil([&] { return menu->showsItems() && !menu->animating(); }));
    click(menu->scanItem());
    ASSERT_TRUE(waitUntil([&] { return pageAs<EPromotionScreen>() != nullptr; }));
    EPromotionScreen *screen = pageAs<EPromotionScreen>();
    // A scanned code brings up the search field, which the keyword entry for an order without a
    // customer does not.
    ASSERT_NE(screen->searchField(), nullptr);
    EXPECT_EQ(screen->customerInfo(), nullptr) << "no customer selected for a scanned code";
    ASSERT_TRUE(waitUntil([&] { return !screen->emptyText().isEmpty(); }));
    keyClicks(screen->searchField(), QStringLiteral("0901"));
    ASSERT_TRUE(waitUntil([&] { return screen->suggestions()->count() > 0; }));
    // One search per keystroke; the one of the whole text is among them.
    bool searchedAll = false;
    for (const RecordedRequest &search : server.requests().matching("GET", "/pos/customer/search/"))
        searchedAll = searchedAll || search.queryItem("q") == std::optional<std::string>("0901");
    EXPECT_TRUE(searchedAll);
    QListWidgetItem *first = screen->suggestions()->item(0);
    // The suggestions are list items and not widgets of their own, so the click goes to the list's
    // viewport at the centre of the item's rectangle.
    click(screen->suggestions()->viewport(), screen->suggestions()->visualItemRect(first).center());
    ASSERT_TRUE(waitUntil([&] { return !screen->items().isEmpty(); }));
    ASSERT_NE(screen->customerInfo(), nullptr);
    QStringList codes;
    for (mobile::EPromotionItem *item : screen->items())
        codes << item->promotion().code;
    // The order matters below, where index 0 is taken as the drink coupon and index 1 as the
    // main-course coupon.
    EXPECT_EQ(codes, (QStringList{"EP-BDAY-DRINK", "EP-BDAY-MAIN"}));
    saveSettlementShot(*frame, QStringLiteral("09_e_promotion_search"));

    // The main-course coupon does not list the drink: nothing happens, the page stays.
    click(screen->items()[1]);
    pumpEvents(30);
    EXPECT_EQ(page(), screen);
    EXPECT_TRUE(bloc().order().items[drink].promotions.isEmpty());
    navigator().pop();
    ASSERT_TRUE(waitUntil([&] { return page() == items; }));

    // On the pho it applies; then it shows struck through and is refused.
    click(items->menuList()->rows()[pho]);
    ASSERT_TRUE(settled());
    // The menu is asked for again after the line changes, and the null check covers a page that
    // shows none for the new line.
    menu = items->ePromotionButton();
    ASSERT_NE(menu, nullptr);
    menu->open();
    ASSERT_TRUE(waitUntil([&] { return menu->showsItems() && !menu->animating(); }));
    click(menu->scanItem());
    ASSERT_TRUE(waitUntil([&] { return pageAs<EPromotionScreen>() != nullptr; }));
    screen = pageAs<EPromotionScreen>();
    // The customer is handed to the page directly, since typing and picking a suggestion were
    // covered above.
    screen->chooseCustomer(Customer::fromJson(server.data().get("customers")["customers"].at(0)));
    ASSERT_TRUE(waitUntil([&] { return screen->items().size() == 2; }));
    click(screen->items()[1]);
    ASSERT_TRUE(waitUntil([&] { return page() == items && idle() && loaded(); }));
    ASSERT_EQ(bloc().order().items[pho].promotions.size(), 1);
    EXPECT_EQ(bloc().order().items[pho].promotions.first()->code, "EP-BDAY-MAIN");

    menu = items->ePromotionButton();
    menu->open();
    ASSERT_TRUE(waitUntil([&] { return menu->showsItems() && !menu->animating(); }));
    click(menu->scanItem());
    ASSERT_TRUE(waitUntil([&] { return pageAs<EPromotionScreen>() != nullptr; }));
    screen = pageAs<EPromotionScreen>();
    // The page was opened anew, so the customer has to be chosen again before it lists any
    // coupons.
    screen->chooseCustomer(Customer::fromJson(server.data().get("customers")["customers"].at(0)));
    ASSERT_TRUE(waitUntil([&] { return screen->items().size() == 2; }));
    // Applied is judged per coupon: the drink coupon stays unmarked although the same customer
    // holds both.
    EXPECT_FALSE(screen->items()[0]->isApplied());
    EXPECT_TRUE(screen->items()[1]->isApplied());
    saveSettlementShot(*frame, QStringLiteral("10_e_promotion_applied"));
    // The second tap on the applied coupon opens a dialog and leaves the page in place. The
    // quantity checked at the end is still 1, so the refused tap added nothing.
    click(screen->items()[1]);
    ASSERT_TRUE(
        waitUntil([&] { return !openDialogs(QStringLiteral("mobileConfirmDialog")).isEmpty(); }));
    EXPECT_EQ(page(), screen);
    closeDialogs();
    EXPECT_EQ(bloc().order().items[pho].promotions.first()->quantity, 1);
}

TEST_F(EPromotions, ThePrintEntryClosesTheMenuAndPrintsTheCheck)
{
    PrinterSimulator printer;
    printer.start();
    AppData::instance().printerType = QStringLiteral("0");
    AppData::instance().printerInformation = printer.address();
    openCheckBill(addHandheldDetailOrder(server));
    EPromotionButton *menu = checkBill->ePromotionButton();
    menu->open();
    ASSERT_TRUE(waitUntil([&] { return menu->showsItems() && !menu->animating(); }));
    saveSettlementShot(*frame, QStringLiteral("12_floating_menu"));
    click(menu->printItem());
    EXPECT_TRUE(waitUntil([&] { return !menu->opened(); }));
    // Printing runs on after the menu has closed, so the first job is given up to 15 seconds to
    // arrive.
    ASSERT_TRUE(waitUntil([&] { return !printer.jobs().isEmpty(); }, 15000));
    ASSERT_TRUE(settled());
    // Printing from the menu leaves the check-bill page open, unlike the bill-check button, which
    // unwinds to the floor.
    EXPECT_EQ(page(), checkBill);
}

// Needs no fixture: the texts come from static functions, and the current day is passed in, so the
// result does not hang on a clock.
TEST(EPromotionCustomerInfoText, BirthdayAndLastVisitRows)
{
    Customer c;
    c.dateOfBirth = QStringLiteral("1990-03-14");
    // Day and month decide, not the year: 14 March 1990 is a birthday on 14 March 2026, while one
    // day later the text shows the birth date with its year.
    EXPECT_EQ(mobile::EPromotionCustomerInfo::birthOf(c, QDate(2026, 3, 14)), "Birthday today!");
    EXPECT_TRUE(mobile::EPromotionCustomerInfo::birthOf(c, QDate(2026, 3, 15)).contains("1990"));
    // This customer has no last visit set, and the result is an empty text.
    EXPECT_EQ(mobile::EPromotionCustomerInfo::lastVisitOf(c), QString());
}

} // namespace
} // namespace brevane::test
