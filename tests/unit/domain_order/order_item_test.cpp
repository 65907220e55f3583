/*
 * Checks how an order line is read from the server's JSON, written back and shown. Nearly all
 * cases start from one sent line, change a key or a field, and compare the result with fixed
 * values. Decoding is checked for derived prices, the rebuilt product and refused input; encoding
 * for print changes, key order and the pruning of option groups. The last test covers equality,
 * copying and the texts and colours for display.
 */
#include "app/core/common_color.h"
#include "app/domain/order/order_item.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

using namespace brevane;

namespace {

Json sentLine()
{
    return Json::parse(R"({
        "store_code": "S1", "open_date": "2026-01-15", "order_sequence": 7,
        "order_turn": 2, "order_line": 5, "menu_code": "M100", "menu_name": "Ramen",
        "quantity": 2, "price": 1500, "total_price": 999, "price_exclude_vat": 1364,
        "total_price_exclude_vat": 2728, "tax_type": "price_after_tax", "tax_code": "02",
        "tax_name": "Standard", "tax_value": 10, "print_status": "Success", "printout": "Print",
        "is_new": "__all__", "order_time": "1230"})");
}

// With `keep` false the item is one that encoding leaves out of its group.
ProductOptionItem optionItem(const char *code, bool keep = true)
{
    ProductOptionItem i;
    i.code = QString::fromLatin1(code);
    i.name = QString::fromLatin1(code);
    i.keepInLine = keep;
    return i;
}

ProductOption group(const char *title, QList<ProductOptionItem> items)
{
    ProductOption g;
    g.title = QString::fromLatin1(title);
    g.items = std::move(items);
    return g;
}

} // namespace

// The line's own fields win over the product sent with it, and the total is worked out again
// instead of being read.
TEST(OrderItemDecode, ASentLineAsTheServerHoldsIt)
{
    Json j = sentLine();
    // Code, name and price all differ from the line's, so the product checks below fail if this
    // object is taken over as it stands.
    j["product"] = {{"menu_name", "Other"},   {"menu_code", "X"},       {"row", 1},  {"column", 1},
                    {"above_short_name", ""}, {"below_short_name", ""}, {"price", 1}};
    // A group without items; the decoded line must end up with no option groups.
    j["nested_toppings"] = Json::array({{{"title", "Size"}, {"items", Json::array()}}});
    const OrderItem it = OrderItem::fromJson(j);
    EXPECT_FALSE(it.isNew); // "__all__" from the server still means a sent line
    // 1500 × 2, not the 999 in the document.
    EXPECT_EQ(it.totalPrice, 3000);
    EXPECT_EQ(it.price, 1500);
    EXPECT_EQ(it.priceExcludeVat, 1364);
    EXPECT_TRUE(it.toppings.isEmpty());
    ASSERT_TRUE(it.product);
    EXPECT_EQ(it.product->code, QStringLiteral("M100"));
    EXPECT_EQ(it.product->name, QStringLiteral("Ramen"));
    EXPECT_EQ(it.product->price, 1500);
    EXPECT_EQ(it.product->taxValue, 10);
    EXPECT_EQ(it.product->taxType, QStringLiteral("price_after_tax"));
    EXPECT_FALSE(it.product->display);
    // The document has only printout; the pending choice starts equal to it, so a line just read
    // carries no print change.
    EXPECT_EQ(it.printoutTemp, QStringLiteral("Print"));
    EXPECT_EQ(it.orderNo(), QStringLiteral("2-5"));
}

// A line given back without who ordered it (no key, null or an empty text) reads as the till's
// ("0") but says it is not known; it is sent on as "0".
TEST(OrderItemDecode, WhoOrderedALineIsKnownOnlyWhenGivenBack)
{
    const struct
    {
        // A discarded value cannot stand for a key in the document, so it serves as the mark for
        // "no key", which null could not do: null is a case of its own here.
        Json orderBy; // discarded: the key left out
        const char *read;
        bool known;
    } cases[] = {
        {Json(Json::value_t::discarded), "0", false},
        {Json(nullptr), "0", false},
        {Json(""), "0", false},
        {Json("0"), "0", true},
        {Json("H1"), "H1", true},
    };
    for (const auto &c : cases) {
        Json j = sentLine();
        if (!c.orderBy.is_discarded())
            j["order_by"] = c.orderBy;
        const OrderItem it = OrderItem::fromJson(j);
        EXPECT_EQ(it.orderBy, QString::fromLatin1(c.read)) << j.dump();
        EXPECT_EQ(it.orderByKnown, c.known) << j.dump();
        // The fallback is null, so a key missing from the output fails the comparison instead of
        // passing as "0".
        EXPECT_EQ(it.toJson().value("order_by", Json()), Json(c.read)) << j.dump();
    }
    EXPECT_TRUE(OrderItem().orderByKnown) << "a line made here";
}

// A figure without tax smaller than one in size counts as missing. The price is then filled from
// the line's price, 1500, and the total from price × quantity. For quantity 2, -0.5 becomes 1500
// and 0.99 becomes 3000. The test is on size, not sign, so -300 stays as it is.
TEST(OrderItemDecode, PricesWithoutTaxBelowOneInSizeAreFilledIn)
{
    const struct
    {
        double priceExcl;
        double totalExcl;
        qint64 quantity;
        double expectPrice;
        double expectTotal;
    } cases[] = {
        {0.5, 0, 2, 1500, 3000},      // missing figures come from price × quantity
        {-0.5, 0.99, 2, 1500, 3000},  // a stray fraction either side of zero too
        {1364, 2728, 2, 1364, 2728},  // real figures are kept
        {-300, -300, -1, -300, -300}, // a reduction line keeps its negative figures
        {0, 0, -1, 1500, -1500},      // and gets them from price × quantity when missing
    };
    for (const auto &c : cases) {
        Json j = sentLine();
        j["price_exclude_vat"] = c.priceExcl;
        j["total_price_exclude_vat"] = c.totalExcl;
        j["quantity"] = c.quantity;
        const OrderItem it = OrderItem::fromJson(j);
        EXPECT_EQ(it.priceExcludeVat, c.expectPrice) << c.priceExcl;
        EXPECT_EQ(it.totalPriceExcludeVat, c.expectTotal) << c.totalExcl;
        // The sign of the quantity alone decides this, also where the price stays positive, as in
        // the last row.
        EXPECT_EQ(it.isNegative, c.quantity < 0);
    }
}

// A required key must be present and not null, and a value of the wrong kind is refused, not
// converted: 1.0 is no integer for order_turn, and 0 is no boolean for is_half.
TEST(OrderItemDecode, RequiredKeysAndKinds)
{
    for (const char *key :
         {"menu_code", "quantity", "tax_type", "menu_name", "tax_code", "tax_name", "price"}) {
        Json j = sentLine();
        j.erase(key);
        EXPECT_THROW(OrderItem::fromJson(j), DecodeError) << key;
        // Puts the erased key back as null, which must fail just as a missing key does.
        j[key] = nullptr;
        EXPECT_THROW(OrderItem::fromJson(j), DecodeError) << key;
    }
    const std::pair<const char *, Json> wrong[] = {
        {"quantity", 1.5},        {"price", "1500"},
        {"tax_value", "10"},      {"order_turn", 1.0},
        {"is_half", 0},           {"toppings", Json::array({1})},
        {"comments", {{"a", 1}}}, {"product", {{"menu_code", "X"}}},
        {"nested_left", "left"},  {"promotions", Json::array({{{"quantity", "1"}}})},
    };
    for (const auto &[key, value] : wrong) {
        Json j = sentLine();
        j[key] = value;
        try {
            OrderItem::fromJson(j);
            ADD_FAILURE() << key << " decoded";
        } catch (const DecodeError &e) {
            // Position 0 means the path has to begin with the key. A fault deeper down, such as
            // the quantity inside a promotion, may have more after it.
            EXPECT_EQ(e.path().rfind(key, 0), 0u) << e.what();
        }
    }
}

// is_new tells the server what changed, in four forms: "__all__" for a new line, "printout" for a
// line to print, null for one put on hold and false for no change. The fifth row shares "printout"
// with the second, because a line without a print status still has to be printed even though its
// choice did not change.
TEST(OrderItemEncode, TheFourPrintEncodings)
{
    const struct
    {
        const char *what;
        bool isNew;
        const char *printout;
        const char *printoutTemp;
        std::optional<const char *> printStatus;
        Json isNewWire;
        Json printoutWire;
        // Whether turn and line numbers are written. A new line sends null for both, even though
        // this one still holds 2 and 5 from the decoded document.
        bool numbered;
    } cases[] = {
        {"new line", true, "Print", "Print", std::nullopt, "__all__", "Print", false},
        {"Hold to Print", false, "Hold", "Print", "Success", "printout", "Print", true},
        {"Print to Hold", false, "Print", "Hold", "Success", nullptr, "Hold", true},
        {"untouched", false, "Print", "Print", "Success", false, "Print", true},
        {"never printed", false, "Print", "Print", std::nullopt, "printout", "Print", true},
    };
    for (const auto &c : cases) {
        OrderItem it = OrderItem::fromJson(sentLine());
        it.isNew = c.isNew;
        it.printout = QString::fromLatin1(c.printout);
        it.printoutTemp = QString::fromLatin1(c.printoutTemp);
        // The decoded line has "Success"; without the reset, the rows with no status would keep
        // it.
        it.printStatus.reset();
        if (c.printStatus)
            it.printStatus = QString::fromLatin1(*c.printStatus);
        const Json j = it.toJson();
        EXPECT_EQ(j["is_new"], c.isNewWire) << c.what;
        // The pending choice is what is written, not the old one: Print changed to Hold goes out
        // as "Hold".
        EXPECT_EQ(j["printout"], c.printoutWire) << c.what;
        EXPECT_EQ(j["order_turn"].is_null(), !c.numbered) << c.what;
        EXPECT_EQ(j["order_line"].is_null(), !c.numbered) << c.what;
    }
}

// Pins the exact sequence of keys as well as their set, so a key added to or moved in toJson needs
// the same change in this list.
TEST(OrderItemEncode, KeysInOrderAndWrittenValues)
{
    // An empty order time is filled from the clock while encoding, so the clock is held at 13:05
    // to make "1305" predictable.
    test::ManualClock clock(QDateTime(QDate(2026, 1, 15), QTime(13, 5)));
    OrderItem it = OrderItem::fromJson(sentLine());
    it.orderTime.clear();
    const Json j = it.toJson();
    std::vector<std::string> keys;
    for (const auto &[key, value] : j.items())
        keys.push_back(key);
    const std::vector<std::string> expected = {"store_code",
                                               "primary_pos_code",
                                               "pos_code",
                                               "open_date",
                                               "order_sequence",
                                               "order_turn",
                                               "order_line",
                                               "geneseq",
                                               "meisaikb",
                                               "parent_code",
                                               "smenucd",
                                               "quantity",
                                               "price",
                                               "price_exclude_vat",
                                               "total_price",
                                               "total_price_exclude_vat",
                                               "order_time",
                                               "print_status",
                                               "printkb",
                                               "menu_code",
                                               "is_half",
                                               "tax_type",
                                               "nested_toppings",
                                               "translate",
                                               "is_new",
                                               "menu_name",
                                               "total_discount",
                                               "total_discount_exclude_vat",
                                               "order_by",
                                               "promotions",
                                               "menu_type",
                                               "printout",
                                               "toppings",
                                               "topping_type",
                                               "comments",
                                               "comment",
                                               "nested_left",
                                               "nested_right",
                                               "from_order_turn",
                                               "from_order_line",
                                               "tax_code",
                                               "tax_name",
                                               "tax_value",
                                               "total_tax",
                                               "total_tax_exclude",
                                               "total_discount_itemdics",
                                               "total_discount_exclude_vat_itemdics",
                                               "topping_gyono",
                                               "above_short_name",
                                               "below_short_name",
                                               "has_level_2",
                                               "barcd",
                                               "combined_menucd",
                                               "service_flag",
                                               "total_service_charge",
                                               "total_service_charge_exclude_vat",
                                               "service_charge_vat",
                                               "reason_code"};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(j["order_time"], "1305");
    // The time goes into the output only; the line itself stays without one, and a later encoding
    // would take the time of that moment.
    EXPECT_TRUE(it.orderTime.isEmpty());
    // Compared as text, since JSON numbers 1500 and 1500.0 are equal by value. Prices must be
    // written as floats and the quantity as an integer.
    EXPECT_EQ(j["price"].dump(), "1500.0");
    EXPECT_EQ(j["quantity"].dump(), "2");
    EXPECT_EQ(j["reason_code"], "");

    // menu_name is written from the product, so it turns null without one although the line's
    // menuName is still "Ramen".
    it.product.reset();
    it.reasonMessage = ReasonMessage{QStringLiteral("R9"), QStringLiteral("Wrong dish"), {}, {}};
    const Json bare = it.toJson();
    EXPECT_EQ(bare["menu_name"], nullptr);
    EXPECT_EQ(bare["reason_code"], "R9");
}

// Encoding leaves out items that are not kept and groups with no items. Called on a line that may
// change, toJson also removes them from the line itself; the const overload writes the same JSON
// and leaves the line alone.
TEST(OrderItemEncode, PrunesOptionGroupsOfTheLineItself)
{
    OrderItem it = OrderItem::fromJson(sentLine());
    it.isNew = true;
    // "Empty" goes as a whole and "Size" loses "Dropped", which leaves one group with the single
    // item "L".
    it.toppings = {group("Empty", {}),
                   group("Size", {optionItem("L"), optionItem("Dropped", false)})};
    OrderItem topping = OrderItem::fromJson(sentLine());
    topping.toppings = {group("Nested empty", {})};
    it.toppingItems = {topping};

    // The const reference selects the const overload. It has to be called first, because the other
    // one prunes the groups and would leave nothing to compare.
    const OrderItem &constView = it;
    const Json fromConst = constView.toJson();
    EXPECT_EQ(it.toppings.size(), 2); // a line that may not change is left as it is

    const Json j = it.toJson();
    EXPECT_EQ(j.dump(), fromConst.dump());
    ASSERT_EQ(it.toppings.size(), 1);
    EXPECT_EQ(it.toppings[0].items.size(), 1);
    // Pruning reaches the lines nested under this one as well.
    EXPECT_TRUE(it.toppingItems[0].toppings.isEmpty());
    ASSERT_EQ(j["nested_toppings"].size(), 1u);
    EXPECT_EQ(j["nested_toppings"][0]["items"].size(), 1u);

    // A half-and-half line writes its groups under nested_left and nested_right. The "Size" group
    // is still on the line, yet nested_toppings goes out empty, and the side not set is null.
    it.isHalf = true;
    it.leftTopping = group("Left", {optionItem("A")});
    const Json half = it.toJson();
    EXPECT_EQ(half["nested_toppings"], Json::array());
    EXPECT_EQ(half["nested_left"]["title"], "Left");
    EXPECT_EQ(half["nested_right"], nullptr);
}

TEST(OrderItem, EqualityCopyAndDisplay)
{
    OrderItem a = OrderItem::fromJson(sentLine());
    OrderItem b = a.copyWith(5);
    EXPECT_EQ(b.quantity, 5);
    EXPECT_EQ(b.totalPrice, a.totalPrice); // copied, not recomputed
    // Quantities 2 and 5 still compare equal: equality leaves the quantity out, and the hash has
    // to agree with it. Comments and the presence of a product do count, as the next steps show.
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_EQ(b.product, a.product); // shared
    b.comments.append(Comment{});
    EXPECT_NE(a, b);
    OrderItem noProduct = a;
    noProduct.product.reset();
    EXPECT_NE(a, noProduct);
    OrderItem otherNoProduct = b;
    otherNoProduct.product.reset();
    otherNoProduct.comments.clear();
    // Both lack a product and have no comments, so they are equal again despite quantities 2 and
    // 5.
    EXPECT_EQ(noProduct, otherNoProduct);

    a.totalDiscount = 10;
    a.comment = QStringLiteral("no onions");
    a.toppingGroupId = 2;
    auto promotion = std::make_shared<Promotion>();
    a.promotions = {promotion};
    // A copy starts without the discount, comment and topping group of its source, but keeps the
    // promotions. Those are the same objects, not clones, so a change to one shows in both lines.
    const OrderItem c = a.copyWith();
    EXPECT_EQ(c.totalDiscount, 0);
    EXPECT_EQ(c.comment, QString());
    EXPECT_FALSE(c.toppingGroupId);
    ASSERT_EQ(c.promotions.size(), 1);
    EXPECT_EQ(c.promotions[0].get(), promotion.get());

    OrderItem parent = OrderItem::fromJson(sentLine());
    OrderItem child = OrderItem::fromJson(sentLine());
    child.menuName = QStringLiteral("Egg");
    child.quantity = 1;
    child.serviceFlag = true;
    // Copied before the child gets its own topping, so the grandchild has none and the nesting
    // ends at two levels.
    OrderItem grandChild = child;
    grandChild.serviceFlag = false;
    grandChild.menuName = QStringLiteral("Salt");
    child.toppingItems = {grandChild};
    parent.toppingItems = {child};
    // A sent line shows its topping lines, with deeper indent and one more arrow per level, the
    // quantity before the name and [S] where the service flag is set.
    EXPECT_EQ(parent.displayToppingTitleArrow(), (QStringList{QStringLiteral("    >>[S] x1 Egg"),
                                                              QStringLiteral("      >>>x1 Salt")}));
    // A new line shows the items of its option groups instead. "Egg" and "Salt" are still attached
    // here but do not appear.
    OrderItem fresh = parent;
    fresh.isNew = true;
    ProductOptionItem served = optionItem("Large");
    served.serviceFlag = true;
    fresh.toppings = {group("Size", {served, optionItem("Hot")})};
    EXPECT_EQ(fresh.displayToppingTitleArrow(), (QStringList{QStringLiteral("      >>>[S] Large, "),
                                                             QStringLiteral("      >>>Hot, ")}));

    OrderItem reduction = OrderItem::fromJson(sentLine());
    reduction.isNegative = true;
    EXPECT_EQ(reduction.displayReasonMessage(), QString());
    reduction.reasonMessage = ReasonMessage{QStringLiteral("R1"), QStringLiteral("Cold"), {}, {}};
    EXPECT_EQ(reduction.displayReasonMessage(), QStringLiteral("Cold"));

    // The checks below change one line step by step, so each colour depends on the values left by
    // the steps before.
    OrderItem mark = OrderItem::fromJson(sentLine());
    EXPECT_EQ(mark.getColorPrintout(), OrderePrintStatus::error); // Print + Success
    mark.printStatus = QStringLiteral("NotPrintedYet");
    EXPECT_EQ(mark.getColorPrintout(), OrderePrintStatus::notPrintedYet);
    mark.printStatus = QStringLiteral("Null");
    EXPECT_EQ(mark.getColorPrintout(), OrderePrintStatus::other);
    // printout is still "Print", so the pending choice now differs from it. That difference takes
    // over from the print status in choosing the colour and marks the line to be sent again.
    mark.printoutTemp = QStringLiteral("Hold");
    EXPECT_EQ(mark.getColorPrintout(), getColorByPrint());
    EXPECT_TRUE(mark.isReSendPrintOut());
}
