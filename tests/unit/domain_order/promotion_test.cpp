/*
 * Pins how a promotion turns into an amount, a text, JSON and tax shares, and how a selection row
 * drives the quantity of the promotion it points to. The amount rules run from a table, with
 * rounding, limit and quantity worked into each expected number. The other tests build a
 * promotion, change the fields that matter and read the result back, because several calls write
 * to the object: applying a text can reset a bad amount, and a row changes its voucher. Equality
 * is checked apart from the amounts, which do not take part in it.
 */
#include "app/domain/order/order_item.h"
#include "app/domain/order/promotion.h"
#include "app/domain/order/promotion_dto.h"

#include <gtest/gtest.h>

using namespace brevane;

namespace {

// The defaults describe a plain promotion: one unit, a limit of 0, which means no cap, and a
// customize value of 0, which means that no amount was keyed in.
Promotion make(const char *type, const char *valueType, double value, qint64 quantity = 1,
               double limit = 0, double customizeValue = 0)
{
    Promotion p;
    p.type = QString::fromLatin1(type);
    p.valueType = QString::fromLatin1(valueType);
    p.value = value;
    p.quantity = quantity;
    p.limit = limit;
    p.customizeValue = customizeValue;
    return p;
}

// One row of the table below. Rows are filled by position, so price, digits, item count and result
// must stay in this order; swapped numbers would still compile.
struct ApplyCase
{
    const char *what;
    Promotion promotion;
    double price;
    // Decimal places the amount is rounded to: 15 % of 999 is 149.85 and becomes 150 at 0 places,
    // while 2.125 becomes 2.13 at 2.
    int digits;
    // Number of items at that price; it raises the cap of a money discount, since 300 off a price
    // of 250 gives 250 for one item but 300 for two.
    qint64 quantityItem;
    double expected;
};

} // namespace

TEST(PromotionApplyValue, Table)
{
    // A percent discount is limited per unit before the quantity multiplies it: 50 % of 1000 is
    // 500, the limit makes it 100, and three units give 300. A money discount has its quantity
    // held under the price: 3 times 100 is 300, but a price of 250 leaves 250. Vouchers skip the
    // price altogether, and a keyed amount replaces their value: 300 times 2 is 600. A value type
    // that is neither percent nor money gives 0.
    const ApplyCase cases[] = {
        {"voucher ignores the price", make("Voucher", "", 500, 2), 1, 0, 1, 1000},
        {"voucher keyed value wins", make("Voucher", "percent", 500, 2, 0, 300), 99999, 0, 1, 600},
        {"voucher of one unit", make("Voucher", "", 1000, 1), 0, 2, 1, 1000},
        {"percent rounded to the places", make("Discount", "percent", 10), 1234.5, 2, 1, 123.45},
        {"percent capped by limit", make("Discount", "percent", 10, 1, 100), 1234.5, 2, 1, 100},
        {"percent times quantity", make("Discount", "percent", 10, 2), 1234.5, 2, 1, 246.9},
        {"percent limit then quantity", make("Discount", "percent", 50, 3, 100), 1000, 0, 1, 300},
        {"percent at 0 places", make("ItemDiscount", "percent", 15), 999, 0, 1, 150},
        {"money capped by price", make("ItemDiscount", "money", 300), 250, 0, 1, 250},
        {"money cap is price times items", make("ItemDiscount", "money", 300), 250, 0, 2, 300},
        {"money capped by limit", make("ItemDiscount", "money", 300, 1, 200), 250, 0, 2, 200},
        {"money half away from zero", make("Discount", "money", 2.5), 10, 0, 1, 3},
        {"money keeps cents", make("Discount", "money", 2.125), 10, 2, 1, 2.13},
        {"money of 12.34 with cents", make("Discount", "money", 12.34), 100, 2, 1, 12.34},
        {"money times quantity", make("Discount", "money", 100, 3), 1000, 0, 1, 300},
        {"money quantity over the cap", make("Discount", "money", 100, 3), 250, 0, 1, 250},
        {"unknown value type", make("Discount", "amount", 100), 1000, 0, 1, 0},
        {"service without value type", make("Service", "", 10), 1000, 0, 1, 0},
    };
    for (const ApplyCase &c : cases) {
        // EXPECT_DOUBLE_EQ allows a few units in the last place, so products such as 123.45 times
        // 2 need not match bit for bit.
        EXPECT_DOUBLE_EQ(c.promotion.getApplyValueItem(c.price, c.digits, c.quantityItem),
                         c.expected)
            << c.what;
    }
}

TEST(Promotion, DecodesDefaultsAndEncodesEveryKeyInOrder)
{
    const Promotion p = Promotion::fromJson(Json::object());
    EXPECT_EQ(p.quantity, 1);
    EXPECT_EQ(p.btnbColor, QStringLiteral("000000"));
    EXPECT_EQ(p.isPriceChange, QStringLiteral("0"));
    EXPECT_FALSE(p.isSelected);
    // Compared with false rather than tested with EXPECT_FALSE, because this field can also be
    // unset, and an unset value would pass there too.
    EXPECT_EQ(p.isPaymentSelected, false);
    EXPECT_EQ(p.isShowQR, false);

    const Json j = p.toJson();
    std::vector<std::string> keys;
    // Iteration follows the order in which the object holds its keys, so the list below checks the
    // sequence as well as the names.
    for (const auto &[key, value] : j.items())
        keys.push_back(key);
    // A key added to the encoder has to be entered here at the place where it is written.
    const std::vector<std::string> expected = {"payment_type",
                                               "payment_code",
                                               "promotion_id",
                                               "payment_name",
                                               "payment_value",
                                               "value_type",
                                               "apply_type",
                                               "customer_id",
                                               "qr_code",
                                               "limit",
                                               "promotion_sub_type",
                                               "issue_id",
                                               "items",
                                               "quantity",
                                               "customize_value",
                                               "monetary_value",
                                               "monetary_value_exclude_vat",
                                               "above_short_name",
                                               "below_short_name",
                                               "crm_source",
                                               "type_code",
                                               "btnbcolor",
                                               "btnfcolor",
                                               "promotion_taxs",
                                               "isPaid",
                                               "isPaymentSelected",
                                               "isShowQR",
                                               "is_change_price",
                                               "apply_for_items"};
    EXPECT_EQ(keys, expected);
    // Encoding, decoding and encoding again must give the same text, so no default turns into
    // something else on the way.
    EXPECT_EQ(j.dump(), Promotion::fromJson(j).toJson().dump());
    EXPECT_EQ(j["payment_value"].dump(), "0.0");
}

// The ids are held as JSON values: a number and even an object come back as sent. The crm source
// passes through an enum instead, and the inner items are decoded as promotions themselves.
TEST(Promotion, RoundTripKeepsNestedRecordsAndAnyIds)
{
    const Json in = Json::parse(R"({
        "payment_type": "Discount", "payment_code": "D1", "promotion_id": 42,
        "payment_name": "Member", "payment_value": 10, "value_type": "percent",
        "customer_id": {"crm": "x"}, "promotion_sub_type": "Members", "issue_id": 7,
        "items": [{"payment_type": "Cash", "payment_value": 1000}], "quantity": 2,
        "crm_source": "LARKWOOD", "promotion_taxs": [{"tax_code": "01", "tax_value": 8}],
        "isPaid": true, "apply_for_items": ["A", "B"]})");
    const Promotion p = Promotion::fromJson(in);
    EXPECT_EQ(p.id, Json(42));
    EXPECT_EQ(p.crmSource, CRM_SOURCE::LARKWOOD);
    ASSERT_EQ(p.items.size(), 1);
    EXPECT_EQ(p.items[0].type, QStringLiteral("Cash"));
    EXPECT_EQ(p.applyForItems, (QList<QString>{QStringLiteral("A"), QStringLiteral("B")}));
    const Json out = p.toJson();
    EXPECT_EQ(out["customer_id"], in["customer_id"]);
    EXPECT_EQ(out["crm_source"], "LARKWOOD");
    // The 8 that came in goes out as 8.0, so the output cannot match the input as text; the last
    // check therefore compares the output with its own second pass.
    EXPECT_EQ(out["promotion_taxs"][0]["tax_value"].dump(), "8.0");
    EXPECT_EQ(Promotion::fromJson(out).toJson().dump(), out.dump());
}

// One wrong value per text: a fraction for a count, text for a number, an unknown enum name, a
// number for a flag, an object for a list, a number in a list of texts. An issue id of 7 is
// accepted in the round trip above, but 2.0 is not.
TEST(Promotion, RefusesWrongKinds)
{
    const char *bad[] = {
        R"({"quantity": 1.5})",       R"({"payment_value": "10"})",
        R"({"crm_source": "OTHER"})", R"({"isPaid": 1})",
        R"({"items": {}})",           R"({"apply_for_items": [1]})",
        R"({"issue_id": 2.0})",       R"({"promotion_taxs": [{"tax_value": "8"}]})",
    };
    // Each text is valid JSON, so the exception has to come from decoding; one of another type
    // would fail the check.
    for (const char *text : bad)
        EXPECT_THROW(Promotion::fromJson(Json::parse(text)), DecodeError) << text;
}

TEST(Promotion, EqualityAndCloneAndQuantity)
{
    Promotion a = make("Discount", "percent", 10);
    a.name = QStringLiteral("Member");
    a.code = QStringLiteral("M");
    Promotion b = a;
    // Neither the value nor the applied amount counts in equality or in the hash, so a promotion
    // is still found after its amounts change. The code does count, as the next change shows.
    b.value = 20;
    b.applyValueInclude = 5;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    b.code = QStringLiteral("N");
    EXPECT_NE(a, b);

    a.applyValueInclude = 100;
    a.btnbColor = QStringLiteral("FF0000");
    a.promotionTaxs.append(PromotionTax{});
    a.isPaymentSelected = true;
    // A clone starts without the results of an earlier run: the applied amount, the tax parts, the
    // button colour and the payment selection are reset, while the promotion's own value of 10
    // stays.
    const Promotion c = a.clone(1);
    EXPECT_EQ(c.applyValueInclude, 0);
    EXPECT_EQ(c.btnbColor, QStringLiteral("000000"));
    EXPECT_TRUE(c.promotionTaxs.isEmpty());
    // The selection is left unset and not false, which encodes as null.
    EXPECT_EQ(c.toJson()["isPaymentSelected"], nullptr);
    EXPECT_EQ(c.value, 10);

    Promotion q = make("Voucher", "", 100, 1);
    // The return value tells whether a unit was taken. At 0 the call answers false and leaves the
    // quantity alone, so it cannot go negative.
    EXPECT_TRUE(q.decreaseQuantity());
    EXPECT_EQ(q.quantity, 0);
    EXPECT_FALSE(q.decreaseQuantity());
    EXPECT_EQ(q.quantity, 0);
}

TEST(Promotion, DisplayTexts)
{
    Promotion percent = make("Discount", "percent", 15);
    // Percentages ignore the requested decimals and drop trailing zeros, so 15 shows as 15% even
    // at 2 places.
    EXPECT_EQ(percent.getDisplayValue(2), QStringLiteral("15%"));
    // A fraction of a percent is shown, whatever the currency's decimals.
    EXPECT_EQ(make("Discount", "percent", 12.5).getDisplayValue(0), QStringLiteral("12.5%"));
    EXPECT_EQ(make("ItemDiscount", "percent", 7.25).getDisplayValue(2), QStringLiteral("7.25%"));
    Promotion money = make("Discount", "money", 1000);
    EXPECT_EQ(money.getDisplayValue(0), QStringLiteral("1,000"));
    EXPECT_EQ(make("Discount", "money", 12345).getDisplayValue(0), QStringLiteral("12,345"));
    // With neither percent nor money as value type there is nothing to show, and the text is
    // empty.
    EXPECT_EQ(make("Cash", "", 0).getDisplayValue(0), QString());

    Promotion member = make("Discount", "percent", 10);
    member.name = QStringLiteral("Member");
    member.applyValueInclude = 1000;
    // A percent discount shows the amount it took off, then its name and rate. The rate has a
    // decimal here, unlike in getDisplayValue, and the currency sign passed in is not used.
    EXPECT_EQ(member.applyDisplayValue(0, QStringLiteral("$")),
              QStringLiteral("1,000 (Member[10.0%])"));

    Promotion card = make("Credit", "", 0);
    card.applyValueInclude = 1200;
    EXPECT_EQ(card.applyActualValue(0), QStringLiteral("1,200"));
    // A keyed amount takes the place of the applied one: 1,200 before, 500 from here on.
    card.customizeValue = 500;
    EXPECT_EQ(card.applyActualValue(0), QStringLiteral("500"));
    EXPECT_EQ(card.applyDisplayValue(0, QStringLiteral("$")), QStringLiteral("$500"));
    // Behind the amount the sign is set off by a space; in front of it there is none.
    EXPECT_EQ(card.applyDisplayValue(0, QStringLiteral("$"), CurrencyPosition::AfterAmount),
              QStringLiteral("500 $"));

    Promotion broken = make("ItemDiscount", "money", std::nan(""));
    broken.applyValueInclude = std::numeric_limits<double>::infinity();
    // An infinite amount shows as 0, and the call also writes 0 back to the field, so reading the
    // text changes the promotion. Later sums then start from a finite number.
    EXPECT_EQ(broken.applyActualValue(0), QStringLiteral("0"));
    EXPECT_EQ(broken.applyValueInclude, 0);
    // JSON has no form for NaN, so the value has to leave as an ordinary number.
    EXPECT_EQ(broken.toJson()["payment_value"].dump(), "0.0");

    for (const char *type : {"Cash", "Service", "CashIn", ""})
        EXPECT_EQ(make(type, "", 0).nameIconDisplay(), QStringLiteral("cash.png")) << type;
    EXPECT_EQ(make("ItemDiscount", "", 0).nameIconDisplay(), QStringLiteral("item-discount.png"));
}

TEST(Promotion, ExcludeTaxSpreadOverLineShares)
{
    // Builds a line with the three things the split reads: the tax type and rate from its product,
    // and the line's share of the bill.
    const auto line = [](const char *taxType, double rate, double share) {
        OrderItem it;
        it.product = std::make_shared<Product>();
        it.product->taxType = QString::fromLatin1(taxType);
        it.product->taxValue = rate;
        it.percentOnBill = share;
        return it;
    };
    Promotion p = make("Discount", "money", 0);
    p.applyValueInclude = 125;
    // With the tax inside the price, 125 at a rate of 25 is divided by 1.25 and gives 100.
    EXPECT_DOUBLE_EQ(p.caculateApplyValueExcludeTax({line("price_after_tax", 25, 1)}), 100);
    p.applyValueInclude = 250;
    // Each line takes half of 250. The first 125 has its tax removed and gives 100; the second is
    // priced before tax and stays 125, which makes 225.
    EXPECT_DOUBLE_EQ(p.caculateApplyValueExcludeTax(
                         {line("price_after_tax", 25, 0.5), line("price_before_tax", 10, 0.5)}),
                     225);
    // Without lines there is nothing to spread over, so the result is 0 although the applied
    // amount is still 250.
    EXPECT_DOUBLE_EQ(p.caculateApplyValueExcludeTax({}), 0);
    // A line without its product counts its part as it is instead of dividing by zero.
    OrderItem bare;
    bare.percentOnBill = 1;
    EXPECT_DOUBLE_EQ(p.caculateApplyValueExcludeTax({bare}), 250);
}

// Entries with the same tax code are summed field by field into the first one, for example 100 +
// 10 = 110 and 92 + 9 = 101. Other codes are appended in the order they arrive.
TEST(Promotion, PushPromotionTaxsMergesByCode)
{
    Promotion p;
    PromotionTax a{QStringLiteral("01"), 8, 100, 0, 92, 0, 0, 0};
    PromotionTax b{QStringLiteral("02"), 10, 50, 0, 45, 0, 0, 0};
    // The rate of 99 differs on purpose: the first entry's 8 must survive, because rates are not
    // added or replaced.
    PromotionTax a2{QStringLiteral("01"), 99, 10, 5, 9, 4, 1, 2};
    p.pushPromotionTaxs(a);
    p.pushPromotionTaxs(b);
    p.pushPromotionTaxs(a2);
    ASSERT_EQ(p.promotionTaxs.size(), 2);
    EXPECT_EQ(p.promotionTaxs[0].taxValue, 8);
    EXPECT_EQ(p.promotionTaxs[0].amountTaxExcludedSeparate, 110);
    EXPECT_EQ(p.promotionTaxs[0].amountTaxIncludedSeparate, 5);
    EXPECT_EQ(p.promotionTaxs[0].amountTaxExcludedCalcSeparate, 101);
    EXPECT_EQ(p.promotionTaxs[0].taxIncludedSeparate, 2);
    EXPECT_EQ(p.promotionTaxs[1].taxCode, QStringLiteral("02"));
    // Still shows 100.0 after the pushes, so the merge worked on the promotion's own entry and not
    // on the object passed in.
    EXPECT_EQ(a.toString(),
              QStringLiteral("{tax_code: 01, tax_value: 8.0, amount_tax_excluded_separate: 100.0, "
                             "amount_tax_included_separate: 0.0, "
                             "amount_tax_excluded_calc_separate: 92.0, "
                             "amount_tax_included_calc_separate: 0.0, tax_excluded_separate: 0.0, "
                             "tax_included_separate: 0.0}"));
}

// The row and the promotion share one voucher object, so each step on the row must also show in
// the voucher's quantity. The row's value follows as units times 1000.
TEST(PromotionDTO, VoucherChosenSeveralTimes)
{
    auto voucher = std::make_shared<Promotion>(make("Voucher", "", 1000, 1));
    PromotionDTO row = PromotionDTO::createDefaultObject(voucher);
    EXPECT_EQ(row.quantity, 1);
    EXPECT_EQ(row.value, 1000);
    EXPECT_FALSE(row.selected);
    row.increament(0);
    row.increament(0);
    EXPECT_EQ(row.quantity, 3);
    EXPECT_EQ(voucher->quantity, 3);
    EXPECT_EQ(row.value, 3000);
    row.decreament(0);
    EXPECT_EQ(row.quantity, 2);
    EXPECT_EQ(row.value, 2000);
    row.decreament(0);
    // Two more steps bring the quantity from 2 to 0, and the extra one after that changes nothing,
    // in the row or in the voucher.
    row.decreament(0);
    EXPECT_EQ(row.quantity, 0);
    EXPECT_EQ(row.value, 0);
    row.decreament(0);
    EXPECT_EQ(row.quantity, 0);
    EXPECT_EQ(voucher->quantity, 0);

    PromotionDTO other = PromotionDTO::createDefaultObject(
        std::make_shared<Promotion>(make("Voucher", "", 1000, 5)));
    // The voucher behind this row still has 5 units and the other has 0, yet the rows are equal
    // once both values are 0, so that quantity is not part of the comparison.
    other.value = 0;
    EXPECT_EQ(row, other);
}
