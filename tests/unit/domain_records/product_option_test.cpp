/*
 * Covers option groups and their items: decoding, choosing, comments, prices, tax and equality.
 * There are two separate ways of choosing. onCheckOptionItem raises or lowers an item's
 * actualQuanlity against the group's count, while the desktop methods add up the quantity of items
 * marked isSelected. The helpers build a group of numbered items and read back the chosen
 * quantities, so the tests can follow a series of checks.
 */
#include "app/domain/catalog/product_option.h"

#include <gtest/gtest.h>

using namespace brevane;

namespace {

// Items get codes I0, I1 and so on, with matching indexes. The free flag sets isNotCheck, under
// which count no longer limits the choice.
ProductOption group(qint64 count, bool free, int items)
{
    ProductOption o;
    o.count = count;
    o.isNotCheck = free;
    for (int i = 0; i < items; ++i) {
        ProductOptionItem item;
        item.code = QStringLiteral("I%1").arg(i);
        item.index = i;
        o.items.push_back(item);
    }
    return o;
}

QList<qint64> chosen(const ProductOption &o)
{
    QList<qint64> out;
    for (const ProductOptionItem &item : o.items)
        out.push_back(item.actualQuanlity);
    return out;
}

} // namespace

TEST(ProductOption, DecodesWithDefaultsAndRefusesUnknownDisplayModes)
{
    const ProductOption o = ProductOption::fromJson(Json::object());
    EXPECT_EQ(o.index, -1);
    EXPECT_EQ(o.orderBy, "0");
    EXPECT_EQ(o.toppingType, ProductOptionType::show);
    EXPECT_FALSE(o.isNotCheck);
    EXPECT_TRUE(o.isEmptyItems());

    const Json out = o.toJson();
    std::vector<std::string> keys;
    for (auto it = out.begin(); it != out.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"title", "no_check", "count", "parent_code", "items",
                                              "index", "topping_type", "order_by"}));
    EXPECT_EQ(out["topping_type"], "show");

    EXPECT_EQ(ProductOption::fromJson(Json{{"topping_type", "noShow"}}).toppingType,
              ProductOptionType::noShow);
    // An absent topping_type means show, but a present one must match exactly; even an empty text
    // is refused.
    for (const char *bad : {"NoShow", "hidden", ""}) {
        try {
            ProductOption::fromJson(Json{{"topping_type", bad}});
            ADD_FAILURE() << "decoded " << bad;
        } catch (const DecodeError &e) {
            EXPECT_EQ(e.path(), "topping_type");
        }
    }
    EXPECT_THROW(ProductOption::fromJson(Json{{"count", 1.5}}), DecodeError);
}

TEST(ProductOptionItem, DecodesWithDefaultsAndKeepsItsSelectionOutOfJson)
{
    const ProductOptionItem item = ProductOptionItem::fromJson(Json{{"menu_code", "C1"}});
    EXPECT_EQ(item.quantity, 1);
    EXPECT_EQ(item.actualQuanlity, 0);
    EXPECT_EQ(item.index, 0);
    EXPECT_EQ(item.orderBy, "0");
    EXPECT_TRUE(item.keepInLine);
    EXPECT_FALSE(item.isSoldOut);
    EXPECT_FALSE(item.remainingQuantity.has_value());
    // The menu code is the one key here that has no default, so an empty object is refused.
    EXPECT_THROW(ProductOptionItem::fromJson(Json::object()), DecodeError);

    ProductOptionItem full = ProductOptionItem::fromJson(Json::parse(R"({
        "menu_code": "C2", "menu_name": "Cheese", "price": 80, "initial_quantity": 2,
        "quantity": 1, "remaining_quantity": 0, "has_level_2": true,
        "nested_toppings": [{"title": "Kind", "items": [{"menu_code": "K1", "price": 10}]}],
        "comments": [{"menu_code": "N1", "menu_name": "No salt"}]})"));
    // Zero remaining marks the item as sold out, while an absent remaining quantity, as in the
    // first item, does not.
    EXPECT_TRUE(full.isSoldOut);
    EXPECT_TRUE(full.hasLevel2);
    ASSERT_EQ(full.toppings.size(), 1);
    ASSERT_EQ(full.comments.size(), 1);
    // These three are screen state: they have no key in the JSON, so the item decoded from it has
    // their defaults again.
    full.isSelected = true;
    full.checkOrder = 4;
    full.keepInLine = false;

    const Json out = full.toJson();
    std::vector<std::string> keys;
    for (auto it = out.begin(); it != out.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"menu_code",
                                              "menu_name",
                                              "price",
                                              "initial_quantity",
                                              "quantity",
                                              "index",
                                              "topping_type",
                                              "order_by",
                                              "above_short_name",
                                              "below_short_name",
                                              "remaining_quantity",
                                              "nested_toppings",
                                              "comments",
                                              "color",
                                              "text_color",
                                              "price_change_flag",
                                              "tax_type",
                                              "has_level_2",
                                              "tax_code",
                                              "tax_name",
                                              "tax_value",
                                              "translate",
                                              "service_flag"}));
    const ProductOptionItem back = ProductOptionItem::fromJson(out);
    EXPECT_FALSE(back.isSelected);
    EXPECT_EQ(back.checkOrder, 0);
    EXPECT_TRUE(back.keepInLine);
    // Compared as JSON because item equality leaves out members such as the price.
    EXPECT_EQ(back.toJson(), out);
}

TEST(ProductOption, CountOneGroupKeepsOnlyTheLatestChoice)
{
    ProductOption o = group(1, false, 3);
    o.onCheckOptionItem(0, true);
    o.onCheckOptionItem(1, true);
    // With a count of 1 a new check replaces the old one instead of being refused: the first gives
    // 1,0,0 and the second 0,1,0. The check counter runs on regardless, so the second choice has
    // order 2.
    EXPECT_EQ(chosen(o), (QList<qint64>{0, 1, 0}));
    EXPECT_EQ(o.items[1].checkOrder, 2);
    EXPECT_EQ(o.checkIndex, 2);
    EXPECT_EQ(o.displayCount(), "1/1");
    EXPECT_TRUE(o.isFinishChoose());
    ASSERT_EQ(o.selectedItems().size(), 1);
    EXPECT_EQ(o.selectedItems()[0].code, "I1");
}

TEST(ProductOption, ReachedCountRefusesFurtherChecksAndUncheckStopsAtZero)
{
    ProductOption o = group(2, false, 3);
    o.onCheckOptionItem(0, true);
    o.onCheckOptionItem(0, true);
    o.onCheckOptionItem(2, true);
    // Checking the same item twice uses up both places, so the check on item 2 is refused.
    EXPECT_EQ(chosen(o), (QList<qint64>{2, 0, 0}));
    EXPECT_EQ(o.displayCount(), "2/2");
    o.onCheckOptionItem(0, false);
    EXPECT_EQ(o.displayCount(), "1/2");
    EXPECT_FALSE(o.isFinishChoose());
    o.onCheckOptionItem(1, false);
    // Item 1 was at zero already, so unchecking it neither goes negative nor takes from item 0.
    EXPECT_EQ(chosen(o), (QList<qint64>{1, 0, 0}));
    // An index outside the group changes nothing.
    o.onCheckOptionItem(5, true);
    o.onCheckOptionItem(-1, false);
    EXPECT_EQ(chosen(o), (QList<qint64>{1, 0, 0}));
}

TEST(ProductOption, FreeChoiceGroupAcceptsEveryCheck)
{
    ProductOption o = group(1, true, 2);
    o.onCheckOptionItem(0, true);
    o.onCheckOptionItem(0, true);
    o.onCheckOptionItem(1, true);
    // The count of 1 is no limit here: two checks on item 0 and one on item 1 all stand, giving a
    // total of 3.
    EXPECT_EQ(chosen(o), (QList<qint64>{2, 1}));
    EXPECT_EQ(o.displayCount(), "(3/∞)");
    EXPECT_TRUE(o.isFinishChoose());
    // The two completion checks disagree on this group, so one cannot stand in for the other.
    EXPECT_FALSE(o.isFinishChooseDesktop());
    o.uncheckAllItem();
    // Clearing leaves a free-choice group as it was.
    EXPECT_EQ(chosen(o), (QList<qint64>{2, 1}));
}

TEST(ProductOption, DesktopSelectionCountsMarkedItemsByQuantity)
{
    ProductOption o = group(3, false, 3);
    o.items[0].isSelected = true;
    o.items[0].quantity = 2;
    o.items[2].isSelected = true;
    // Item 0 adds its quantity of 2 and item 2 its default of 1. The selected list below counts
    // items, not quantities, and so has 2 entries.
    EXPECT_EQ(o.totalSelectedOptionDesktop(), 3);
    EXPECT_EQ(o.displayCountDesktop(), "(3/3)");
    EXPECT_TRUE(o.isFinishChooseDesktop());
    EXPECT_EQ(o.selectedItemsForDesktop().size(), 2);
    o.isNotCheck = true;
    EXPECT_EQ(o.displayCountDesktop(), "(3/∞)");
}

TEST(ProductOption, CopyHasItsOwnItems)
{
    ProductOption o = group(2, false, 2);
    ProductOption copy = o.copyWith();
    EXPECT_EQ(copy, o);
    copy.items[0].actualQuanlity = 5;
    // Writing to the copy's items must not reach the original, or two order lines could change
    // together.
    EXPECT_EQ(o.items[0].actualQuanlity, 0);
}

TEST(ProductOption, AddingACommentDropsCodelessOnesAndNeedsAName)
{
    ProductOption o = group(1, false, 1);
    Comment kept;
    kept.code = "N1";
    kept.name = "No ice";
    Comment codeless;
    codeless.name = "typed earlier";
    Comment typed;
    typed.name = "Less sugar";

    QList<Comment> held = {kept, codeless};
    // Codeless comments are dropped from held first and the typed one is added afterwards, so it
    // stays although it has no code itself. The item ends up with N1 and the new text, while held,
    // passed by reference, keeps N1 alone.
    o.onAddCommentOptionItem(0, held, typed);
    ASSERT_EQ(o.items[0].comments.size(), 2);
    EXPECT_EQ(o.items[0].comments[1].name, "Less sugar");
    EXPECT_EQ(held.size(), 1); // the screen's list was cleaned too

    Comment nameless;
    nameless.code = "N9";
    held = {kept, codeless};
    o.onAddCommentOptionItem(0, held, nameless);
    // The item's comments are rebuilt from held and not appended to, so "Less sugar" is gone; the
    // comment without a name is not added.
    ASSERT_EQ(o.items[0].comments.size(), 1);
    EXPECT_EQ(o.items[0].comments[0].code, "N1");

    Comment emptyName;
    emptyName.name = QString();
    held.clear();
    o.onAddCommentOptionItem(0, held, emptyName);
    ASSERT_EQ(o.items[0].comments.size(), 1);
    EXPECT_EQ(o.items[0].comments[0].name, QString()); // an empty name counts as present
}

TEST(ProductOptionItem, ToppingPricesAndSeparateTax)
{
    ProductOptionItem item;
    ProductOption nested;
    ProductOptionItem a;
    a.price = 50;
    a.quantity = 4; // item quantities are not applied
    ProductOptionItem b;
    b.price = 30;
    nested.items = {a, b};
    item.toppings = {nested, ProductOption()};
    item.quantity = 0;
    item.actualQuanlity = 3;
    // The nested prices 50 and 30 make 80, and the empty second group adds nothing.
    EXPECT_DOUBLE_EQ(item.toppingsPrice(), 80.0);
    // With quantity at 0 the chosen amount is used: 80 times 3 is 240. Once quantity is 2 it takes
    // precedence, giving 160.
    EXPECT_DOUBLE_EQ(item.totalToppingsPrice(), 240.0);
    item.quantity = 2;
    EXPECT_DOUBLE_EQ(item.totalToppingsPrice(), 160.0);
    EXPECT_DOUBLE_EQ(ProductOptionItem().toppingsPrice(), 0.0);

    ProductOptionItem taxed;
    taxed.taxValue = 8;
    taxed.price = 100;
    taxed.actualQuanlity = 2;
    taxed.taxType = "price_before_tax";
    for (int places : {0, 2}) {
        const OrderItemTax tax = taxed.setTotalTax(places);
        EXPECT_EQ(tax.taxKey, "8");
        // 8 percent of 100 is 8, times two chosen makes 16 at either precision.
        EXPECT_DOUBLE_EQ(tax.amount, 16.0);
    }
    taxed.taxValue = 8.5;
    taxed.price = 33;
    taxed.actualQuanlity = 1;
    const OrderItemTax rounded = taxed.setTotalTax(1);
    // The key is the rate as text without needless decimals, so 8 and 8.5 stay distinct.
    EXPECT_EQ(rounded.taxKey, "8.5");
    EXPECT_DOUBLE_EQ(rounded.amount, 2.8); // 2.805 rounded to one place
    taxed.taxType = "price_after_tax";
    // A price that already includes its tax yields no separate amount.
    EXPECT_DOUBLE_EQ(taxed.setTotalTax(2).amount, 0.0);
}

TEST(ProductOptionItem, LabelsModesAndEquality)
{
    ProductOptionItem item;
    item.code = "C1";
    item.name = "Cheese";
    item.aboveShortName = "Chee";
    item.belowShortName = "  ";
    EXPECT_TRUE(item.isEmptyBelowShortName());
    // The two short names are joined by one space and not trimmed, so the blank lower name of two
    // spaces leaves three at the end. It still counts as empty in the check above.
    EXPECT_EQ(item.displayName("short_name"), "Chee   ");
    EXPECT_EQ(item.displayName("other"), "Cheese");
    item.toppingType = "show";
    EXPECT_TRUE(item.isShow());
    EXPECT_FALSE(item.isNoShow());

    ProductOptionItem same = item;
    same.price = 999;
    same.actualQuanlity = 3;
    // Price and chosen amount are outside equality and hash; the index, changed below, is part of
    // it.
    EXPECT_EQ(item, same);
    EXPECT_EQ(qHash(item), qHash(same));
    same.index = 1;
    EXPECT_NE(item, same);
}
