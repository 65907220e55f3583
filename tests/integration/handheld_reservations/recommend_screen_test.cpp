// The handheld recommendation screen against the stand-in store server: one tab or two, the
// categories chosen by themselves, the category pictures, picks and the lines handed over.
#include "app/application/recommend/recommend_category_icon.h"
#include "app/view_mobile/common/gradient_button_mb.h"
#include "app/view_mobile/common/option_page_view.h"
#include "app/view_mobile/routes/customer_openers.h"
#include "app/view_mobile/screens/recommend/recommend_screen.h"
#include "app/view_mobile/screens/topping/topping_screen.h"
#include "tests/integration/handheld_reservations/reservations_fixture.h"
#include "tests/support/store_server/demo_day.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

using namespace brevane;
using namespace brevane::test;

namespace {

// Signs in, opens the recommendation screen on the fixture's navigator and works it with clicks
// and keys, while the store server records the requests. The callbacks given to `openScreen` write
// to `handed`, `closed` and `result`, which is how the tests see what left the screen. The helpers
// read a section by its selected category and its row names, and are templates so that they serve
// the general and the customer section alike. Answers arrive later than the clicks that cause
// them, so a test waits for a state before it acts on it. One plain test covers the picture
// address without a screen.
class RecommendScreenTest : public HandheldReservations
{
protected:
    // Opens the screen the way an order header does, with `customer` (or none).
    mobile::RecommendScreen *openScreen(const std::optional<Customer> &customer)
    {
        // Handing over and closing are reported apart: `onAdd` appends one list per handover,
        // while the last callback runs on closing. A test can therefore tell a close without lines
        // from a close after adding.
        mobile::openRecommendScreen(
            navigator(),
            {.customer = customer,
             .onAdd = [this](const QList<OrderItem> &lines) { handed.push_back(lines); }},
            [this](const QVariant &value) {
                closed = true;
                result = value;
            });
        return pageAs<mobile::RecommendScreen>();
    }

    // The tests count on this first customer being Mai Tanaka with the number 0901234567: the
    // second tab's title and the request path are checked against them.
    Customer mai() { return Customer::fromJson(server.data().get("customers")["customers"][0]); }

    // The products the section shows, by name.
    template <class Section> static QStringList shownNames(Section *section)
    {
        QStringList names;
        for (auto *row : section->rows())
            names << row->product().menunm;
        return names;
    }
    // Finds the first row with this name, or null when the section does not show it. Callers look
    // the row up again at each step instead of keeping the pointer, so a list rebuilt after a
    // click does no harm.
    template <class Section> static auto *rowOf(Section *section, const QString &name)
    {
        for (auto *row : section->rows())
            if (row->product().menunm == name)
                return row;
        // Both returns must deduce the same pointer type, so the null is cast to the type of a
        // row. `decltype` does not evaluate its operand, so nothing is read from the list here.
        return decltype(section->rows().value(0))(nullptr);
    }
    template <class Section>
    static bool shows(Section *section, const QString &code, const QStringList &names)
    {
        // Both parts must hold, and the names in their shown order. A wait on this does not end
        // while the new category is selected but the rows are still those of the previous one.
        return section->categories()->selectedCode() == code && shownNames(section) == names;
    }
    static QStringList iconCodes(mobile::CustomerProfileCategory *column)
    {
        QStringList codes;
        for (auto *icon : column->icons())
            codes << icon->code();
        return codes;
    }
    std::vector<RecordedRequest> iconRequests()
    {
        std::vector<RecordedRequest> found;
        // `rfind` with position 0 can only match at the start, so this is a prefix test. The
        // requests are copied in the order of the server's list, repeats included.
        for (const RecordedRequest &request : server.requests().all())
            if (request.path.rfind("/files/categorys/", 0) == 0)
                found.push_back(request);
        return found;
    }
    // On the option page that opens, the first item of each group that must be chosen, then OK.
    bool chooseRequiredOptions()
    {
        // Each wait that runs out returns false, so the caller's ASSERT stops the test instead of
        // letting it go on with a page that never came.
        if (!waitUntil([&] { return pageAs<mobile::ToppingScreen>() != nullptr; }))
            return false;
        auto *options = pageAs<mobile::ToppingScreen>();
        // Without this wait a page whose groups are not there yet would skip the loop below and go
        // straight to OK.
        if (!waitUntil([&] { return options->pageView()->count() > 0; }))
            return false;
        for (int g = 0; g < options->pageView()->count(); ++g) {
            // A click during the page turn could land on the wrong group, so group `g` must be
            // current and at rest first.
            if (!waitUntil([&] {
                    return options->pageView()->current() == g && !options->pageView()->isTurning();
                }))
                return false;
            // The last group is left through OK, the earlier ones through Next. With two groups,
            // `g` = 0 waits on Next and `g` = 1 on OK.
            const bool last = g + 1 == options->pageView()->count();
            QPushButton *forward = last ? options->okButton() : options->nextButton();
            // A forward button that is already enabled means the group needs no choice, so
            // optional groups are left as they are.
            if (!forward->isEnabled())
                click(qobject_cast<mobile::OptionTile *>(options->groupPage(g)->grid->tiles()[0])
                          ->button());
            if (!waitUntil([&] { return forward->isEnabled(); }))
                return false;
            // A finished group may turn the page by itself.
            if (!last && options->pageView()->current() == g)
                click(forward);
        }
        // The last round of the loop has already waited for OK to be enabled, so this click is
        // accepted.
        click(options->okButton());
        return true;
    }
    // A line's chosen option items, by code.
    static QStringList chosenOptions(const OrderItem &line)
    {
        QStringList codes;
        for (const ProductOption &group : line.toppings) {
            for (const ProductOptionItem &item : group.items) {
                // An item counts as chosen from a quantity of 1 up, and its code is listed once
                // whatever the quantity.
                if (item.actualQuanlity > 0)
                    codes << item.code;
            }
        }
        return codes;
    }

    // One entry per handover, so its size tells how often lines were handed over and each entry
    // holds the lines of one order.
    std::vector<QList<OrderItem>> handed;
    bool closed = false;
    QVariant result;
};

TEST(RecommendIcon, TheCategoryCodeIsEscapedInTheIconAddress)
{
    struct Case
    {
        const char *host;
        const char *code;
        const char *url;
    };
    // The second host ends in a slash, which must not be doubled in the address. An unescaped `#`
    // would start a fragment and a `?` a query, cutting the file name short, and a `/` would add a
    // path level; hence `%23`, `%3F` and `%2F`.
    const Case cases[] = {
        {"http://shop:8000", "CAT_FOOD",
         "http://shop:8000/files/categorys/icon_CAT_FOOD_thumbnail.png"},
        {"http://shop:8000/", "CAT#SWEET",
         "http://shop:8000/files/categorys/icon_CAT%23SWEET_thumbnail.png"},
        {"http://shop", "a/b c?d", "http://shop/files/categorys/icon_a%2Fb%20c%3Fd_thumbnail.png"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(
            recommendCategoryIconUrl(QString::fromLatin1(c.host), QString::fromLatin1(c.code)),
            QString::fromLatin1(c.url));
}

TEST_F(RecommendScreenTest, WithoutACustomerOneTabPicksAreCountedAndHandedOverWithTheirQuantities)
{
    signIn();
    mobile::RecommendScreen *screen = openScreen(std::nullopt);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->tabs()->numberOfTabs(), 1);
    EXPECT_EQ(screen->tabs()->tabBar()->count(), 1);
    EXPECT_EQ(screen->tabs()->tabBar()->tabText(0), brevane::tr(QStringLiteral("recommendations")));
    EXPECT_FALSE(screen->tabs()->customerSection());
    auto *section = screen->tabs()->generalSection();
    // The first category in the holder's order is chosen by itself.
    ASSERT_TRUE(waitUntil([&] { return shows(section, "CAT_DRINK", {"Egg coffee"}); }));
    EXPECT_EQ(iconCodes(section->categories()),
              (QStringList{"CAT_DRINK", "CAT_FOOD", "CAT#SWEET"}));
    // One request brings the general recommendations, with `_` in the place where a customer's
    // number stands in the test with a customer.
    EXPECT_EQ(count("POST", "/pos/customer/_/recommend/"), 1u);
    for (const RecordedRequest &request : server.requests().all()) {
        if (request.path.find("/recommend/") != std::string::npos) {
            EXPECT_EQ(request.path, "/api/pos/customer/_/recommend/") << "no customer request";
        }
    }

    // The pictures come without the token; a code is escaped; a missing one shows the
    // placeholder.
    ASSERT_TRUE(waitUntil([&] {
        // An icon is settled once its picture has loaded or is known to be missing. Waiting for
        // pictures alone would never end, because CAT_DRINK has none.
        int settled = 0;
        for (auto *icon : section->categories()->icons())
            settled += (!icon->picture().isNull() || icon->isPictureMissing()) ? 1 : 0;
        return settled == 3;
    }));
    // A set, so a picture asked for twice does not matter: the check is on which addresses were
    // asked for, not how often.
    std::set<std::string> asked;
    for (const RecordedRequest &request : iconRequests()) {
        asked.insert(request.path);
        EXPECT_FALSE(request.header("Authorization")) << request.path;
    }
    EXPECT_EQ(asked, (std::set<std::string>{"/files/categorys/icon_CAT_DRINK_thumbnail.png",
                                            "/files/categorys/icon_CAT_FOOD_thumbnail.png",
                                            "/files/categorys/icon_CAT#SWEET_thumbnail.png"}));
    for (const RecordedRequest &request : iconRequests()) {
        // `path` holds the decoded address and `target` the address as sent, so the `#` is looked
        // for in one and its escape `%23` in the other.
        if (request.path.find("CAT#SWEET") != std::string::npos) {
            EXPECT_NE(request.target.find("CAT%23SWEET"), std::string::npos) << request.target;
        }
    }
    for (auto *icon : section->categories()->icons())
        EXPECT_EQ(icon->isPictureMissing(), icon->code() == QStringLiteral("CAT_DRINK"))
            << icon->code().toStdString();

    QPushButton *add = screen->buttons()->addToOrderButton();
    // With nothing picked the button is off and its text carries no count; minus is off too, as
    // the quantity cannot go below zero.
    EXPECT_FALSE(add->isEnabled());
    EXPECT_EQ(add->text(), brevane::tr(QStringLiteral("action.addToOrder")));
    EXPECT_FALSE(rowOf(section, QStringLiteral("Egg coffee"))->minusButton()->isEnabled());

    // Plus twice on one product, once on another of the next category.
    click(rowOf(section, QStringLiteral("Egg coffee"))->plusButton());
    // The second plus waits until the first one shows, so the two clicks are checked as 1 and then
    // 2.
    ASSERT_TRUE(waitUntil([&] {
        return rowOf(section, QStringLiteral("Egg coffee")) &&
               rowOf(section, QStringLiteral("Egg coffee"))->quantity()->text() == "1";
    }));
    click(rowOf(section, QStringLiteral("Egg coffee"))->plusButton());
    ASSERT_TRUE(waitUntil([&] {
        return rowOf(section, QStringLiteral("Egg coffee")) &&
               rowOf(section, QStringLiteral("Egg coffee"))->quantity()->text() == "2";
    }));
    EXPECT_TRUE(rowOf(section, QStringLiteral("Egg coffee"))->minusButton()->isEnabled());
    // Index 1 is CAT_FOOD by the icon order checked above.
    click(section->categories()->icons()[1]);
    ASSERT_TRUE(waitUntil([&] { return shows(section, "CAT_FOOD", {"Beef pho", "Bun cha"}); }));
    click(rowOf(section, QStringLiteral("Beef pho"))->plusButton());
    // The total counts pieces over all categories: 2 egg coffees, no longer on show, and 1 pho
    // make 3.
    ASSERT_TRUE(waitUntil([&] { return screen->buttons()->total() == 3; }));
    EXPECT_TRUE(add->isEnabled());
    EXPECT_EQ(add->text(),
              brevane::tr(QStringLiteral("action.addToOrder")) + QStringLiteral("(3)"));
    saveReservationShot(*frame, QStringLiteral("recommend_general"));

    // The egg coffee is sold out: refused as the catalog refuses it, and nothing is handed over.
    click(add);
    const QString soldOut = QStringLiteral("Egg coffee: ") +
                            brevane::tr(QStringLiteral("clientNotification.itemSoldOut"));
    // The refusal names the pick and stays until it is closed.
    QDialog *refusal = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QDialog *dialog :
             frame->findChildren<QDialog *>(QStringLiteral("mobileAlertDialog"))) {
            const auto *text = dialog->findChild<QLabel *>(QStringLiteral("recommendSoldOut"));
            if (dialog->isVisible() && text && text->text() == soldOut)
                refusal = dialog;
        }
        return refusal != nullptr;
    }));
    // The button coming back on marks the end of the refused attempt; only then does an empty
    // `handed` prove anything.
    ASSERT_TRUE(waitUntil([&] { return add->isEnabled(); }));
    EXPECT_TRUE(handed.empty());
    EXPECT_FALSE(closed);
    EXPECT_EQ(page(), screen);
    saveReservationShot(*frame, QStringLiteral("recommend_sold_out"));
    // `QPointer` turns null if closing deletes the dialog, so the wait below accepts a deleted
    // dialog as well as a hidden one.
    QPointer<QDialog> shown(refusal);
    EXPECT_TRUE(shown->isVisible());
    click(shown->findChild<QPushButton *>(QStringLiteral("action.close")));
    ASSERT_TRUE(waitUntil([&] { return !shown || !shown->isVisible(); }));

    // Back on sale: the pho's required size is chosen on its option page before its line is made.
    putDemoEggCoffeeBackOnSale(server);
    click(add);
    ASSERT_TRUE(chooseRequiredOptions());
    ASSERT_TRUE(waitUntil([&] { return closed; }));
    // Both picks arrive in one handover, not one per product.
    ASSERT_EQ(handed.size(), 1u);
    ASSERT_EQ(handed[0].size(), 2);
    // Each line is the catalog's product: its tax, not the recommendation's.
    const OrderItem &coffee = handed[0][0];
    EXPECT_EQ(coffee.menuCode, QStringLiteral("D103"));
    EXPECT_EQ(coffee.quantity, 2);
    EXPECT_EQ(coffee.taxType, QStringLiteral("price_before_tax"));
    EXPECT_EQ(coffee.taxCode, QStringLiteral("08"));
    EXPECT_EQ(coffee.taxValue, 8);
    EXPECT_TRUE(coffee.isNew);
    const OrderItem &pho = handed[0][1];
    EXPECT_EQ(pho.menuCode, QStringLiteral("F101"));
    EXPECT_EQ(pho.quantity, 1);
    EXPECT_EQ(pho.taxCode, QStringLiteral("10"));
    EXPECT_EQ(pho.taxValue, 10);
    EXPECT_EQ(chosenOptions(pho), QStringList{QStringLiteral("OP_SIZE_S")});
    // Depth 1 means that the option page and the recommendation screen have both left the
    // navigator.
    EXPECT_EQ(navigator().depth(), 1);
}

TEST_F(RecommendScreenTest, WithACustomerTwoTabsChooseTheirOwnCategoryAndHandOverGeneralPicksFirst)
{
    signIn();
    mobile::RecommendScreen *screen = openScreen(mai());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->tabs()->numberOfTabs(), 2);
    EXPECT_EQ(screen->tabs()->tabBar()->tabText(1),
              brevane::tr(QStringLiteral("recommendationsWithCustomer")) +
                  QStringLiteral("Mai Tanaka"));
    auto *general = screen->tabs()->generalSection();
    auto *forCustomer = screen->tabs()->customerSection();
    ASSERT_TRUE(forCustomer);
    ASSERT_TRUE(waitUntil([&] { return shows(general, "CAT_DRINK", {"Egg coffee"}); }));
    // The customer's products fill only the drink and food categories: those come first.
    ASSERT_TRUE(waitUntil([&] { return shows(forCustomer, "CAT_DRINK", {"Iced milk coffee"}); }));
    // The customer's tab has its own request, with the customer's number in the path.
    EXPECT_EQ(count("POST", "/pos/customer/0901234567/recommend/"), 1u);

    click(rowOf(general, QStringLiteral("Egg coffee"))->plusButton());
    ASSERT_TRUE(waitUntil([&] { return screen->buttons()->total() == 1; }));
    // The customer's rows can be clicked only once their tab is in front. The tab's rectangle is
    // in the tab bar's coordinates, so the click goes to the bar.
    click(screen->tabs()->tabBar(), screen->tabs()->tabBar()->tabRect(1).center());
    click(rowOf(forCustomer, QStringLiteral("Iced milk coffee"))->plusButton());
    // The total spans both tabs: 1 general pick and 1 for the customer.
    ASSERT_TRUE(waitUntil([&] { return screen->buttons()->total() == 2; }));
    // A minus on a pick of 1 takes it out; plus again puts it back.
    click(rowOf(forCustomer, QStringLiteral("Iced milk coffee"))->minusButton());
    ASSERT_TRUE(waitUntil([&] { return screen->buttons()->total() == 1; }));
    click(rowOf(forCustomer, QStringLiteral("Iced milk coffee"))->plusButton());
    ASSERT_TRUE(waitUntil([&] { return screen->buttons()->total() == 2; }));
    saveReservationShot(*frame, QStringLiteral("recommend_customer"));

    // This has to come before the add click, or the sold-out egg coffee would be refused as in the
    // test above.
    putDemoEggCoffeeBackOnSale(server);
    click(screen->buttons()->addToOrderButton());
    ASSERT_TRUE(chooseRequiredOptions()) << "the milk coffee's options";
    ASSERT_TRUE(waitUntil([&] { return closed; }));
    ASSERT_EQ(handed.size(), 1u);
    ASSERT_EQ(handed[0].size(), 2);
    EXPECT_EQ(handed[0][0].menuCode, QStringLiteral("D103"));
    EXPECT_EQ(handed[0][1].menuCode, QStringLiteral("D101"));
    EXPECT_EQ(chosenOptions(handed[0][1]).size(), 2) << "one item of each required group";
}

TEST_F(RecommendScreenTest, NoRecommendAndBackCloseWithoutHandingAnythingOver)
{
    signIn();
    struct Case
    {
        const char *name;
        bool byBack;
        QVariant result;
    };
    // The button closes with the value "OK", while going back gives an empty `QVariant`, so the
    // opener can tell the two apart.
    const Case cases[] = {
        {"no recommendation", false, QVariant(QStringLiteral("OK"))},
        {"back", true, QVariant()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one fixture object. Left true from the first case, `closed` would end
        // the second case's wait before its screen had closed.
        closed = false;
        mobile::RecommendScreen *screen = openScreen(mai());
        ASSERT_TRUE(screen);
        auto *section = screen->tabs()->generalSection();
        ASSERT_TRUE(waitUntil([&] { return shows(section, "CAT_DRINK", {"Egg coffee"}); }));
        // A pick is made first so that the empty `handed` below shows picks being dropped, not
        // merely that there were none.
        click(rowOf(section, QStringLiteral("Egg coffee"))->plusButton());
        ASSERT_TRUE(waitUntil([&] { return screen->buttons()->total() == 1; }));
        if (c.byBack)
            keyClick(page(), Qt::Key_Escape);
        else
            click(screen->buttons()->noRecommendButton());
        ASSERT_TRUE(waitUntil([&] { return closed; }));
        EXPECT_EQ(result, c.result);
        EXPECT_TRUE(handed.empty());
        EXPECT_EQ(navigator().depth(), 1);
    }
}

} // namespace
