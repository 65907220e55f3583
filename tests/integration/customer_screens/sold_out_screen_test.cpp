/*
 * Exercises the sold-out screen from the catalog tap to the list the server stores. A tapped
 * product becomes the entry being edited, the keypad and the two check buttons change it, apply
 * turns it into a row, and set posts the rows followed by the deletions. The fixture opens the
 * screen over the floor and waits for the list; its helpers act through the same widgets a user
 * taps and look rows up by menu code. Tests check both what the screen shows and the bodies the
 * server received.
 */
#include "app/core/common_color.h"
#include "app/ui_kit/text_element.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/screens/order/catalog/categories_group_widget.h"
#include "app/view_desktop/screens/order/catalog/product_cell.h"
#include "app/view_desktop/screens/order/catalog/products_group_widget.h"
#include "app/view_desktop/screens/order/catalog/sub_category_widget.h"
#include "app/view_desktop/screens/sold_out/sold_out_action_group.h"
#include "app/view_desktop/screens/sold_out/sold_out_header.h"
#include "app/view_desktop/screens/sold_out/sold_out_input_group.h"
#include "app/view_desktop/screens/sold_out/sold_out_keyboard_group.h"
#include "app/view_desktop/screens/sold_out/sold_out_list_widget.h"
#include "app/view_desktop/screens/sold_out/sold_out_screen.h"
#include "app/view_desktop/shell/route_generator.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/navigation/navigator.h"
#include "tests/integration/customer_screens/customer_screens_support.h"
#include "tests/support/huge_name.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScrollBar>

using namespace brevane;
using namespace brevane::test;

namespace {

// "/sold-out" pushed over another page, with the demo store's three restock entries (F104 and
// F103 today, D103 every day).
class SoldOutScreenTest : public CustomerScreensTest
{
protected:
    SoldOutScreenTest()
    {
        navigator = new Navigator(RouteGenerator::table());
        place(navigator, 1);
        navigator->pushNamed(Routes::table);
        screen = qobject_cast<SoldOutScreen *>(navigator->pushNamed(Routes::soldOut));
        EXPECT_NE(screen, nullptr);
        // The rows can be in place while a handler still runs, so both are awaited; a test that
        // started earlier could have its edits mixed with the end of loading.
        EXPECT_TRUE(waitUntil([&] {
            return screen && screen->list()->rows().size() == 3 &&
                   screen->soldOutBloc()->runningHandlers() == 0;
        }));
        pumpEvents(20);
    }
    ~SoldOutScreenTest() override { DialogService::closeLatestDialog(); }

    // The assertion leaves only this helper when the product has no cell; the test itself goes on,
    // so the code is printed to tell which pick failed.
    void pick(const char *code)
    {
        QWidget *cell = productTap(code);
        ASSERT_NE(cell, nullptr) << code;
        click(cell);
        pumpEvents(10);
    }
    // Finds the part of a cell that takes the tap, which has a name of its own beside the cell's.
    // It is null while the product is not among the cells shown, so tests that change category or
    // sub-category wait on it first.
    QWidget *productTap(const char *code)
    {
        return screen->products()->findChild<QWidget *>(QStringLiteral("product_tap_") +
                                                        QString::fromLatin1(code));
    }
    ProductCell *cell(const char *code)
    {
        return screen->products()->findChild<ProductCell *>(QStringLiteral("product_") +
                                                            QString::fromLatin1(code));
    }
    // Clicks one key per character, so "1234" is four taps. The erasing key has a name longer than
    // one character and is clicked directly by the tests.
    void press(const QString &keys)
    {
        for (const QChar k : keys)
            click(screen->keyboardGroup()->key(QString(k)));
    }
    void action(const char *name)
    {
        click(screen->actionGroup()->findChild<QAbstractButton *>(QString::fromLatin1(name)));
    }
    void apply() { click(screen->actionGroup()->applyButton()); }
    // Searches the current rows afresh on each call and gives null when the code is not listed.
    // Tests rely on the null to show that a row is gone, so check it before using the result.
    SoldOutRow *row(const char *code)
    {
        for (SoldOutRow *r : screen->list()->rows()) {
            if (r->entry().menuCode == QLatin1String(code))
                return r;
        }
        return nullptr;
    }
    void tapRow(const char *code)
    {
        ASSERT_NE(row(code), nullptr) << code;
        click(row(code));
    }
    // The value as a whole number; with nothing typed the tests expect 0.
    qint64 keypad() { return keyboardWholeNumber(screen->keyboardBloc()->value()); }
    // Sets the list and waits for the answer; the body sent.
    Json set()
    {
        // The count is taken before the tap, so the wait ends on this request and not on one sent
        // earlier in the same test.
        const size_t before = count("POST", "/api/pos/inventories/");
        click(screen->keyboardGroup()->setButton());
        // Waiting for the handler as well as the request means the answer has been dealt with,
        // even a refusal, before the body is handed back.
        EXPECT_TRUE(waitUntil([&] {
            return count("POST", "/api/pos/inventories/") == before + 1 &&
                   screen->soldOutBloc()->runningHandlers() == 0;
        }));
        pumpEvents(10);
        return terminal.server.requests().last("POST", "/api/pos/inventories/")->json();
    }
    // Shortens a body to strings such as "F103:insert", in the order sent, so one comparison
    // checks the rows, what is done with them and their order.
    static std::vector<std::string> actions(const Json &body)
    {
        std::vector<std::string> out;
        for (const Json &r : body)
            out.push_back(r["menu_code"].get<std::string>() + ":" +
                          r["insert_or_delete"].get<std::string>());
        return out;
    }

    Navigator *navigator = nullptr;
    // Becomes null when the navigator destroys the screen, which is how tests see that it was
    // left. A raw pointer would dangle there.
    QPointer<SoldOutScreen> screen;
};

// A name of millions of characters from the server (a damaged or forged record) shows as any
// other: its row lays out only what its two lines show, ending in an ellipsis; picked, the entry
// shows it the same way.
TEST_F(SoldOutScreenTest, AHugeNameIsCutToWhatItsRowShows)
{
    // The code is copied out of the document because the huge name goes to whichever entry stands
    // first in the store; the row is then found by that code.
    std::string code;
    terminal.server.data().updateAll([&](Json &documents) {
        Json &first = documents["inventories"][0];
        first["menu_name"] = hugeName();
        code = first["menu_code"].get<std::string>();
        return 0;
    });
    // Left and opened again, the list is read afresh.
    click(screen->header()->findChild<QAbstractButton *>(QStringLiteral("soldOutBack")));
    // The old screen must be gone before the new one is pushed, or the wait below could be met by
    // the rows read before the name was changed.
    ASSERT_TRUE(waitUntil([&] { return screen.isNull(); }));
    screen = qobject_cast<SoldOutScreen *>(navigator->pushNamed(Routes::soldOut));
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitUntil(
        [&] {
            return screen && screen->list()->rows().size() == 3 &&
                   screen->soldOutBloc()->runningHandlers() == 0;
        },
        kHugeNameWaitMs));
    ASSERT_NE(row(code.c_str()), nullptr);
    ASSERT_TRUE(waitUntil([&] { return row(code.c_str())->isVisible(); }, kHugeNameWaitMs));
    paintedPicture(window, QStringLiteral("sold-out-list"));
    // Only the drawing is cut: the entry still holds the name at its full length.
    EXPECT_EQ(row(code.c_str())->entry().menuName.size(), kHugeNameLength);

    tapRow(code.c_str());
    ASSERT_TRUE(waitUntil([&] { return screen->inputGroup()->menuNameText().size() > 0; },
                          kHugeNameWaitMs));
    paintedPicture(window, QStringLiteral("sold-out-picked"));
}

TEST_F(SoldOutScreenTest, LoadsTheListAfterTheCatalogAndAppliesAnUntouchedPickAsSoldOutToday)
{
    // The fixture has already done the loading, so the requests are read back from the server's
    // record. Other paths are left out, and the comparison demands one request for each of the
    // two, categories first.
    const auto all = terminal.server.requests().all();
    std::vector<std::string> order;
    for (const auto &r : all) {
        if (r.path == "/api/pos/categories/" || r.path == "/api/pos/inventories/")
            order.push_back(r.path);
    }
    ASSERT_EQ(order, (std::vector<std::string>{"/api/pos/categories/", "/api/pos/inventories/"}));
    EXPECT_EQ(screen->header()->countText(), "Dishes: 3");

    // No entry to edit: keys do nothing.
    press("5");
    // The keypad stays at 0 after the 5 is tapped, and the apply image remains unchecked because
    // nothing is picked.
    EXPECT_EQ(keypad(), 0);
    EXPECT_EQ(screen->actionGroup()->applyImage(), "uncheck.png");

    pick("F101");
    EXPECT_EQ(screen->inputGroup()->menuNameText(), "Beef pho");
    // An untouched pick shows a quantity of 1, yet applying it gives a row with quantity 0, that
    // is, sold out. The shown 1 is not taken for a typed value.
    EXPECT_EQ(screen->inputGroup()->quantityText(), "1");
    EXPECT_EQ(screen->inputGroup()->today()->icon(), "orange-check.png");
    EXPECT_EQ(screen->inputGroup()->everyday()->icon(), "blue-uncheck.png");
    EXPECT_EQ(screen->actionGroup()->applyImage(), "check.png");
    shot("sold_out", "picked");
    apply();
    pumpEvents(10);
    ASSERT_NE(row("F101"), nullptr);
    EXPECT_EQ(row("F101")->entry().quantity, 0);
    EXPECT_EQ(row("F101")->entry().displayCheckType(), "Today");
    EXPECT_EQ(row("F101")->barColor(), QColor(CommonColor::yellowOrange));
    EXPECT_TRUE(row("F101")->entry().selected);
    EXPECT_EQ(screen->header()->countText(), "Dishes: 4");
    EXPECT_EQ(screen->list()->scrollAnimation()->duration(), 500);
    QScrollBar *bar = screen->list()->verticalScrollBar();
    // Four rows do not fit: the list ends scrolled to its end.
    EXPECT_TRUE(
        waitUntil([&] { return bar->maximum() > 0 && bar->value() == bar->maximum(); }, 3000));
    // Applying also resets the keypad, so digits typed for one entry do not run on into the next.
    EXPECT_EQ(keypad(), 0);
    shot("sold_out", "applied_today");
}

TEST_F(SoldOutScreenTest, TheCatalogSideIsTheOrderScreensPanelsWithNothingStruckThrough)
{
    // Food is expanded: its sub-categories stand in the side column.
    SubCategoryWidget *subs = screen->products()->subCategories();
    EXPECT_TRUE(subs->isVisible());
    EXPECT_EQ(subs->buttonCount(), 2);
    EXPECT_EQ(screen->categories()->cellCount(), 2);

    // Rice noodles is a 2 x 4 grid: crab noodle soup opens the second row, under beef pho.
    ASSERT_TRUE(waitUntil([&] { return cell("F104") && cell("F104")->height() > 0; }));
    EXPECT_EQ(screen->products()->cells().size(), 8);
    // The same x with a larger y puts F104 directly below F101, while the equal y of F103 puts it
    // in the first row.
    EXPECT_EQ(cell("F104")->x(), cell("F101")->x());
    EXPECT_GT(cell("F104")->y(), cell("F101")->y());
    EXPECT_EQ(cell("F103")->y(), cell("F101")->y());

    // Stock left and the tax label as on the order screen; the sold-out crab soup is not struck
    // through here and a tap picks it without the sold-out notice.
    EXPECT_EQ(ProductCell::secondLine(cell("F103")->product()), QStringLiteral("cha (x4)"));
    EXPECT_EQ(ProductCell::secondLine(cell("F104")->product()), QStringLiteral("noodles (x0)"));
    EXPECT_FALSE(cell("F104")->isStruckThrough());
    EXPECT_NE(screen->products()->findChild<QWidget *>(QStringLiteral("product_tax_F104")),
              nullptr);
    shot("sold_out", "catalog_panels");
    pick("F104");
    // An open notice would appear among the dialog contexts, so an empty list shows that the tap
    // on a product with no stock went straight through.
    EXPECT_TRUE(DialogService::contexts().isEmpty());
    EXPECT_EQ(screen->inputGroup()->menuNameText(), "Crab noodle soup");

    // An empty place of the grid takes no tap.
    click(screen->products()->findChild<QWidget *>(QStringLiteral("product_filler")));
    EXPECT_EQ(screen->inputGroup()->menuNameText(), "Crab noodle soup");

    // The second sub-category's products come from the side column.
    click(subs->findChild<QWidget *>(QStringLiteral("subCategory_1")));
    // The other sub-category's cells are made after the click, so the product is awaited before it
    // is picked.
    ASSERT_TRUE(waitUntil([&] { return productTap("F201"); }));
    pick("F201");
    EXPECT_NE(screen->inputGroup()->menuNameText(), "Crab noodle soup");
}

TEST_F(SoldOutScreenTest, TypedQuantityAndEverydayGoIntoANewRowAndAFourthDigitIsIgnored)
{
    pick("F102");
    press("1234");
    // Digits join from the left and stop at three: 1, 12, 123, and the 4 is dropped.
    EXPECT_EQ(keypad(), 123);
    EXPECT_EQ(screen->actionGroup()->valueText(), "123");
    click(screen->keyboardGroup()->key("blank"));
    click(screen->keyboardGroup()->key("blank"));
    // Each blank takes off the last digit, so 123 becomes 12 and then 1. The 2 typed next makes
    // 12, the quantity the applied row must have.
    EXPECT_EQ(keypad(), 1);
    press("2");
    click(screen->inputGroup()->everyday());
    EXPECT_EQ(screen->inputGroup()->everyday()->icon(), "blue-check.png");
    EXPECT_EQ(screen->inputGroup()->today()->icon(), "orange-uncheck.png");
    apply();
    pumpEvents(10);
    ASSERT_NE(row("F102"), nullptr);
    EXPECT_EQ(row("F102")->entry().quantity, 12);
    EXPECT_EQ(row("F102")->entry().displayCheckType(), "Everyday");
    EXPECT_EQ(row("F102")->barColor(), QColor(CommonColor::pictonBlue));
    EXPECT_EQ(screen->header()->countText(), "Dishes: 4");
    shot("sold_out", "applied_everyday");

    // The applied row stays selected: plus and minus act on it; unselecting clears the editor.
    action("plus_order_item_button");
    // The button changes the row at once, 12 to 13, without another apply.
    EXPECT_EQ(row("F102")->entry().quantity, 13);
    // A tap on the row that is already selected unselects it. The editor then goes back to empty
    // texts and two unchecked icons.
    tapRow("F102");
    EXPECT_EQ(screen->inputGroup()->menuNameText(), "");
    EXPECT_EQ(screen->inputGroup()->quantityText(), "");
    EXPECT_EQ(screen->inputGroup()->everyday()->icon(), "blue-uncheck.png");
    EXPECT_EQ(screen->inputGroup()->today()->icon(), "orange-uncheck.png");
}

TEST_F(SoldOutScreenTest, SetSendsTheRowsThenTheDeletionsAndNeverTheSameDeletionTwice)
{
    // Minus on a server row at 0 takes it off the list and deletes it on the server.
    tapRow("F104");
    // This entry is at quantity 0, so minus has nothing to subtract and removes the row, leaving
    // two of the three.
    action("minus_order_item_button");
    EXPECT_EQ(row("F104"), nullptr);
    EXPECT_EQ(screen->header()->countText(), "Dishes: 2");
    // Deleted, then picked and applied again: it stays.
    tapRow("D103");
    action("delete_order_item_button");
    EXPECT_EQ(row("D103"), nullptr);
    click(screen->categories()->findChild<QWidget *>(QStringLiteral("category_1"))); // Drinks
    ASSERT_TRUE(waitUntil([&] { return productTap("D103"); }));
    // Picking D103 again after deleting it makes a new row, and its pending deletion has to go.
    // Otherwise the set below would send both an insert and a delete for the same code.
    pick("D103");
    press("7");
    apply();
    pumpEvents(10);
    ASSERT_NE(row("D103"), nullptr);
    shot("sold_out", "before_set");

    const Json first = set();
    // F103 was never touched but is sent too: a set carries the whole list. D103 comes after it
    // because it was added again, and the one remaining deletion, F104, stands last.
    EXPECT_EQ(actions(first),
              (std::vector<std::string>{"F103:insert", "D103:insert", "F104:delete"}));
    const Json stored = terminal.server.data().get("inventories");
    EXPECT_EQ(stored.size(), 2u);
    // A second tap while the list is on its way sends nothing more.
    terminal.server.setFault("POST", "/pos/inventories/", RouteFault::delay(300));
    click(screen->keyboardGroup()->setButton());
    click(screen->keyboardGroup()->setButton());
    ASSERT_TRUE(waitUntil([&] { return screen->soldOutBloc()->runningHandlers() == 0; }));
    pumpEvents(50);
    // Two in all: the set before the fault and one for the double tap.
    EXPECT_EQ(count("POST", "/api/pos/inventories/"), 2u);
    terminal.server.clearFaults();
    // Set does not leave the screen; a set repeats no deletion already taken.
    EXPECT_FALSE(screen.isNull());
    // F104 was deleted by the first set, so only the two inserts are left to send.
    const Json second = set();
    EXPECT_EQ(actions(second), (std::vector<std::string>{"F103:insert", "D103:insert"}));
}

// The change is made before the refused set, so the test can tell rows that were kept from rows
// read again from the server, where F103 is still set for today.
TEST_F(SoldOutScreenTest, ARefusedSetSaysSoAndKeepsTheRows)
{
    tapRow("F103");
    action("toggle_order_item_button");
    terminal.server.setFault("POST", "/pos/inventories/", RouteFault::reply(500));
    set();
    ASSERT_TRUE(waitUntil([&] { return !DialogService::contexts().isEmpty(); }));
    EXPECT_NE(window.findChild<QWidget *>(), nullptr);
    bool alertShown = false;
    for (QDialog *dialog : DialogService::contexts()) {
        // The message may be drawn by either kind of text widget, so both are searched in each
        // open dialog.
        for (TextElement *text : dialog->findChildren<TextElement *>())
            alertShown = alertShown || text->text() == "Set sold out request failure";
        for (QLabel *text : dialog->findChildren<QLabel *>())
            alertShown = alertShown || text->text() == "Set sold out request failure";
    }
    EXPECT_TRUE(alertShown);
    shot("sold_out", "set_refused");
    EXPECT_EQ(screen->list()->rows().size(), 3);
    // The toggle from today to everyday outlives the refusal, and the user can press set again
    // without redoing it.
    EXPECT_EQ(row("F103")->entry().checkType, "everyday");
}

TEST_F(SoldOutScreenTest, BackAndSettingsLeaveTheScreen)
{
    for (const char *icon : {"soldOutBack", "soldOutSetting"}) {
        // The first pass uses the screen the fixture opened. Leaving it makes the pointer null, so
        // the second pass pushes a new one to try the other button.
        if (!screen) {
            screen = qobject_cast<SoldOutScreen *>(navigator->pushNamed(Routes::soldOut));
            pumpEvents(20);
        }
        click(screen->header()->findChild<QAbstractButton *>(QString::fromLatin1(icon)));
        EXPECT_TRUE(waitUntil([&] { return screen.isNull(); })) << icon;
    }
}

} // namespace
