/*
 * Drives the option wizard of the order screen end to end: the test rewrites a product's option
 * groups as JSON, lets the store server answer with them, and then presses the real buttons of the
 * dialog. The path runs from a fetch event on the catalog, through its success state, to
 * openDialogSelectTopping, which gets the catalog, the table order and the sold-out mode by
 * reference. The wizard therefore has to be gone before those holders are. Results are read back
 * from cells, chips, recorded notices, holder states and the server's request log.
 */
#include "app/core/translator.h"
#include "app/ui_kit/text_element.h"
#include "app/view_desktop/screens/order/topping/select_topping_dialog.h"
#include "app/view_desktop/screens/order/topping/topping_selected_widget.h"
#include "app/view_desktop/screens/order/topping/topping_widget.h"
#include "app/widgets/buttons/gradient_button.h"
#include "app/widgets/keypad/key_button.h"
#include "tests/integration/order_header/order_page_fixture.h"

#include <QLabel>
#include <QPushButton>

#include <functional>

namespace brevane::test {
namespace {

class OptionWizardTest : public OrderPageTest
{
protected:
    // The sold-out setting is in place before the catalog is built and fetches. Waiting for the
    // first ProductFetchSuccess here matters because productOf reads the loaded categories
    // directly.
    OptionWizardTest()
    {
        settings.config(
            [&](FileReader::Settings &s) { s.checkTypeSoldOut = QStringLiteral("today"); });
        catalog = makeBloc<CatalogBloc>();
        catalog->add(FetchingAllCategoriesRequested{});
        EXPECT_TRUE(
            waitUntil([&] { return holds_alternative<ProductFetchSuccess>(catalog->state()); }));
    }
    ~OptionWizardTest() override
    {
        // This destructor runs before that of the base class, which resets the catalog and the
        // other holders. Rejecting the wizard and pumping events here lets it close while the
        // objects it was given still exist. The pointer is null when a test has already closed the
        // wizard.
        if (wizard)
            wizard->reject();
        pumpEvents(20);
    }

    // The demo product's option groups as the server keeps them.
    Json groupsOf(const char *code)
    {
        Json found;
        // Depth-first walk over the whole catalog tree, so the nesting of categories does not
        // matter. An object without a menu_code yields a null value, which never equals the code.
        // The walk does not stop at a match; with several matches the last one visited is kept.
        std::function<void(const Json &)> walk = [&](const Json &j) {
            if (j.is_object()) {
                if (j.value("menu_code", Json()) == code && j.contains("toppings"))
                    found = j["toppings"];
                for (const auto &[key, value] : j.items())
                    walk(value);
            } else if (j.is_array()) {
                for (const Json &value : j)
                    walk(value);
            }
        };
        walk(terminal.server.data().get("catalog"));
        // Without a match `found` is still null and not an array, so an unknown code is reported
        // here by name.
        EXPECT_TRUE(found.is_array()) << code;
        return found;
    }
    // Returns the first product with the code, copied out of the catalog. An unknown code records
    // a failure and gives a default product, since a value has to be returned.
    Product productOf(const char *code)
    {
        for (const Category &category : catalog->categories())
            for (const SubCategory &sub : category.subCategories)
                for (const Product &product : sub.products)
                    if (product.code == QLatin1String(code))
                        return product;
        ADD_FAILURE() << "no product " << code;
        return {};
    }
    // Opens the wizard of `code`, whose option groups the server answers with `groups`.
    void openWizard(const char *code, const Json &groups)
    {
        // The prepared answer has to be in place before the event is added, because the event is
        // what sends the request. The route is given here without the /api prefix that the request
        // log shows.
        terminal.server.setFault("POST", "/pos/categories/",
                                 RouteFault::reply(200, groups).times(1));
        // Counted before the event is added, so that the wait below can tell this request from
        // earlier ones: with 2 already logged it needs at least 3.
        const size_t asked = terminal.server.requests().count("POST", "/api/pos/categories/");
        catalog->add(
            FetchToppingRequested{productOf(code), nullptr, QStringLiteral("20260115"), {}});
        // The same product may be open from before: the new answer must have arrived.
        ASSERT_TRUE(waitUntil([&] {
            return terminal.server.requests().count("POST", "/api/pos/categories/") > asked &&
                   catalog->runningHandlers() == 0 && catalog->product() &&
                   catalog->product()->code == QLatin1String(code) &&
                   holds_alternative<ProductFetchSuccess>(catalog->state());
        }));
        // Opened only once the catalog has settled on the product, since the wizard is handed the
        // catalog itself and not the groups.
        wizard = openDialogSelectTopping(navigator, *catalog, *tableOrder, *actions, notify);
        pumpEvents(30);
    }
    // Coffee with three groups: sugar (one), ice (one), sides (two).
    void openThreeGroups()
    {
        // The third group is borrowed from another product. Its index, and that of each of its
        // items, becomes 2, its zero-based place after the coffee's own groups 0 and 1, so that
        // group and items agree on the page they belong to.
        Json groups = groupsOf("D101");
        Json sides = groupsOf("F201")[0];
        sides["index"] = 2;
        for (Json &item : sides["items"])
            item["index"] = 2;
        groups.push_back(sides);
        openWizard("D101", groups);
    }
    // Finds a cell by item code, whichever page is showing; tests also use it for pages the wizard
    // has left or not yet reached.
    ToppingWidget *cell(int page, const char *code)
    {
        for (ToppingWidget *c : wizard->cells(page))
            if (c->item().code == QLatin1String(code))
                return c;
        ADD_FAILURE() << "no cell " << code;
        return nullptr;
    }
    void turnTo(int page)
    {
        // Both conditions are waited for, so that the next click does not land in the middle of a
        // page turn.
        EXPECT_TRUE(
            waitUntil([&] { return wizard->currentPage() == page && !wizard->isTurningPage(); }));
        pumpEvents(10);
    }
    QStringList chipTexts() const
    {
        QStringList texts;
        for (ToppingSelectedWidget *chip : wizard->chips())
            texts << chip->text();
        return texts;
    }
    void shootWizard(const QString &name) { shoot(QStringLiteral("wizard_") + name); }

    // A QPointer turns null when the dialog is deleted, which is how the tests see that OK or
    // Cancel really closed the wizard.
    QPointer<SelectToppingDialog> wizard;
    QStringList notices;
    // Collects the messages instead of showing them, so a test can check both their text and that
    // none came.
    NotifySoldOutItem notify = [this](QWidget *, const QString &message) { notices << message; };
};

TEST_F(OptionWizardTest, PagesStepOnAndBackAndOnlyTheInnerPagesHaveBothButtons)
{
    openThreeGroups();
    ASSERT_EQ(wizard->pageCount(), 3);
    EXPECT_EQ(wizard->currentPage(), 0);
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        // For three pages this expects only Next on page 0, both buttons on page 1 and only Back
        // on page 2. Object names count from one, so page 0 holds gridview_topping_1.
        EXPECT_EQ(wizard->backButton(page) != nullptr, page > 0);
        EXPECT_EQ(wizard->nextButton(page) != nullptr, page < 2);
        ASSERT_NE(wizard->grid(page), nullptr);
        EXPECT_EQ(wizard->grid(page)->objectName(),
                  QStringLiteral("gridview_topping_%1").arg(page + 1));
    }
    EXPECT_EQ(wizard->nextButton(0)->text(), "Next");
    shootWizard(QStringLiteral("first_page"));

    wizard->nextButton(0)->click();
    turnTo(1);
    shootWizard(QStringLiteral("middle_page"));
    wizard->nextButton(1)->click();
    turnTo(2);
    shootWizard(QStringLiteral("last_page"));
    wizard->backButton(2)->click();
    turnTo(1);
}

// The wizard is a share of the window it opens in, not of the screen: in a window of a chosen
// size on a larger screen its OK and Cancel stay within reach.
TEST_F(OptionWizardTest, TheWizardFitsAWindowSmallerThanTheScreen)
{
    const QSize screen = window.screen()->size();
    window.resize(window.width(), screen.height() * 3 / 4);
    pumpEvents(10);
    // Makes sure the resize took effect; with a window as tall as the screen the test could not
    // tell a share of one from a share of the other.
    ASSERT_LT(window.height(), screen.height());
    openWizard("D201", groupsOf("D201"));
    // A fatal assertion inside openWizard leaves only that helper, not the test, so the pointer is
    // checked again before use.
    ASSERT_NE(wizard, nullptr);
    // The buttons belong to a dialog with its own coordinates, so window and buttons are both
    // turned into global rectangles before they are compared.
    const QRect inside(window.mapToGlobal(QPoint(0, 0)), window.size());
    for (QPushButton *button : {wizard->okButton(), wizard->cancelButton()}) {
        ASSERT_NE(button, nullptr);
        const QRect at(button->mapToGlobal(QPoint(0, 0)), button->size());
        EXPECT_TRUE(inside.contains(at))
            << button->objectName().toStdString() << " lies at " << at.y() << ".." << at.bottom()
            << ", the window " << inside.y() << ".." << inside.bottom();
    }
}

TEST_F(OptionWizardTest, AOneGroupProductHasNeitherBackNorNext)
{
    // D201 has a single option group, so its only page is first and last at once.
    openWizard("D201", groupsOf("D201"));
    ASSERT_EQ(wizard->pageCount(), 1);
    EXPECT_EQ(wizard->backButton(0), nullptr);
    EXPECT_EQ(wizard->nextButton(0), nullptr);
}

TEST_F(OptionWizardTest, ChoosingCompletesAGroupTurnsToTheNextAndOkAddsTheProduct)
{
    openThreeGroups();
    click(cell(0, "OP_SUGAR_LESS")->button());
    // The sugar group is complete: the wizard turns to the first group still lacking items.
    turnTo(1);
    EXPECT_EQ(chipTexts(), QStringList{"x1 Less"});
    EXPECT_TRUE(cell(0, "OP_SUGAR_LESS")->hasSelectedLook());
    EXPECT_FALSE(cell(0, "OP_SUGAR_MORE")->hasSelectedLook());

    // OK with the sides still short: the alert names the group, the wizard stays.
    wizard->okButton()->click();
    pumpEvents(20);
    QDialog *alert = topDialog();
    ASSERT_NE(alert, nullptr);
    // The alert must lie above the wizard: topDialog gives the last open dialog, which would be
    // the wizard itself if no alert had come up.
    ASSERT_NE(alert, wizard.data());
    // Ice and sides both lack items at this point; the message is expected to name Ice, the
    // earlier of the two.
    const QString expected =
        brevane::tr(QStringLiteral("clientError.toppingRequestFailed"), {QStringLiteral("Ice")});
    bool shown = false;
    for (QLabel *label : alert->findChildren<QLabel *>())
        shown = shown || label->text() == expected;
    EXPECT_TRUE(shown) << expected.toStdString();
    shootWizard(QStringLiteral("incomplete_alert"));
    alert->findChild<QPushButton *>(QStringLiteral("closeButton"))->click();
    pumpEvents(20);
    // Closing the alert must not take the wizard with it; the choices made so far are still needed
    // below.
    ASSERT_TRUE(wizard);

    click(cell(1, "OP_ICE_NO")->button());
    turnTo(2);
    click(cell(2, "OP_SOUP")->button());
    click(cell(2, "OP_PICKLES")->button());
    // One sugar, one ice and two sides make four chips.
    EXPECT_EQ(chipTexts().size(), 4);
    bool applied = false;
    // The success state may be replaced before the test looks again, so it is noted as it passes
    // and kept with the `or`.
    QObject::connect(catalog.get(), &BlocBase::stateChanged, catalog.get(), [&] {
        applied =
            applied || holds_alternative<ApplyToppingToProductRequestedSuccess>(catalog->state());
    });
    wizard->okButton()->click();
    ASSERT_TRUE(waitUntil([&] { return wizard.isNull(); }));
    EXPECT_TRUE(applied);
}

TEST_F(OptionWizardTest, RemovingAChipTakesTheItemBack)
{
    openThreeGroups();
    click(cell(0, "OP_SUGAR_NORMAL")->button());
    turnTo(1);
    // One chip stands for the sugar just chosen. Taking it away must also clear the look of its
    // cell on page 0, although page 1 is showing.
    ASSERT_EQ(wizard->chips().size(), 1);
    EXPECT_FALSE(wizard->chips()[0]->hasSecondLine());
    wizard->chips()[0]->removeButton()->click();
    pumpEvents(20);
    EXPECT_TRUE(wizard->chips().isEmpty());
    EXPECT_FALSE(cell(0, "OP_SUGAR_NORMAL")->hasSelectedLook());
    // The holder names the removed item's group: the wizard turns back to it.
    turnTo(0);
}

TEST_F(OptionWizardTest, SoldOutItemsAndAlwaysIncludedGroups)
{
    Json groups = groupsOf("F202");
    // The spice comes with the dish; shrimp is sold out; sausage's second name is only blanks.
    groups[0]["topping_type"] = "showAndChoose";
    // The first group is cut down to its first item, and both the group and that item are marked
    // showAndChoose.
    groups[0]["items"] = Json::array({groups[0]["items"][0]});
    groups[0]["items"][0]["topping_type"] = "showAndChoose";
    groups[1]["items"][0]["remaining_quantity"] = 0;
    groups[1]["items"][1]["below_short_name"] = "   ";
    openWizard("F202", groups);
    ASSERT_EQ(wizard->pageCount(), 2);

    // An always-included group shows chosen and takes no tap, not even in sold-out mode.
    ToppingWidget *mild = cell(0, "OP_SPICE_MILD");
    EXPECT_TRUE(mild->hasSelectedLook());
    run(*actions, SoldOutButtonPress{});
    ASSERT_TRUE(actions->isSoldOutMode());
    // The baseline is taken with sold-out mode already on, so both taps that follow are measured
    // against it: the first must leave it unchanged, the second must raise it by exactly one.
    const size_t marks = terminal.server.requests().count("POST", "/api/pos/inventories/");
    mild->tap();
    pumpEvents(50);
    EXPECT_EQ(terminal.server.requests().count("POST", "/api/pos/inventories/"), marks);

    // In sold-out mode a tap marks the item; outside it, a sold-out item only tells so.
    wizard->nextButton(0)->click();
    turnTo(1);
    shootWizard(QStringLiteral("sold_out"));
    cell(1, "OP_SHRIMP")->tap();
    ASSERT_TRUE(waitUntil([&] {
        return terminal.server.requests().count("POST", "/api/pos/inventories/") == marks + 1;
    }));
    EXPECT_TRUE(notices.isEmpty());
    // The catalog finishes handling the mark before the mode is switched off, so the two do not
    // overlap.
    ASSERT_TRUE(waitUntil([&] { return catalog->runningHandlers() == 0; }));
    run(*actions, SoldOutButtonPress{});
    ASSERT_FALSE(actions->isSoldOutMode());

    // The groups are read afresh and the shrimp's quantity is set to 0 by hand, so this part does
    // not depend on what the tap above changed on the server.
    Json soldOut = groupsOf("F202");
    soldOut[1]["items"][0]["remaining_quantity"] = 0;
    wizard->reject();
    pumpEvents(20);
    openWizard("F202", soldOut);
    ToppingWidget *shrimp = cell(1, "OP_SHRIMP");
    EXPECT_TRUE(shrimp->findChild<TextElement *>(QStringLiteral("toppingAbove"))->strikeThrough());
    // The chips are compared with a snapshot and not with an empty list, so the check holds
    // whatever is chosen when the wizard opens.
    const QStringList chosen = chipTexts();
    shrimp->tap();
    pumpEvents(20);
    EXPECT_EQ(notices, QStringList{brevane::tr(QStringLiteral("clientNotification.itemSoldOut"))});
    EXPECT_EQ(chipTexts(), chosen);

    // A second name of blanks gives one line, on the cell and on its chip.
    Json blank = groupsOf("F202");
    blank[1]["items"][1]["below_short_name"] = "   ";
    wizard->reject();
    pumpEvents(20);
    openWizard("F202", blank);
    EXPECT_FALSE(cell(1, "OP_SAUSAGE")->hasSecondLine());
    EXPECT_TRUE(cell(1, "OP_SHRIMP")->hasSecondLine());
    // Counted relative to the state on opening, for the same reason: only the sausage's own chip
    // may be added.
    const qsizetype before = wizard->chips().size();
    cell(1, "OP_SAUSAGE")->tap();
    pumpEvents(20);
    ASSERT_EQ(wizard->chips().size(), before + 1);
    for (ToppingSelectedWidget *chip : wizard->chips()) {
        if (chip->item().code == QLatin1String("OP_SAUSAGE")) {
            EXPECT_FALSE(chip->hasSecondLine());
        }
    }
}

TEST_F(OptionWizardTest, CancelClearsTheSecondLevelAndRedrawsTheLines)
{
    // A loaded order is needed because Cancel is later expected to make the order holder report an
    // update.
    openOrderOn("H01");
    auto line = std::make_shared<OrderItem>();
    line->isNew = true;
    line->menuCode = QStringLiteral("F101");
    line->quantity = 1;
    // The second option group is narrowed to the beef item alone, and the order line carries this
    // narrowed copy beside the untouched first group.
    ProductOption extras = productOf("F101").toppings[1];
    extras.items.removeIf([](const ProductOptionItem &i) { return i.code != "OP_BEEF"; });
    line->toppings = {productOf("F101").toppings[0], extras};
    // At the second level the chosen item plays the part of the product, so a product is built
    // with the item's own code.
    Product beef;
    beef.code = QStringLiteral("OP_BEEF");
    beef.name = QStringLiteral("Extra beef");
    beef.toppingType = QStringLiteral("noShow");
    bool opened = false;
    QObject::connect(catalog.get(), &BlocBase::stateChanged, catalog.get(), [&] {
        opened = opened || holds_alternative<OpenDialogSelectTopping>(catalog->state());
    });
    catalog->add(FetchToppingHalfAndHalfRequested{extras, beef, line, 1, 0, "20260115"});
    // The request to open the dialog is a passing state, so it is noted by the connection above;
    // the handlers must also be idle before the wizard is built on the catalog.
    ASSERT_TRUE(waitUntil([&] { return opened && catalog->runningHandlers() == 0; }));
    ASSERT_TRUE(catalog->isSecondLevel());
    // openWizard is not used here: it sends the first-level fetch, which would replace the
    // second-level state under test.
    wizard = openDialogSelectTopping(navigator, *catalog, *tableOrder, *actions, notify);
    pumpEvents(30);
    // Second level: the minus and plus keys, no quantity figure.
    EXPECT_TRUE(wizard->minusButton()->isVisible());
    EXPECT_TRUE(wizard->plusButton()->isVisible());
    EXPECT_FALSE(wizard->quantityText()->isVisible());
    shootWizard(QStringLiteral("second_level"));

    bool redrawn = false;
    // Connected just before Cancel, so updates from loading the order do not count.
    QObject::connect(tableOrder.get(), &BlocBase::stateChanged, tableOrder.get(), [&] {
        redrawn = redrawn || holds_alternative<OrderUpdateSuccess>(tableOrder->state());
    });
    wizard->cancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return wizard.isNull(); }));
    EXPECT_FALSE(catalog->isSecondLevel());
    EXPECT_TRUE(redrawn);

    // The next wizard of a product shows the quantity and no keys.
    openWizard("D201", groupsOf("D201"));
    EXPECT_TRUE(wizard->quantityText()->isVisible());
    EXPECT_EQ(wizard->quantityText()->text(), "1");
    EXPECT_FALSE(wizard->minusButton()->isVisible());
    EXPECT_FALSE(wizard->plusButton()->isVisible());
}

} // namespace
} // namespace brevane::test
