/*
 * Pins down how a Product is decoded from JSON, written back, compared, copied and queried. Many
 * of the tests decode one of two JSON fixtures with Product::fromJson, changing either the JSON
 * beforehand or the public fields afterwards; the label, colour, tax and search tests fill a
 * default-constructed Product directly. The two routes are not interchangeable, because decoding
 * supplies defaults that the constructor does not. The last test leaves Product aside and checks
 * how json::optSharedString shares repeated texts.
 */
#include "app/domain/catalog/product.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace brevane;

namespace {

// Carries all 21 keys that toJson writes, but with "toppings" last, while the output puts it right
// after "topping_type". The order check below therefore cannot pass by echoing the input order.
Json productJson()
{
    return Json::parse(R"({
        "menu_name": "Grilled Salmon", "menu_code": "P100", "row": 2, "column": 3,
        "color": "#FFAA00", "above_short_name": "Salmon", "below_short_name": "Grill",
        "text_color": "#112233", "z_index": 5, "price": 1200, "tax_type": "price_after_tax",
        "topping_type": "showAndChoose,show", "translate": "Saumon",
        "remaining_quantity": 4, "price_change_flag": true, "tax_code": "02",
        "tax_name": "Standard", "tax_value": 10.5, "barcd": "4901234567894",
        "service_flag": true,
        "toppings": [{"title": "Sauce", "count": 1, "parent_code": "P100", "index": 0,
                      "topping_type": "showAndChoose", "order_by": "2",
                      "items": [{"menu_code": "S1", "menu_name": "Lemon", "price": 50}]}]
    })");
}

// Holds just the six required keys, so removing one of them causes exactly one error. The empty
// "below_short_name" shows that required means present, not filled.
Json minimalProduct()
{
    return Json::parse(R"({"menu_name": "Tea", "menu_code": "T1", "row": 1, "column": 1,
                           "above_short_name": "Tea", "below_short_name": ""})");
}

} // namespace

TEST(Product, DecodesEveryKeyAndWritesThemBackInOrder)
{
    const Product p = Product::fromJson(productJson());
    EXPECT_EQ(p.name, "Grilled Salmon");
    EXPECT_EQ(p.row, 2);
    EXPECT_EQ(p.column, 3);
    EXPECT_EQ(p.zIndex, 5);
    EXPECT_DOUBLE_EQ(p.price, 1200.0);
    EXPECT_DOUBLE_EQ(p.taxValue, 10.5);
    EXPECT_EQ(p.remainingQuantity, 4);
    // The fixture has no key for the sold-out mark or for display: the first follows from the
    // count (4 left, so not sold out), the second is switched on by decoding.
    EXPECT_FALSE(p.isSoldOut);
    EXPECT_TRUE(p.display);
    EXPECT_TRUE(p.isPriceChange);
    EXPECT_TRUE(p.serviceFlag);
    ASSERT_EQ(p.toppings.size(), 1);
    EXPECT_EQ(p.toppings[0].toppingType, ProductOptionType::showAndChoose);
    EXPECT_EQ(p.toppings[0].items[0].name, "Lemon");

    const Json out = p.toJson();
    std::vector<std::string> keys;
    // The expected order is not alphabetical ("menu_name" comes before "menu_code"), so this needs
    // a Json type that keeps keys in the order of insertion.
    for (auto it = out.begin(); it != out.end(); ++it)
        keys.push_back(it.key());
    const std::vector<std::string> expected = {
        "menu_name",         "menu_code",        "row",        "column",    "color",
        "above_short_name",  "below_short_name", "text_color", "z_index",   "price",
        "tax_type",          "topping_type",     "toppings",   "translate", "remaining_quantity",
        "price_change_flag", "tax_code",         "tax_name",   "tax_value", "barcd",
        "service_flag"};
    EXPECT_EQ(keys, expected);
    // The fixture gives the integer 1200; the price is held as a double, so it is written with a
    // fraction.
    EXPECT_EQ(out["price"].dump(), "1200.0");
    // Compares the JSON and not the products, because product equality ignores fields such as row
    // and colour and would not notice their loss.
    EXPECT_EQ(Product::fromJson(out).toJson(), out);
}

TEST(Product, MissingKeysTakeTheirDefaults)
{
    const Product p = Product::fromJson(minimalProduct());
    // Decoding without the key gives 99, whereas a constructed product starts at 0. The display
    // flag differs in the same way, so a product built by hand must set both itself.
    EXPECT_EQ(p.zIndex, 99);
    EXPECT_EQ(Product().zIndex, 0);
    EXPECT_TRUE(p.display);
    EXPECT_FALSE(Product().display);
    EXPECT_EQ(p.color, "");
    EXPECT_DOUBLE_EQ(p.price, 0.0);
    EXPECT_TRUE(p.toppings.isEmpty());
    EXPECT_FALSE(p.remainingQuantity.has_value());
    EXPECT_FALSE(p.isSoldOut);
    EXPECT_TRUE(p.toJson()["remaining_quantity"].is_null());
}

TEST(Product, RefusesMissingRequiredKeysAndWrongKinds)
{
    struct Case
    {
        const char *key;
        Json value; // null removes the key
        const char *path;
    };
    // Each row changes a single key of the minimal product. Since null stands for removal, an
    // explicit null cannot be expressed in this table.
    const std::vector<Case> cases = {
        {"menu_name", nullptr, "menu_name"},
        {"menu_code", nullptr, "menu_code"},
        {"row", nullptr, "row"},
        {"column", nullptr, "column"},
        {"above_short_name", nullptr, "above_short_name"},
        {"below_short_name", nullptr, "below_short_name"},
        {"row", 1.5, "row"},
        {"price", "100", "price"},
        {"z_index", 2.0, "z_index"},
        {"remaining_quantity", 0.5, "remaining_quantity"},
        {"price_change_flag", 1, "price_change_flag"},
        {"toppings", Json::object(), "toppings"},
        // A stray value in a list of option groups is not read as a default group.
        {"toppings", Json::array({5}), "toppings[0]"},
    };
    for (const Case &c : cases) {
        Json j = minimalProduct();
        if (c.value.is_null())
            j.erase(c.key);
        else
            j[c.key] = c.value;
        // Caught by hand because the reported path matters as well as the throw. ADD_FAILURE does
        // not end the test, so the remaining cases still run.
        try {
            Product::fromJson(j);
            ADD_FAILURE() << "decoded with " << c.key << " = " << c.value.dump();
        } catch (const DecodeError &e) {
            EXPECT_EQ(e.path(), c.path);
        }
    }
    // An integer is a number; a fraction-free double is not an integer.
    Json j = minimalProduct();
    j["tax_value"] = 8;
    EXPECT_DOUBLE_EQ(Product::fromJson(j).taxValue, 8.0);
}

TEST(Product, ErrorsInsideOptionGroupsNameTheFullPath)
{
    Json j = minimalProduct();
    // Item A has no price and is accepted, so a missing price is no error. The text price sits in
    // the second item, and the path must say index 1, counted from zero.
    j["toppings"] = Json::parse(R"([{"items": [{"menu_code": "A"}, {"menu_code": "B",
                                     "price": "free"}]}])");
    try {
        Product::fromJson(j);
        FAIL() << "decoded a text price";
    } catch (const DecodeError &e) {
        EXPECT_EQ(e.path(), "toppings[0].items[1].price");
    }
}

TEST(Product, StockAndSoldOut)
{
    Json j = minimalProduct();
    // A count of zero is enough to decode as sold out; no separate flag is given.
    j["remaining_quantity"] = 0;
    Product p = Product::fromJson(j);
    EXPECT_TRUE(p.isSoldOut);

    Product uncounted = Product::fromJson(minimalProduct());
    // soldOut() is a toggle. On a product without a count the first call sets the count to 0, and
    // the second removes it again instead of leaving a zero behind.
    uncounted.soldOut();
    EXPECT_TRUE(uncounted.isSoldOut);
    EXPECT_EQ(uncounted.remainingQuantity, 0);
    uncounted.soldOut();
    EXPECT_FALSE(uncounted.isSoldOut);
    EXPECT_FALSE(uncounted.remainingQuantity.has_value());

    // Without a count there is nothing to adjust: both calls leave the product uncounted, and
    // adding 3 does not start a count.
    uncounted.increaseRemainingQty(3);
    uncounted.decreaseRemainingQty();
    EXPECT_FALSE(uncounted.remainingQuantity.has_value());

    // The count stops at zero instead of going to -1. From there it runs 0, +1, +2 = 3, then 2;
    // the step is 1 when no argument is given.
    p.decreaseRemainingQty();
    EXPECT_EQ(p.remainingQuantity, 0);
    p.increaseRemainingQty();
    p.increaseRemainingQty(2);
    EXPECT_EQ(p.remainingQuantity, 3);
    p.decreaseRemainingQty();
    EXPECT_EQ(p.remainingQuantity, 2);
}

TEST(Product, DisplayModesAndLabels)
{
    Product p;
    // With both modes listed, "show" wins and the product does not count as hidden. An empty text
    // counts as hidden.
    p.toppingType = "show,noShow";
    EXPECT_TRUE(p.isShow());
    EXPECT_FALSE(p.isShowAndChoose());
    EXPECT_FALSE(p.isNoShow());
    p.toppingType = "";
    EXPECT_TRUE(p.isNoShow());
    EXPECT_FALSE(p.isShow());
    p.toppingType = "noShow";
    EXPECT_TRUE(p.isNoShow());
    // "showAndChoose" begins with "show" but must not match it, so a plain substring search would
    // be wrong here.
    p.toppingType = "showAndChoose";
    EXPECT_FALSE(p.isShow());

    p.name = "Green Tea";
    p.aboveShortName = "Green";
    p.belowShortName = "Tea";
    EXPECT_EQ(p.displayName("above_short_name"), "Green");
    EXPECT_EQ(p.displayName("below_short_name"), "Tea");
    EXPECT_EQ(p.displayName("short_name"), "Green Tea");
    EXPECT_EQ(p.displayName("menu_name"), "Green Tea");
}

TEST(Product, ColoursFallBackForEmptyAndUnreadableTexts)
{
    Product p;
    EXPECT_EQ(p.buttonColor(), QColor(Qt::white));
    EXPECT_EQ(p.textColor(), QColor(0xFF212121));
    // Blanks alone count as empty, and the two colours fall back independently of each other.
    p.color = "  ";
    p.txtColor = "#0000ff";
    EXPECT_EQ(p.buttonColor(), QColor(Qt::white));
    EXPECT_EQ(p.textColor(), QColor(0, 0, 255));
    // The leading '#' may be missing; the six hex digits are still read.
    p.color = "FF0000";
    EXPECT_EQ(p.buttonColor(), QColor(255, 0, 0));
    p.color = "not a colour";
    EXPECT_EQ(p.buttonColor(), QColor(Qt::white));
}

TEST(Product, TaxOperationsUseTheProductsOwnRate)
{
    Product p;
    p.taxType = "price_after_tax";
    p.taxValue = 8;
    // For prices that include tax the factor is 1 + 8 / 100 = 1.08; the other two tax types below
    // give 1.
    EXPECT_DOUBLE_EQ(p.taxFee(), 1.08);
    // 108 with 8 % included holds 8 of tax.
    EXPECT_NEAR(p.valueExcludeTax(108), 8.0, 1e-9);
    // Each method answers for one tax type only: there is nothing to add when the price already
    // holds the tax, and nothing to take out when it does not.
    EXPECT_DOUBLE_EQ(p.valueIncludeTax(100), 0.0);
    p.taxValue = 10;
    EXPECT_NEAR(p.valueExcludeTax(110), 10.0, 1e-9);

    p.taxType = "price_before_tax";
    p.taxValue = 8;
    EXPECT_DOUBLE_EQ(p.taxFee(), 1.0);
    // The result is the tax alone, not the new price: 8 % of 100 is 8, not 108.
    EXPECT_DOUBLE_EQ(p.valueIncludeTax(100), 8.0);
    EXPECT_DOUBLE_EQ(p.valueExcludeTax(110), 0.0);

    p.taxType = "no_tax";
    EXPECT_DOUBLE_EQ(p.valueIncludeTax(100), 0.0);
    EXPECT_DOUBLE_EQ(p.taxFee(), 1.0);
}

TEST(Product, FilterByTextLowerCasesTheProductNotTheQuery)
{
    Product p;
    p.name = "CAFE Latte";
    p.aboveShortName = "Latte";
    p.belowShortName = "M-size";
    p.barcd = "4901234";
    EXPECT_TRUE(p.filterByText("cafe"));
    // The product's texts are lower-cased before the search, so a query with capitals finds
    // nothing even where the name has the same capitals. Callers must pass the query in lower
    // case.
    EXPECT_FALSE(p.filterByText("CAFE"));
    EXPECT_TRUE(p.filterByText("m-"));
    // The barcode matches anywhere inside, not just from its start: 49[0123]4.
    EXPECT_TRUE(p.filterByText("0123"));
    EXPECT_FALSE(p.filterByText("mocha"));
}

TEST(Product, EqualityAndHashFollowCodeNamePriceAndGroups)
{
    const Product a = Product::fromJson(productJson());
    Product b = a;
    b.row = 9;
    b.color = "#000000";
    b.remainingQuantity = 1;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    b.toppings[0].title = "Other";
    EXPECT_NE(a, b);
    Product c = a;
    c.price = 1300;
    EXPECT_NE(a, c);
    // By now b differs from a in a group title and c in its price, so only the repeated a is
    // dropped: four entries, three members.
    EXPECT_EQ(QSet<Product>({a, b, c, a}).size(), 3);
}

TEST(Product, CloneIsADeepCopyThroughTheJsonForm)
{
    Product p = Product::placeholder(1, 2);
    p.remainingQuantity = 0;
    p.toppings.push_back(Product::fromJson(productJson()).toppings[0]);
    // The selection mark is lost in the copy, yet the copy still equals p, so equality does not
    // look at that mark.
    p.toppings[0].items[0].isSelected = true;
    const std::optional<Product> copy = p.clone();
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(*copy, p);
    EXPECT_TRUE(copy->display);
    EXPECT_TRUE(copy->isSoldOut);
    EXPECT_FALSE(copy->toppings[0].items[0].isSelected);

    // A display mode that cannot be read back gives no copy.
    Product broken = p;
    // The failure shows as an empty optional, not as an exception, so callers have to test the
    // result before using it.
    broken.toppings[0].toppingType = static_cast<ProductOptionType>(7);
    EXPECT_FALSE(broken.clone().has_value());
}

TEST(SharedStrings, RepeatedTextsShareOneCopyAndCollisionsKeepTheirValues)
{
    const Json a = Json{{"tax_type", "price_after_tax"}};
    const QString first = json::optSharedString(a, "tax_type");
    const QString second = json::optSharedString(a, "tax_type");
    EXPECT_EQ(first, "price_after_tax");
    // Comparing the buffer addresses is what proves the sharing; equal contents alone would also
    // hold for two separate copies.
    EXPECT_EQ(first.constData(), second.constData());

    // Many different texts fall into the same slots: each still reads as itself.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 500; ++i) {
            const std::string text = "#" + std::to_string(100000 + i);
            EXPECT_EQ(json::optSharedString(Json{{"color", text}}, "color"),
                      QString::fromStdString(text));
        }
    }
    EXPECT_EQ(json::optSharedString(Json{{"color", ""}}, "color"), QString());
    // A text of 40 characters must come back whole too; whether it is shared is left open, since
    // no addresses are compared.
    const std::string longText(40, 'x');
    EXPECT_EQ(json::optSharedString(Json{{"color", longText}}, "color"),
              QString::fromStdString(longText));
    EXPECT_THROW(json::optSharedString(Json{{"color", 1}}, "color"), DecodeError);
}
