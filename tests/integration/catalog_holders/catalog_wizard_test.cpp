/*
 * Walks the topping wizard of the catalog holder from opening to apply, for a new product, an
 * unsent order line and an item inside a line. FetchToppingRequested or
 * FetchToppingHalfAndHalfRequested opens it, taps and quantity steps change the choice, and
 * ApplyToppingToProductRequested either reports a group that does not fit or hands out the result.
 * A new product's result is read from the state, while a line's result is written into the shared
 * OrderItem the test holds. The product, toppings and quantity live in the holder, so a step
 * depends on the ones before it.
 */
#include "tests/integration/catalog_holders/catalog_holder_fixture.h"

#include <gtest/gtest.h>

namespace brevane::test {
namespace {

// Each test starts with the catalog loaded and an empty list of recorded states, so the states of
// the load itself do not count.
class CatalogWizardTest : public CatalogHolderTest
{
protected:
    // Members are initialised in the order of their declaration, so bloc must stay declared before
    // seen, which records from it.
    CatalogWizardTest() : bloc(loadedCatalog()), seen(record(*bloc)) {}

    void tap(const char *title, const char *code)
    {
        // Looked up anew for each tap, so the event carries the group and item as the wizard holds
        // them now, with earlier choices included.
        const auto [group, item] = choice(*bloc, title, code);
        bloc->add(SelectToppingRequested{group, item});
    }
    void untap(const char *title, const char *code)
    {
        bloc->add(RemoveToppingRequested{*bloc->product(), choice(*bloc, title, code).second});
    }
    std::optional<qint64> lastPage() const
    {
        // Valid only right after a tap or untap, while SelectToppingSuccess is the newest recorded
        // state. An empty page means that the dialog has no page to go to, as when all groups are
        // complete.
        return get<SelectToppingSuccess>((*seen)[seen->size() - 1]).page;
    }
    QStringList chosenCodes() const
    {
        QStringList codes;
        for (const ProductOptionItem &item : bloc->chosenItems())
            codes << item.code;
        return codes;
    }
    // A group of the product `code` holding only `items`, each chosen with `quantity`.
    ProductOption groupWith(const char *code, int groupIndex, QStringList items, qint64 quantity)
    {
        // A copy, so trimming the items leaves the loaded catalog as it is; groupIndex must exist
        // in the product.
        ProductOption group = productOf(*bloc, code).toppings[groupIndex];
        group.items.removeIf(
            [&](const ProductOptionItem &item) { return !items.contains(item.code); });
        for (ProductOptionItem &item : group.items)
            item.quantity = quantity;
        return group;
    }
    // Searches from the newest state back. The pointer leads into the recorded list, so it must
    // not be used after another event is added or the list is cleared.
    template <class S> const S *lastOf() const
    {
        for (auto it = seen->rbegin(); it != seen->rend(); ++it)
            if (const auto *s = get_if<S>(&*it))
                return s;
        return nullptr;
    }

    BlocPtr<CatalogBloc> bloc;
    // Owned by the handler that record() connects: it is deleted when the holder is destroyed.
    std::vector<CatalogState> *seen;
};

TEST_F(CatalogWizardTest, TwoQuickTapsBothFetchAndTheLaterAnswerWins)
{
    // Only the first POST is held for 300 ms, so the answer for F201 comes after the one for D201.
    server.setFault("POST", "/pos/categories/", RouteFault::delay(300).times(1));
    bloc->add(FetchToppingRequested{productOf(*bloc, "F201"), nullptr, "20260115", {}});
    // The first request is the one held back; the second tap follows while it waits.
    ASSERT_TRUE(
        waitUntil([&] { return server.requests().count("POST", "/pos/categories/") == 1; }));
    bloc->add(FetchToppingRequested{productOf(*bloc, "D201"), nullptr, "20260115", {}});
    // Two busy and two done entries; both busy ones come first because the second fetch starts
    // while the first still waits.
    ASSERT_TRUE(waitUntil([&] { return notifier.events.size() == 4; }));
    EXPECT_EQ(notifier.events,
              (QStringList{"busy:Fetching toppings...", "busy:Fetching toppings...",
                           "done:Fetching toppings...", "done:Fetching toppings..."}));
    EXPECT_EQ(server.requests().count("POST", "/pos/categories/"), 2u);
    // The delayed answer (the first tap's) came last and set the wizard.
    ASSERT_TRUE(bloc->product());
    EXPECT_EQ(bloc->product()->code, "F201");
    ASSERT_EQ(bloc->toppings().size(), 1);
    EXPECT_EQ(bloc->toppings()[0].title, "Sides");
    EXPECT_EQ(countOf<FetchToppingSuccess>(*seen), 2u);
    EXPECT_FALSE(holds_alternative<CatalogFetching>(bloc->state()));
    // Fetching toppings does not pass through CatalogFetching, the state in which the loading
    // tests see events dropped, so the second tap is taken.
    EXPECT_EQ(countOf<CatalogFetching>(*seen), 0u);
}

TEST_F(CatalogWizardTest, ANewProductOfTwoUnitsCompletesItsSingleChoiceAndKeepsOnlyTheChosenItem)
{
    openWizard(*bloc, productOf(*bloc, "D201"));
    const auto *fetched = lastOf<FetchToppingSuccess>();
    ASSERT_NE(fetched, nullptr);
    EXPECT_EQ(fetched->product->code, "D201");
    EXPECT_TRUE(fetched->addDirectly);

    bloc->add(IncreaseQuantityProductRequested{});
    EXPECT_EQ(bloc->quantity(), 2);
    // The tap takes the wizard's quantity: with two units it chooses OP_JUICE_L twice, which fills
    // the group at once, so no page is left to visit.
    tap("Size", "OP_JUICE_L");
    EXPECT_EQ(lastPage(), std::nullopt);
    // The group is complete: a tap on its other item changes nothing.
    tap("Size", "OP_JUICE_M");
    EXPECT_EQ(chosenCodes(), QStringList{"OP_JUICE_L"});

    bloc->add(ApplyToppingToProductRequested{});
    const auto *applied = lastOf<ApplyToppingToProductRequestedSuccess>();
    ASSERT_NE(applied, nullptr);
    EXPECT_EQ(applied->quantity, 2);
    ASSERT_EQ(applied->product->toppings.size(), 1);
    const QList<ProductOptionItem> &items = applied->product->toppings[0].items;
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].code, "OP_JUICE_L");
    EXPECT_EQ(items[0].quantity, 2);
    EXPECT_TRUE(items[0].isSelected);
    EXPECT_TRUE(bloc->chosenItems().isEmpty());
    EXPECT_TRUE(holds_alternative<ProductFetchSuccess>(bloc->state()));
}

TEST_F(CatalogWizardTest, ChoosingAndRemovingMoveTheDialogToTheRightPage)
{
    openWizard(*bloc, productOf(*bloc, "D101"));
    // Ice is complete; Sugar (page 0) is still short.
    tap("Ice", "OP_ICE_NO");
    EXPECT_EQ(lastPage(), 0);
    tap("Sugar", "OP_SUGAR_LESS");
    EXPECT_EQ(lastPage(), std::nullopt);
    // Ice was tapped first but Sugar is listed first: the order follows the groups, not the taps.
    EXPECT_EQ(chosenCodes(), (QStringList{"OP_SUGAR_LESS", "OP_ICE_NO"}));

    untap("Ice", "OP_ICE_NO");
    EXPECT_EQ(lastPage(), 1);
    EXPECT_EQ(chosenCodes(), QStringList{"OP_SUGAR_LESS"});
    EXPECT_FALSE(choice(*bloc, "Ice", "OP_ICE_NO").second.isSelected);

    // An item that comes with the product stays chosen; the dialog still goes to its page.
    openWizard(*bloc, productOf(*bloc, "F101"));
    ASSERT_TRUE(chosenCodes().contains("OP_HERBS"));
    untap("Extras", "OP_HERBS");
    EXPECT_EQ(lastPage(), 1);
    EXPECT_TRUE(chosenCodes().contains("OP_HERBS"));
}

// Items that come with the product are chosen from the start and counted in their group. A
// group staff cannot change never stops the product from being ordered.
TEST_F(CatalogWizardTest, ItemsThatComeWithTheProductNeverMakeItUnorderable)
{
    // The groups as a store may set them up: a fixed group of two items with a count of one, a
    // single choice holding one fixed item beside the others, and a fixed item over its count.
    Json groups = Json::parse(R"([
        {"title": "Comes with", "count": 1, "index": 0, "topping_type": "showAndChoose",
         "parent_code": "F101", "items": [
            {"menu_code": "A1", "menu_name": "A1", "index": 0, "topping_type": "showAndChoose"},
            {"menu_code": "A2", "menu_name": "A2", "index": 0, "topping_type": "showAndChoose"}]},
        {"title": "Broth", "count": 1, "index": 1, "topping_type": "show",
         "parent_code": "F101", "items": [
            {"menu_code": "B1", "menu_name": "B1", "index": 1, "topping_type": "showAndChoose"},
            {"menu_code": "B2", "menu_name": "B2", "index": 1, "topping_type": "show"}]},
        {"title": "Garnish", "count": 1, "index": 2, "topping_type": "show",
         "parent_code": "F101", "items": [
            {"menu_code": "C1", "menu_name": "C1", "index": 2, "topping_type": "showAndChoose"},
            {"menu_code": "C2", "menu_name": "C2", "index": 2, "topping_type": "showAndChoose"},
            {"menu_code": "C3", "menu_name": "C3", "index": 2, "topping_type": "show"}]}
    ])");
    // This answer replaces the fixture's groups for one request, so it has to be set again before
    // the wizard is opened a second time.
    server.setFault("POST", "/pos/categories/", RouteFault::reply(200, groups).times(1));
    openWizard(*bloc, productOf(*bloc, "F101"));
    // Items of type showAndChoose start chosen and those of type show do not, which leaves out B2
    // and C3.
    EXPECT_EQ(chosenCodes(), (QStringList{"A1", "A2", "B1", "C1", "C2"}));
    EXPECT_TRUE(choice(*bloc, "Broth", "B1").second.isSelected);
    EXPECT_EQ(bloc->product()->toppings[1].displayCountDesktop(), "(1/1)");
    // The single choice is full with its fixed item: the other cannot be added to it.
    tap("Broth", "B2");
    EXPECT_FALSE(choice(*bloc, "Broth", "B2").second.isSelected);

    seen->clear();
    bloc->add(ApplyToppingToProductRequested{});
    // "Comes with" and "Garnish" each hold two items against a count of one, yet the apply passes,
    // since staff added nothing to them.
    EXPECT_EQ(countOf<IncompleteToppingError>(*seen), 0u);
    const auto *applied = lastOf<ApplyToppingToProductRequestedSuccess>();
    ASSERT_NE(applied, nullptr);
    ASSERT_EQ(applied->product->toppings.size(), 3);
    EXPECT_EQ(applied->product->toppings[0].items.size(), 2);
    EXPECT_EQ(applied->product->toppings[2].items.size(), 2);

    // Something added on top of fixed items that already fill the group is still too many.
    server.setFault("POST", "/pos/categories/", RouteFault::reply(200, groups).times(1));
    // openWizard would return at once here, because product F101 and the resting state are already
    // in place; a request beyond this count shows that the new fetch was made.
    const size_t asked = server.requests().count("POST", "/pos/categories/");
    bloc->add(FetchToppingRequested{productOf(*bloc, "F101"), nullptr, "20260115", {}});
    ASSERT_TRUE(waitUntil([&] {
        return server.requests().count("POST", "/pos/categories/") > asked &&
               bloc->runningHandlers() == 0 &&
               holds_alternative<ProductFetchSuccess>(bloc->state());
    }));
    bloc->add(SelectToppingRequested{bloc->product()->toppings[2],
                                     choice(*bloc, "Garnish", "C3").second});
    seen->clear();
    bloc->add(ApplyToppingToProductRequested{});
    // "Garnish" now has C1, C2 and C3 against a count of one. "Comes with" is still over its count
    // too, but only "Garnish" is named.
    ASSERT_EQ(countOf<IncompleteToppingError>(*seen), 1u);
    EXPECT_EQ(lastOf<IncompleteToppingError>()->group.title, "Garnish");
}

TEST_F(CatalogWizardTest, AnApplyWithSeveralShortGroupsShowsOneErrorNamingTheFirst)
{
    openWizard(*bloc, productOf(*bloc, "D101"));
    seen->clear();
    bloc->add(ApplyToppingToProductRequested{});
    // The error lies between two other states, and the last one puts the holder back at rest. Ice
    // is short as well but gets no error of its own.
    ASSERT_EQ(seen->size(), 3u);
    const auto *short1 = get_if<IncompleteToppingError>(&(*seen)[1]);
    ASSERT_NE(short1, nullptr);
    EXPECT_EQ(short1->group.title, "Sugar");
    EXPECT_TRUE(holds_alternative<ProductFetchSuccess>((*seen)[2]));

    // The wizard goes on from where it was.
    tap("Sugar", "OP_SUGAR_MORE");
    tap("Ice", "OP_ICE_YES");
    bloc->add(ApplyToppingToProductRequested{});
    EXPECT_NE(lastOf<ApplyToppingToProductRequestedSuccess>(), nullptr);
}

TEST_F(CatalogWizardTest, TheWizardOfAnUnsentLineReplacesTheLinesOptions)
{
    auto line = std::make_shared<OrderItem>();
    line->isNew = true;
    line->menuCode = QStringLiteral("D101");
    line->quantity = 2;
    line->toppings = {groupWith("D101", 0, {"OP_SUGAR_LESS"}, 2),
                      groupWith("D101", 1, {"OP_ICE_NO"}, 2)};
    OrderItem oldTopping;
    oldTopping.menuCode = QStringLiteral("OP_OLD");
    line->toppingItems = {oldTopping};

    bloc->add(FetchToppingRequested{productOf(*bloc, "D101"), line, "20260115", false});
    ASSERT_TRUE(waitUntil([&] { return lastOf<OpenDialogSelectTopping>() != nullptr; }));
    EXPECT_EQ(lastOf<OpenDialogSelectTopping>()->quantity, 2);
    EXPECT_TRUE(line->selected);
    // The quantity comes from the line, two, and not from the one unit a new product starts with.
    EXPECT_EQ(bloc->quantity(), 2);
    const ProductOptionItem less = choice(*bloc, "Sugar", "OP_SUGAR_LESS").second;
    EXPECT_TRUE(less.isSelected);
    EXPECT_EQ(less.quantity, 2);
    EXPECT_TRUE(choice(*bloc, "Ice", "OP_ICE_NO").second.isSelected);

    // With two units a tap chooses two, which completes a single choice.
    untap("Ice", "OP_ICE_NO");
    tap("Ice", "OP_ICE_YES");
    EXPECT_EQ(lastPage(), std::nullopt);
    bloc->add(ApplyToppingToProductRequested{});
    const auto *updated = lastOf<UpdateToppingToProductRequestedSuccess>();
    ASSERT_NE(updated, nullptr);
    EXPECT_EQ(updated->quantity, 2);
    EXPECT_EQ(updated->product->code, "D101");
    // The apply writes into the line itself: Ice goes from OP_ICE_NO to OP_ICE_YES with quantity
    // two, and Sugar, left alone, keeps OP_SUGAR_LESS.
    ASSERT_EQ(line->toppings.size(), 2);
    ASSERT_EQ(line->toppings[1].items.size(), 1);
    EXPECT_EQ(line->toppings[1].items[0].code, "OP_ICE_YES");
    EXPECT_EQ(line->toppings[1].items[0].quantity, 2);
    EXPECT_EQ(line->toppings[0].items[0].code, "OP_SUGAR_LESS");
    EXPECT_TRUE(line->toppingItems.isEmpty());
    EXPECT_EQ(bloc->editedLine(), line);
}

TEST_F(CatalogWizardTest, TheSecondLevelStartsFromTheTappedItemAndWritesIntoIt)
{
    auto line = std::make_shared<OrderItem>();
    line->isNew = true;
    line->menuCode = QStringLiteral("F101");
    line->quantity = 1;
    ProductOption extras = groupWith("F101", 1, {"OP_EGG", "OP_BEEF"}, 1);
    ASSERT_EQ(extras.items[1].code, "OP_BEEF");
    // A copy narrowed to OP_BEEF_RARE takes the place of the item's own groups, so the line
    // arrives with that cut already chosen.
    ProductOption cut = extras.items[1].toppings[0];
    cut.items.removeIf([](const ProductOptionItem &i) { return i.code != "OP_BEEF_RARE"; });
    extras.items[1].toppings = {cut};
    line->toppings = {groupWith("F101", 0, {"OP_SIZE_S"}, 1), extras};

    Product beef;
    beef.code = QStringLiteral("OP_BEEF");
    beef.name = QStringLiteral("Extra beef");
    beef.toppingType = QStringLiteral("noShow");
    // Both ones agree with the place of the beef in the line, toppings[1].items[1], where the
    // result is checked later.
    bloc->add(FetchToppingHalfAndHalfRequested{extras, beef, line, 1, 1, "20260115"});
    ASSERT_TRUE(waitUntil([&] { return lastOf<OpenDialogSelectTopping>() != nullptr; }));
    EXPECT_EQ(lastOf<OpenDialogSelectTopping>()->quantity, 0);
    EXPECT_TRUE(bloc->isSecondLevel());
    EXPECT_EQ(chosenCodes(), QStringList{"OP_BEEF_RARE"});
    EXPECT_TRUE(choice(*bloc, "Beef cut", "OP_BEEF_RARE").second.isSelected);
    EXPECT_EQ(server.requests().count("POST", "/pos/categories/"), 1u);

    untap("Beef cut", "OP_BEEF_RARE");
    tap("Beef cut", "OP_BEEF_WELL");
    bloc->add(ApplyToppingToProductRequested{});
    EXPECT_NE(lastOf<UpdateToppingToHalfToppingRequestedSuccess>(), nullptr);
    const ProductOptionItem &written = line->toppings[1].items[1];
    ASSERT_EQ(written.toppings.size(), 1);
    ASSERT_EQ(written.toppings[0].items.size(), 1);
    EXPECT_EQ(written.toppings[0].items[0].code, "OP_BEEF_WELL");
    // OP_EGG, the neighbour in the same group, gains no options: only the tapped item is written.
    EXPECT_TRUE(line->toppings[1].items[0].toppings.isEmpty());
    EXPECT_TRUE(bloc->isSecondLevel());
}

TEST_F(CatalogWizardTest, TheQuantityNeverPassesTheRemainingStock)
{
    struct Case
    {
        const char *name;
        const char *code;
        qint64 lineQuantity; // 0: a new product
        const char *taps;    // '+' plus, '-' minus
        qint64 quantity;
        std::size_t refusals;
    };
    // A line's own units do not use up the remaining stock, so the limit for two units with four
    // remaining is six. For +++++-+ on a new F103, 1 rises to 4, two pluses are refused, the minus
    // gives 3 and the last plus gives 4 again.
    const Case cases[] = {
        {"none remaining", "F104", 0, "+", 1, 1},
        {"four remaining", "F103", 0, "+++++-+", 4, 2},
        {"not counted", "F102", 0, "+++++", 6, 0},
        {"a line of two, four more remaining", "F103", 2, "+++++", 6, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<OrderItem> line;
        if (c.lineQuantity > 0) {
            line = std::make_shared<OrderItem>();
            line->isNew = true;
            line->quantity = c.lineQuantity;
        }
        // Neighbouring cases use different products, so the wait below cannot end on the wizard of
        // the case before. A new product starts at one unit, hence the maximum of 0 and 1.
        bloc->add(FetchToppingRequested{productOf(*bloc, c.code), line, "20260115", {}});
        ASSERT_TRUE(waitUntil([&] {
            return bloc->product() && bloc->product()->code == c.code &&
                   bloc->quantity() == std::max<qint64>(c.lineQuantity, 1);
        }));
        // Drops the states of the opening, so the refusals counted come from the taps of this case
        // alone.
        seen->clear();
        for (const char *t = c.taps; *t; ++t) {
            if (*t == '+')
                bloc->add(IncreaseQuantityProductRequested{});
            else
                bloc->add(DecreaseQuantityProductRequested{});
        }
        EXPECT_EQ(bloc->quantity(), c.quantity);
        EXPECT_EQ(countOf<CatalogActionFailure>(*seen), c.refusals);
        if (const auto *refused = lastOf<CatalogActionFailure>()) {
            EXPECT_EQ(
                refused->message,
                tr(QStringLiteral("clientNotification.quantityOfProductNotAvailableForYourOrder")));
        }
        EXPECT_TRUE(holds_alternative<ProductFetchSuccess>(bloc->state()));
    }
}

} // namespace
} // namespace brevane::test
