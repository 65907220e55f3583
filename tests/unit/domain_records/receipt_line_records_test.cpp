/*
 * Checks the sums, texts, JSON form and equality of a receipt line, the display of a discount
 * value, and the e-payment record both alone and inside a DataRequest. The line tests all start
 * from one nested fixture and change either its JSON or a decoded copy. The discount test works
 * under a static locale override, which has to be set before formatting and handed back
 * afterwards.
 */
#include "app/domain/data_request.h"
#include "app/domain/epayment/e_payment_information.h"
#include "app/domain/receipt/receipt_main_item.h"

#include "app/core/pipe.h"

#include "tests/unit/domain_records/qt_printers.h"

#include <gtest/gtest.h>

using namespace brevane;

namespace {

// Toppings are nested two deep and "total_price" is 2 x 500 without them, so sums that skip a
// level or count toppings twice come out wrong. The two topping marks are set to true on purpose:
// a main line has to ignore them.
Json mainLine()
{
    return Json::parse(R"({"menu_code": "P1", "menu_name": "Pizza", "quantity": 2, "price": 500,
        "total_price": 1000, "tax_code": "T10", "tax_value": 10, "has_level_2": true,
        "is_optional_topping": true, "toppings": [
          {"menu_code": "C", "menu_name": "Cheese", "price": 100,
           "toppings": [{"menu_code": "E", "menu_name": "Extra", "price": 20}]},
          {"menu_code": "B", "menu_name": "Bacon", "price": 50, "service_flag": true}],
        "promotions": [{"payment_type": "ItemDiscount", "monetary_value": 30},
                       {"payment_type": "ItemDiscount", "monetary_value": 20}]})");
}

TEST(ReceiptMainItem, ToppingsAndAmounts)
{
    const ReceiptMainItem line = ReceiptMainItem::fromJson(mainLine());
    // The walk goes depth first: Extra follows its parent Cheese and comes before Bacon. The "[S]"
    // comes from Bacon's service flag.
    EXPECT_EQ(line.displayToppingTitle(), QStringLiteral("Cheese, Extra, [S] Bacon"));
    // One piece: 100 + 20 + 50 = 170 for the toppings, and 670 with the price of 500. For the
    // quantity of 2: 340 for the toppings, and 1000 + 340 = 1340 in all.
    EXPECT_EQ(line.toppingsPrice(), 170.0);
    EXPECT_EQ(line.priceWithToppings(), 670.0);
    EXPECT_EQ(line.totalToppingsPrice(), 340.0);
    EXPECT_EQ(line.totalPriceWithToppings(), 1340.0);
    // The discounts add up to 30 + 20 = 50 and are not taken off the totals above.
    EXPECT_EQ(line.totalItemDiscountValue(), 50.0);
    EXPECT_TRUE(line.isNotEmptyToppingItems());
    // Just the three required keys: an empty tax code and a zero rate are accepted, and a line
    // without toppings gives an empty text.
    EXPECT_EQ(ReceiptMainItem::fromJson(
                  Json::parse(R"({"menu_code": "P", "tax_code": "", "tax_value": 0})"))
                  .displayToppingTitle(),
              QString());
}

TEST(ReceiptMainItem, JsonForm)
{
    const ReceiptMainItem line = ReceiptMainItem::fromJson(mainLine());
    // A main line never takes the topping marks from the reply, nor writes them.
    EXPECT_FALSE(line.hasLevel2);
    EXPECT_FALSE(line.isOptionalTopping);
    const Json out = line.toJson();
    std::vector<std::string> keys;
    for (const auto &[key, value] : out.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"menu_code", "menu_name", "quantity", "price",
                                              "total_price", "translate", "has_promotion",
                                              "is_half", "toppings", "promotions", "tax_code",
                                              "tax_value", "service_flag"}));
    EXPECT_EQ(out["toppings"][0].size(), 12u);
    // Compared as JSON because equality of lines leaves out the name and the tax, so a loss there
    // would go unseen.
    EXPECT_EQ(ReceiptMainItem::fromJson(out).toJson(), out);

    // For these keys an explicit null is refused just like a missing key; neither falls back to a
    // default.
    for (const char *key : {"tax_code", "tax_value", "menu_code"}) {
        Json missing = mainLine();
        missing.erase(key);
        EXPECT_THROW(ReceiptMainItem::fromJson(missing), DecodeError) << key;
        Json null = mainLine();
        null[key] = nullptr;
        EXPECT_THROW(ReceiptMainItem::fromJson(null), DecodeError) << key;
    }
    Json toppingWithoutCode = mainLine();
    // Takes the code from Extra, the topping inside a topping: an error at the second level still
    // refuses the whole line.
    toppingWithoutCode["toppings"][0]["toppings"][0].erase("menu_code");
    EXPECT_THROW(ReceiptMainItem::fromJson(toppingWithoutCode), DecodeError);
}

TEST(ReceiptMainItem, LinesThatDifferAreNotEqual)
{
    const ReceiptMainItem line = ReceiptMainItem::fromJson(mainLine());
    struct Change
    {
        const char *what;
        std::function<void(ReceiptMainItem &)> apply;
        bool equal;
    };
    // The last two rows state what does not count: lines that differ in name or tax alone are
    // equal. Whoever adds a field to the comparison has to extend this table and the hash
    // together.
    const Change changes[] = {
        {"menu code", [](ReceiptMainItem &l) { l.menuCode = QStringLiteral("P2"); }, false},
        {"quantity", [](ReceiptMainItem &l) { l.quantity = 3; }, false},
        {"price", [](ReceiptMainItem &l) { l.price = 600; }, false},
        {"half", [](ReceiptMainItem &l) { l.isHalf = true; }, false},
        {"discounts", [](ReceiptMainItem &l) { l.promotions.removeLast(); }, false},
        {"toppings", [](ReceiptMainItem &l) { l.toppings[1].price = 60; }, false},
        {"name only", [](ReceiptMainItem &l) { l.menuName = QStringLiteral("Pie"); }, true},
        {"tax only", [](ReceiptMainItem &l) { l.taxValue = 8; }, true},
    };
    for (const Change &c : changes) {
        ReceiptMainItem other = line;
        c.apply(other);
        EXPECT_EQ(other == line, c.equal) << c.what;
        // The hash is checked for equal lines only, since different lines may share a hash by
        // chance.
        if (c.equal) {
            EXPECT_EQ(qHash(other), qHash(line)) << c.what;
        }
    }
}

TEST(ReceiptItemDiscount, ValueDisplay)
{
    // Fixes the comma and the point expected in "1,234.50", which would otherwise follow the
    // locale in use.
    Pipe::setLocaleOverride(QStringLiteral("en_US"));
    ReceiptItemDiscount d;
    d.paymentValue = 15;
    d.valueType = QStringLiteral("percent");
    // The argument 2 has no effect on percentages, which show one decimal here; the money value
    // below does get its two decimals. An empty value type gives an empty text.
    EXPECT_EQ(d.getPaymentValueDisplay(2), QStringLiteral("15.0%"));
    d.paymentValue = 12.5;
    EXPECT_EQ(d.getPaymentValueDisplay(2), QStringLiteral("12.5%"));
    d.valueType = QStringLiteral("money");
    d.paymentValue = 1234.5;
    EXPECT_EQ(d.getPaymentValueDisplay(2), QStringLiteral("1,234.50"));
    d.valueType.clear();
    EXPECT_EQ(d.getPaymentValueDisplay(2), QString());
    // The override is static and outlives this test, so en_US must not stay set for the tests that
    // follow.
    Pipe::setLocaleOverride(QString());
}

TEST(EPaymentInformation, DefaultsAndKinds)
{
    const EPaymentInformation paid = EPaymentInformation::fromJson(Json{{"status", "0"}});
    EXPECT_TRUE(paid.isPaid());
    // Comparing the dumped text fixes the key order and shows that fields left at their defaults
    // are written too.
    EXPECT_EQ(paid.toJson().dump(), R"({"qr_code_url":"","status":"0","expire_at":0,)"
                                    R"("data_return_type":0,"redirect_url":""})");
    EXPECT_EQ(EPaymentInformation::fromJson(paid.toJson()), paid);
    // Kinds are not converted in either direction: digits in a text are no number, and the number
    // 0 is no status, although the text "0" means paid.
    EXPECT_THROW(EPaymentInformation::fromJson(Json{{"expire_at", "1700000000"}}), DecodeError);
    EXPECT_THROW(EPaymentInformation::fromJson(Json{{"data_return_type", 1.5}}), DecodeError);
    EXPECT_THROW(EPaymentInformation::fromJson(Json{{"status", 0}}), DecodeError);
}

TEST(EPaymentInformation, RidesInTheSecondDisplayPayload)
{
    EPaymentInformation qr;
    qr.qrCodeUrl = QStringLiteral("https://pay.example/qr/1");
    qr.dataReturnType = EPaymentInformation::qrcodeImageUrl;
    qr.expireAt = 1768480200;
    const DataRequest shown{std::nullopt, std::nullopt, qr.toJson(), false};
    EXPECT_EQ(shown.toJson()["EPaymentInformation"], qr.toJson());
    EXPECT_EQ(EPaymentInformation::fromJson(shown.toJson()["EPaymentInformation"]), qr);

    // A payload with untouched e-payment information is the same as one without it.
    const DataRequest without{std::nullopt, std::nullopt, std::nullopt, false};
    // The last field differs as well, true against false, and the two requests still compare
    // equal, so that field does not decide equality here.
    EXPECT_EQ((DataRequest{std::nullopt, std::nullopt, EPaymentInformation{}.toJson(), true}),
              without);
    EXPECT_NE(shown, without);
}

} // namespace
