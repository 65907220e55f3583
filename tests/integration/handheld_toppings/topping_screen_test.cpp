// The handheld's option pages over a basket line, driven by touch in the 390x844 window against
// the stand-in store server: choices, page turns, the buttons, confirming, the display options.

#include "app/view_mobile/common/gradient_button_mb.h"
#include "app/view_mobile/screens/topping/topping_screen.h"
#include "app/widgets/snack_bar.h"
#include "tests/integration/handheld_toppings/toppings_fixture.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace brevane::test {
namespace {

using mobile::OptionGroupPage;
using mobile::OptionTile;
using mobile::ToppingScreen;

// Groups of the demo set: 0 "Size" (one choice), 1 "Sides" (two; the soup is sold out),
// 2 "Extras" (any number).
class ToppingScreenTest : public HandheldToppings
{
protected:
    // Pushes the option pages for the basket's selected line, so a test must call addLine first.
    // It waits for exactly three pages, the demo's group count. That wait uses EXPECT because
    // gtest's ASSERT macros return without a value and do not compile in a function that returns a
    // pointer.
    ToppingScreen *openSet(const QString &name = QStringLiteral("Noodle set"))
    {
        screen = open(new ToppingScreen(QStringLiteral("ST01"),
                                        QString::fromLatin1(kHandheldToppingDemo), name, false, 0,
                                        0, *basket));
        EXPECT_TRUE(waitUntil([&] { return screen->pageView()->count() == 3; }));
        pumpEvents(10);
        return screen;
    }

    OptionGroupPage *page(int g) { return screen->groupPage(g); }
    OptionTile *tile(int g, int i)
    {
        // value() gives a null pointer for an index past the last tile, and so does the cast;
        // callers must stay within the page's items.
        return qobject_cast<OptionTile *>(page(g)->grid->tiles().value(i));
    }
    // Waits for both the page and the end of its turn. For a page that is already shown this can
    // hold at once, so it does not prove that no turn is about to start.
    bool settled(int g)
    {
        return waitUntil(
            [&] { return screen->pageView()->current() == g && !screen->pageView()->isTurning(); });
    }
    // Taps item `i` on page `g`, which must be the page shown.
    void tap(int g, int i)
    {
        // A failed ASSERT leaves only this helper; the test that called it goes on with its next
        // line.
        ASSERT_TRUE(settled(g));
        click(tile(g, i)->button());
        pumpEvents(5);
    }
    // A horizontal swipe over the page shown: to the next page (left) or back (right).
    void swipe(bool toNext)
    {
        ASSERT_TRUE(waitUntil([&] { return !screen->pageView()->isTurning(); }));
        // The swipe starts on the page's title rather than on a tile, so it cannot choose an
        // option by accident.
        QWidget *on = page(screen->pageView()->current())->title;
        const QPoint from = on->rect().center();
        // 150 pixels across against 4 down keeps the movement clearly horizontal: from (100, 10) a
        // swipe to the next page ends at (-50, 14).
        const QPoint to = from + QPoint(toNext ? -150 : 150, 4);
        sendMouse(on, QEvent::MouseButtonPress, from, Qt::LeftButton);
        sendMouse(on, QEvent::MouseMove, to, Qt::LeftButton);
        // No button is passed with the release, since Qt leaves the button just let go out of a
        // release event's held buttons.
        sendMouse(on, QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
    void goTo(int g)
    {
        // One swipe per page, with the current page read again after each. A swipe that does not
        // change the page is simply repeated.
        while (screen->pageView()->current() < g)
            swipe(true);
        while (screen->pageView()->current() > g)
            swipe(false);
        ASSERT_TRUE(settled(g));
    }
    QList<qint64> quantities(int g)
    {
        // Reads the basket's state rather than the widgets, so it works only while that state is
        // FetchToppingProduct, as it is with the option pages open. After a pop, use lines()
        // instead.
        const auto &shown = get<purchase_product::FetchToppingProduct>(basket->state());
        QList<qint64> result;
        for (const ProductOptionItem &item : shown.optionGroups[g].items)
            result << item.actualQuanlity;
        return result;
    }
    QStringList chosenNames(int g)
    {
        QStringList names;
        // One text per row in the order shown, quantity first, for example "3 Poached egg".
        for (mobile::ChosenRow *row : page(g)->chosenRows)
            names << row->quantity()->text() + QLatin1Char(' ') + row->name()->text();
        return names;
    }
    void back()
    {
        click(screen->backButton());
        // Waiting for the pop callback matters because open() clears popped for the next page; a
        // late callback would then count for the wrong one.
        ASSERT_TRUE(waitUntil([&] { return popped; }));
    }
    // Chooses a menu entry of the bar's display-option menu by its value.
    void chooseMenu(int entry)
    {
        // The entry is a position in the menu's action list, not a label: 1 is "3/2", 2
        // "above_short_name", 3 "short_name" and 4 "menu_name".
        click(screen->menuButton());
        QMenu *menu = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            // An open QMenu is a window of its own, so it is searched for among the top-level
            // widgets and not below the screen.
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *m = qobject_cast<QMenu *>(w); m && m->isVisible())
                    menu = m;
            }
            return menu != nullptr;
        }));
        menu->actions().at(entry)->trigger();
        // trigger() runs the action without closing the popup, which would otherwise stay open
        // over the page.
        menu->close();
        pumpEvents(10);
    }

    // The page opened last. After a pop it must not be used until another page has been opened.
    ToppingScreen *screen = nullptr;
};

TEST_F(ToppingScreenTest, EachKindOfGroupCountsAndTurnsThePageAsItsRuleSays)
{
    struct Case
    {
        const char *name;
        int page;
        std::vector<int> taps;
        QString count;
        QList<qint64> quantities;
        QStringList chosen;
        // Zero-based page shown after the last tap. A group that becomes full turns to the next
        // page; the open-ended last group stays where it is.
        int pageAfter;
    };
    // In the first row, item 0 fills the group and turns the page; back on page 0, item 1 replaces
    // it, giving {0, 1} and still "1/1". In the last row three taps on item 0 and one on item 2
    // add up to 4.
    const std::vector<Case> cases = {
        {"single choice keeps the last item", 0, {0, 1}, "1/1", {0, 1}, {"1 Large bowl"}, 1},
        {"count of two: one choice", 1, {0}, "1/2", {1, 0, 0}, {"1 Fried egg"}, 1},
        {"count of two: the same item twice fills it",
         1,
         {0, 0},
         "2/2",
         {2, 0, 0},
         {"2 Fried egg"},
         2},
        {"open-ended counts without limit",
         2,
         {0, 0, 0, 2},
         "(4/∞)",
         {3, 0, 1},
         {"3 Poached egg", "1 Extra herbs"},
         2},
    };
    // The expected rows hold full names such as "Large bowl", so the name mode is set before a
    // page opens.
    mobile::App::instance().mobileSettingBloc().add(
        EMobileSettingChange{Json{{"columnDisplayName", "menu_name"}}});
    // One line serves all cases: each leaves by the back button, which stores nothing, so the next
    // starts from zero.
    addLine(kHandheldToppingDemo);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        openSet();
        EXPECT_FALSE(screen->nextButton()->isEnabled());
        EXPECT_FALSE(screen->okButton()->isEnabled());
        goTo(c.page);
        for (std::size_t t = 0; t < c.taps.size(); ++t) {
            tap(c.page, c.taps[t]);
            // A page that turned by itself is brought back for the next tap.
            if (t + 1 < c.taps.size() && screen->pageView()->current() != c.page) {
                // The automatic turn has to finish before the swipe back. After the last tap
                // nothing is brought back, because pageAfter is what gets checked.
                ASSERT_TRUE(settled(c.page + 1));
                goTo(c.page);
            }
        }
        EXPECT_TRUE(settled(c.pageAfter));
        EXPECT_EQ(page(c.page)->count->text(), c.count);
        EXPECT_EQ(quantities(c.page), c.quantities);
        EXPECT_EQ(chosenNames(c.page), c.chosen);
        // The label on the group's own page follows the page now shown: after the turn from page 0
        // to page 1 it reads "2/3", not "1/3".
        EXPECT_EQ(page(c.page)->pageNumber->text(),
                  QString::number(c.pageAfter + 1) + QStringLiteral("/3"));
        saveToppingShot(*frame, QStringLiteral("kind_%1").arg(&c - cases.data()));
        back();
    }
}

TEST_F(ToppingScreenTest, AThirdChoiceInAFullGroupChangesNothingButTurnsAgain)
{
    addLine(kHandheldToppingDemo);
    openSet();
    goTo(1);
    tap(1, 0);
    tap(1, 0);
    ASSERT_TRUE(settled(2));
    goTo(1);
    // Unlike the single-choice group, a full group of two does not swap an item out: {2, 0, 0}
    // stays as it is, yet the page turns as if the group had just been filled.
    tap(1, 1);
    EXPECT_TRUE(settled(2));
    EXPECT_EQ(quantities(1), (QList<qint64>{2, 0, 0}));
    EXPECT_EQ(page(1)->count->text(), QStringLiteral("2/2"));
}

TEST_F(ToppingScreenTest, ASoldOutItemIsStruckThroughAndRefusedWithTheNotice)
{
    addLine(kHandheldToppingDemo);
    openSet();
    goTo(1);
    OptionTile *soup = tile(1, 2);
    EXPECT_TRUE(soup->label()->font().strikeOut());
    EXPECT_FALSE(tile(1, 0)->label()->font().strikeOut());
    tap(1, 2);
    EXPECT_EQ(quantities(1), (QList<qint64>{0, 0, 0}));
    SnackBar *notice = nullptr;
    EXPECT_TRUE(waitUntil([&] {
        // allWidgets() also finds a notice that is a child of another widget, which a search of
        // the top-level widgets would miss.
        for (QWidget *w : QApplication::allWidgets()) {
            if (auto *bar = qobject_cast<SnackBar *>(w); bar && bar->isVisible())
                notice = bar;
        }
        return notice != nullptr;
    }));
    // The EXPECT above does not stop the test, so a notice that never came must not be
    // dereferenced.
    if (notice) {
        EXPECT_EQ(notice->text(), QStringLiteral("This item is sold out."));
    }
    saveToppingShot(*frame, QStringLiteral("sold_out"));
}

TEST_F(ToppingScreenTest, NextFollowsTheChangedGroupAndOkEveryGroup)
{
    addLine(kHandheldToppingDemo);
    openSet();
    tap(0, 0);
    ASSERT_TRUE(settled(1));
    // "Size" is finished, which is enough for "Next"; "Sides" still stands at 0/2, which holds
    // "OK" back.
    EXPECT_TRUE(screen->nextButton()->isEnabled());
    EXPECT_FALSE(screen->okButton()->isEnabled());
    // Removing the only item of the finished group disables "Next" again.
    goTo(0);
    ASSERT_EQ(page(0)->chosenRows.size(), 1);
    click(page(0)->chosenRows[0]->removeButton());
    EXPECT_TRUE(waitUntil([&] { return !screen->nextButton()->isEnabled(); }));
    EXPECT_EQ(page(0)->count->text(), QStringLiteral("0/1"));
    EXPECT_TRUE(page(0)->chosenRows.isEmpty());
    // The tile's clear button takes one away too.
    tap(0, 1);
    ASSERT_TRUE(settled(1));
    tap(1, 0);
    tap(1, 1);
    ASSERT_TRUE(settled(2));
    // "Extras" has no choice at all here: a group with any number counts as finished at zero.
    EXPECT_TRUE(screen->okButton()->isEnabled());
    saveToppingShot(*frame, QStringLiteral("all_finished"));
    // The clear button of a chosen tile takes one away.
    EXPECT_EQ(tile(2, 0)->clearButton(), nullptr);
    goTo(1);
    // A tile has a clear button only while its item is chosen, hence the null pointer on the
    // untouched tile above.
    ASSERT_NE(tile(1, 0)->clearButton(), nullptr);
    // Takes {1, 1, 0} to {0, 1, 0}. The group falls to 1/2 and is unfinished again, which disables
    // "OK".
    click(tile(1, 0)->clearButton());
    EXPECT_TRUE(waitUntil([&] { return !screen->okButton()->isEnabled(); }));
    EXPECT_EQ(quantities(1), (QList<qint64>{0, 1, 0}));
    EXPECT_EQ(page(1)->count->text(), QStringLiteral("1/2"));
}

TEST_F(ToppingScreenTest, NextTurnsThePage)
{
    addLine(kHandheldToppingDemo);
    openSet();
    tap(0, 0);
    ASSERT_TRUE(settled(1));
    // The tap has already turned the page by itself, so the test returns to page 0 to see the
    // button do it.
    goTo(0);
    click(screen->nextButton());
    EXPECT_TRUE(settled(1));
}

TEST_F(ToppingScreenTest, ConfirmingStoresTheChoiceTimesTheLineQuantityAndReopeningDividesIt)
{
    addLine(kHandheldToppingDemo);
    basket->add(purchase_product::IncreaseQtyOrderItem{});
    // The quantity must be 2 before the pages open, as the stored amounts are multiplied by it.
    ASSERT_TRUE(waitUntil([&] { return lines().value(0).quantity == 2; }));
    openSet();
    // No swipes are needed: a filled group turns by itself, and tap() waits for its page to
    // settle.
    tap(0, 1);
    tap(1, 0);
    tap(1, 1);
    tap(2, 0);
    ASSERT_TRUE(screen->okButton()->isEnabled());
    click(screen->okButton());
    ASSERT_TRUE(waitUntil([&] { return popped; }));
    EXPECT_EQ(result.toString(), QStringLiteral("OK"));
    const OrderItem line = lines().value(0);
    QStringList stored;
    for (const ProductOption &group : line.toppings)
        for (const ProductOptionItem &item : group.items)
            stored << item.code + QLatin1Char('x') + QString::number(item.actualQuanlity);
    // Each single choice is stored as 1 x 2, in group order, and items that were not chosen are
    // left out.
    EXPECT_EQ(stored, (QStringList{"OP_SIZE_Lx2", "OP_EGG_FRIEDx2", "OP_PICKLESx2", "OP_EGGx2"}));

    openSet();
    EXPECT_EQ(page(0)->count->text(), QStringLiteral("1/1"));
    // Two items stored with 2 each make 4; divided by the line quantity of 2 they show as "2/2"
    // again.
    EXPECT_EQ(page(1)->count->text(), QStringLiteral("2/2"));
    EXPECT_EQ(page(2)->count->text(), QStringLiteral("(1/∞)"));
    // Loaded complete, the buttons still wait for a change.
    EXPECT_FALSE(screen->okButton()->isEnabled());
}

TEST_F(ToppingScreenTest, ConfirmingAnUnfinishedGroupShowsTheErrorAndKeepsTheGroups)
{
    addLine(kHandheldToppingDemo);
    openSet();
    tap(0, 0);
    ASSERT_TRUE(settled(1));
    // At 1/2 the "OK" button stays disabled, so the confirmation is sent to the basket directly.
    tap(1, 0);
    // The basket is asked to confirm while "Sides" still lacks a choice.
    basket->add(purchase_product::FinishAddToppingToPurchaseProductEvent{});
    ASSERT_TRUE(
        waitUntil([&] { return !openDialogs(QStringLiteral("toppingErrorDialog")).isEmpty(); }));
    QDialog *dialog = openDialogs(QStringLiteral("toppingErrorDialog")).first();
    EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("errorTitle"))->text(),
              QStringLiteral("Error"));
    EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("errorMessage"))->text(),
              QStringLiteral("Choose the required number of options in every group."));
    saveToppingShot(*frame, QStringLiteral("error_dialog"));
    EXPECT_FALSE(popped);
    EXPECT_EQ(quantities(1), (QList<qint64>{1, 0, 0}));
    EXPECT_EQ(screen->pageView()->count(), 3);
    click(buttonsOf(dialog).value(0));
    EXPECT_TRUE(
        waitUntil([&] { return openDialogs(QStringLiteral("toppingErrorDialog")).isEmpty(); }));
    // The pages are still open. Whenever the basket's state is not Loaded, lines() answers with
    // the selected line alone.
    EXPECT_TRUE(lines().value(0).toppings.isEmpty());
}

TEST_F(ToppingScreenTest, BackClosesWithoutAResultAndStoresNothing)
{
    addLine(kHandheldToppingDemo);
    openSet();
    tap(0, 0);
    back();
    // open() clears the result and the pop callback overwrites it, so an invalid value means the
    // back button passed none.
    EXPECT_FALSE(result.isValid());
    EXPECT_TRUE(lines().value(0).toppings.isEmpty());
}

TEST_F(ToppingScreenTest, TheTileShapeWidensEveryTileUntilReopenedAndTheNameModeIsKept)
{
    addLine(kHandheldToppingDemo);
    openSet();
    chooseMenu(1); // "3/2"
    for (int g = 0; g < 3; ++g) {
        EXPECT_DOUBLE_EQ(page(g)->grid->ratio(), 1.5);
        const QSize size = tile(g, 0)->size();
        // Tile sides are whole pixels, so the ratio is only near 1.5: 100 by 67 gives about 1.49.
        EXPECT_NEAR(double(size.width()) / size.height(), 1.5, 0.05);
    }
    chooseMenu(4); // "menu_name"
    EXPECT_EQ(tile(0, 0)->label()->text(), QStringLiteral("Small bowl"));
    EXPECT_EQ(tile(2, 1)->label()->text(), QStringLiteral("Extra beef"));
    saveToppingShot(*frame, QStringLiteral("wide_menu_name"));
    chooseMenu(2); // "above_short_name"
    // Copied now because this page is gone by the time the reopened one is compared with it.
    const QString above = tile(0, 0)->label()->text();
    EXPECT_EQ(above, QStringLiteral("Small"));
    saveToppingShot(*frame, QStringLiteral("wide_above_short_name"));
    back();
    openSet();
    EXPECT_DOUBLE_EQ(page(0)->grid->ratio(), 1.0);
    EXPECT_EQ(tile(0, 0)->label()->text(), above);
    chooseMenu(4);
    back();

    // The name mode survives a restart; the shape does not.
    basket.reset();
    // The basket is released before the restart, as TearDown releases it before resetting the App.
    // The steps below then repeat the end of SetUp, and the new basket needs its line again.
    restart();
    start();
    ASSERT_TRUE(waitForOnly<mobile::TopScreen>());
    basket = makeBloc<PurchaseProductBloc>(Pos::fromJson(server.data().get("pos")[0]));
    addLine(kHandheldToppingDemo);
    openSet();
    EXPECT_EQ(tile(0, 0)->label()->text(), QStringLiteral("Small bowl"));
    EXPECT_DOUBLE_EQ(page(0)->grid->ratio(), 1.0);
    chooseMenu(3); // "short_name"
    // The short name is shown as stored, with its trailing space, whereas "above_short_name" gave
    // "Small" without one.
    EXPECT_EQ(tile(0, 0)->label()->text(), QStringLiteral("Small "));
    saveToppingShot(*frame, QStringLiteral("square_short_name"));
}

TEST_F(ToppingScreenTest, MenuVariablesThatDoNotReadGiveAUsableGrid)
{
    struct Case
    {
        const char *columns;
        const char *textSize;
        int expectedColumns;
        int expectedSize;
    };
    // Text that is no number falls back to 4 columns and size 10. Columns of "0" and "-3" are
    // raised to 1, a size of "0" gives 10, and usable values are kept.
    const std::vector<Case> cases = {
        {"x", "big", 4, 10}, {"0", "0", 1, 10}, {"-3", "14", 1, 14}, {"3", "12", 3, 12}};
    addLine(kHandheldToppingDemo);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.columns);
        server.data().updateAll([&](Json &documents) {
            for (Json &variable : documents["store"]["system_variables"]) {
                if (variable["code"] == "COLUMN_MENU")
                    variable["value"] = c.columns;
                if (variable["code"] == "TEXT_SIZE_MENU")
                    variable["value"] = c.textSize;
            }
        });
        SystemVariableBloc &variables = mobile::App::instance().systemVariableBloc();
        variables.add(FetchSystemVariable{});
        // The fetch runs asynchronously. Every case has a different column value, so seeing it
        // arrive proves that this case's variables were loaded.
        ASSERT_TRUE(waitUntil([&] {
            const SystemVariable *v =
                SystemVariable::find(variables.variables(), QStringLiteral("COLUMN_MENU"));
            return v && v->value == QLatin1String(c.columns);
        }));
        openSet();
        OptionTile *first = tile(0, 0);
        EXPECT_EQ(page(0)->grid->columns(), c.expectedColumns);
        EXPECT_GT(first->width(), 10);
        EXPECT_GT(first->height(), 10);
        EXPECT_EQ(first->label()->font().pixelSize(), c.expectedSize);
        tap(0, 0);
        EXPECT_EQ(quantities(0).value(0), 1);
        saveToppingShot(*frame, QStringLiteral("columns_%1").arg(QLatin1String(c.columns)));
        back();
    }
}

TEST_F(ToppingScreenTest, ASecondLevelConfirmedWithNothingChosenKeepsTheLinesOwnGroups)
{
    addLine(kHandheldToppingDemo);
    openSet();
    tap(0, 0);
    tap(1, 0);
    tap(1, 1);
    tap(2, 2); // the herbs, which have a second level
    click(screen->okButton());
    ASSERT_TRUE(waitUntil([&] { return popped; }));
    // Only chosen items are stored, so the herbs, tile 2 on their page, become item 0 of stored
    // group 2. The second level is opened with those two indexes.
    const QList<ProductOption> before = lines().value(0).toppings;
    ASSERT_EQ(before.size(), 3);

    // The herbs are item 0 of stored group 2.
    screen = open(new ToppingScreen(QStringLiteral("ST01"), QStringLiteral("OP_HERBS"),
                                    QStringLiteral("Extra herbs"), true, 2, 0, *basket));
    ASSERT_TRUE(waitUntil([&] { return screen->pageView()->count() == 1; }));
    EXPECT_EQ(page(0)->title->text(), QStringLiteral("Herb choice"));
    tap(0, 0);
    ASSERT_EQ(page(0)->chosenRows.size(), 1);
    // "OK" waits for a change even though an open-ended group is finished at zero; choosing and
    // removing an item makes that change and leaves nothing chosen.
    click(page(0)->chosenRows[0]->removeButton());
    ASSERT_TRUE(waitUntil([&] { return screen->okButton()->isEnabled(); }));
    EXPECT_EQ(page(0)->count->text(), QStringLiteral("(0/∞)"));
    click(screen->okButton());
    ASSERT_TRUE(waitUntil([&] { return popped; }));
    EXPECT_EQ(result.toString(), QStringLiteral("OK"));
    const QList<ProductOption> after = lines().value(0).toppings;
    ASSERT_EQ(after.size(), 3);
    // The empty confirmation must neither replace nor empty the three groups the line already had.
    for (int g = 0; g < 3; ++g) {
        EXPECT_EQ(after[g].title, before[g].title);
        EXPECT_EQ(after[g].items.size(), before[g].items.size());
    }
}

} // namespace
} // namespace brevane::test
