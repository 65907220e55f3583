// The demo restaurant is shared by the demo and the integration tests; these checks keep it
// loadable, consistent and shaped like the records that decode it.

#include "app/domain/catalog/category.h"
#include "app/domain/catalog/comment_category.h"
#include "app/domain/catalog/product_dto.h"
#include "app/domain/order/category_recommend.h"
#include "app/domain/order/order.h"
#include "app/domain/order/payment_type.h"
#include "app/domain/order/product_recommend.h"
#include "app/domain/order/promotion.h"
#include "app/domain/pos.h"
#include "app/domain/reference/app_feature.h"
#include "app/domain/reference/currency.h"
#include "app/domain/reference/currency_rate.h"
#include "app/domain/reference/reason_message.h"
#include "app/domain/reference/system_language.h"
#include "app/domain/reference/system_variable.h"
#include "app/domain/reservation/reservation.h"
#include "app/domain/reservation/response_shop.h"
#include "app/domain/user.h"
#include "tests/support/store_server/demo_day.h"
#include "tests/support/store_server/store_server.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace brevane::test {
namespace {

const std::string kDemo = std::string(BREVANE_TEST_FIXTURES) + "/demo";

class DemoDataTest : public ::testing::Test
{
protected:
    StoreServer server{kDemo};
};

TEST_F(DemoDataTest, EveryStaffLevelSignsInWithItsPassword)
{
    const struct
    {
        const char *password;
        const char *code;
        const char *authority;
    } staff[] = {
        {"1111", "S01", "80"}, {"2222", "S02", "70"}, {"3333", "S03", "50"}, {"4444", "S04", "30"}};
    httplib::Client client("127.0.0.1", server.port());
    for (const auto &member : staff) {
        SCOPED_TRACE(member.code);
        const auto result = client.Post(
            "/api/pos/login/", Json{{"password", member.password}, {"login_id", nullptr}}.dump(),
            "application/json");
        ASSERT_TRUE(result);
        ASSERT_EQ(result->status, 200);
        const Json reply = Json::parse(result->body);
        EXPECT_EQ(reply["staff"]["code"], member.code);
        EXPECT_EQ(reply["staff"]["authority"], member.authority);
        EXPECT_TRUE(reply["staff"]["name"].is_string());
    }
}

TEST_F(DemoDataTest, PosRecordsCarryAMainCurrencyWithoutDecimals)
{
    const Json pos = server.data().get("pos");
    ASSERT_TRUE(pos.is_array());
    ASSERT_FALSE(pos.empty());
    for (const Json &record : pos) {
        EXPECT_EQ(record["store_id"], "ST01");
        EXPECT_TRUE(record["pos_status"] == "Opened" || record["pos_status"] == "Closed");
        const CurrencyRate rate = CurrencyRate::fromJson(record["currency"]);
        ASSERT_TRUE(rate.origin.has_value());
        EXPECT_EQ(rate.origin->code, QStringLiteral("VND"));
        EXPECT_EQ(rate.origin->decimalDigit, 0);
    }
}

TEST_F(DemoDataTest, MasterListsDecode)
{
    const Json store = server.data().get("store");
    for (const Json &c : store["currencies"])
        EXPECT_NO_THROW(Currency::fromJson(c));
    for (const Json &f : store["features"])
        EXPECT_NO_THROW(AppFeature::fromJson(f));
    for (const Json &v : store["system_variables"])
        EXPECT_NO_THROW(SystemVariable::fromJson(v));
    for (const Json &r : store["delete_reasons"])
        EXPECT_NO_THROW(ReasonMessage::fromJson(r));
    for (const Json &l : store["menu_languages"])
        EXPECT_NO_THROW(SystemLanguage::fromJson(l));
}

TEST_F(DemoDataTest, ThreeAreasOfTablesWithKnownStatusesAndOneTableInEachLegendColour)
{
    const Json tables = server.data().get("tables");
    std::set<std::string> areas;
    for (const Json &area : tables["areas"])
        areas.insert(area["tag_number"].get<std::string>());
    EXPECT_EQ(areas.size(), 3u);
    const std::set<std::string> statuses = {
        "Ready",     "reserved", "Order", "Check", "clearing",   "Keep",       "momo",
        "tto_check", "Escort",   "merge", "busy",  "PrintError", "PrintCheck", "CheckBill"};
    std::set<std::string> codes;
    std::set<std::string> shown;
    for (const Json &table : tables["tables"]) {
        EXPECT_TRUE(codes.insert(table["table_code"].get<std::string>()).second);
        EXPECT_TRUE(areas.count(table["tag_number"].get<std::string>()));
        EXPECT_TRUE(statuses.count(table["table_status"].get<std::string>()));
        shown.insert(table["table_status"].get<std::string>());
    }
    EXPECT_EQ(codes.size(), 22u);
    // The status legend's colours can all be seen on the demo floor.
    for (const char *status : {"Ready", "Escort", "Order", "Check", "merge", "tto_check", "momo",
                               "reserved", "PrintError", "PrintCheck"})
        EXPECT_TRUE(shown.count(status)) << status;
}

// The records decode every demo document the way the terminal will receive them; on the desktop
// layout each seeded product keeps its own cell, so none is lost to the grid.
TEST_F(DemoDataTest, RecordsDecodeTheDemoDocuments)
{
    QStringList roles;
    for (const Json &member : server.data().get("staff"))
        roles << User::fromJson(member).getUserRoleName();
    EXPECT_EQ(roles, (QStringList{QStringLiteral("Manager"), QStringLiteral("Leader"),
                                  QStringLiteral("Cashier"), QStringLiteral("Order")}));

    for (const Json &record : server.data().get("pos")) {
        const Pos pos = Pos::fromJson(record);
        ASSERT_TRUE(pos.currency && pos.currency->origin);
        EXPECT_EQ(pos.currency->origin->decimalDigit, 0);
    }

    int seeded = 0, shown = 0;
    for (const Json &category : server.data().get("catalog")) {
        for (const Json &sub : category["classes"])
            seeded += static_cast<int>(sub["items"].size());
        for (const SubCategory &sub :
             Category::fromJson(category, CatalogLayout::Desktop).subCategories) {
            for (const Product &product : sub.products)
                shown += product.display ? 1 : 0;
        }
    }
    EXPECT_EQ(shown, seeded);

    int comments = 0;
    for (const Json &category : server.data().get("comments")) {
        for (const SubCommentCategory &sub :
             CommentCategory::fromJson(category).subCommentCategories) {
            for (const Comment &comment : sub.comments)
                comments += comment.display ? 1 : 0;
        }
    }
    EXPECT_EQ(comments, 9);
}

// Each product sits in a cell of its sub-category's grid and carries the keys its record
// requires; option groups name display modes the records know.
TEST_F(DemoDataTest, CatalogCellsFitTheirGridsAndCarryRequiredKeys)
{
    const std::set<std::string> modes = {"showAndChoose", "show", "noShow"};
    std::set<std::string> codes;
    int products = 0, groups = 0, nestedGroups = 0;
    const std::function<void(const Json &)> checkGroup = [&](const Json &group) {
        ++groups;
        EXPECT_TRUE(modes.count(group["topping_type"].get<std::string>()));
        // What comes with the product fills its group exactly, so the group can be completed.
        if (group["topping_type"] == "showAndChoose" && !group["no_check"].get<bool>()) {
            std::int64_t fixed = 0;
            for (const Json &item : group["items"])
                fixed += item["initial_quantity"].get<std::int64_t>();
            EXPECT_EQ(fixed, group["count"].get<std::int64_t>()) << group["title"];
        }
        for (const Json &item : group["items"]) {
            EXPECT_TRUE(item["menu_code"].is_string());
            EXPECT_TRUE(item["initial_quantity"].is_number_integer());
            // An item names the group it belongs to.
            EXPECT_EQ(item["index"], group["index"]) << item["menu_code"];
            for (const Json &nested : item["nested_toppings"]) {
                ++nestedGroups;
                checkGroup(nested);
            }
        }
    };
    for (const Json &category : server.data().get("catalog")) {
        EXPECT_TRUE(category["category_name"].is_string());
        for (const Json &sub : category["classes"]) {
            const int rows = sub["total_rows"].get<int>();
            const int columns = sub["total_columns"].get<int>();
            for (const Json &product : sub["items"]) {
                ++products;
                for (const char *key :
                     {"menu_name", "menu_code", "above_short_name", "below_short_name"})
                    EXPECT_TRUE(product[key].is_string()) << key;
                EXPECT_TRUE(codes.insert(product["menu_code"].get<std::string>()).second);
                EXPECT_GE(product["row"].get<int>(), 1);
                EXPECT_LE(product["row"].get<int>(), rows);
                EXPECT_GE(product["column"].get<int>(), 1);
                EXPECT_LE(product["column"].get<int>(), columns);
                // The product lists the display modes of its option groups.
                std::set<std::string> groupModes;
                for (const Json &group : product["toppings"]) {
                    EXPECT_EQ(group["parent_code"], product["menu_code"]);
                    checkGroup(group);
                    groupModes.insert(group["topping_type"].get<std::string>());
                }
                std::set<std::string> listed;
                for (const QString &mode :
                     QString::fromStdString(product["topping_type"].get<std::string>())
                         .split(QLatin1Char(','), Qt::SkipEmptyParts))
                    listed.insert(mode.toStdString());
                EXPECT_EQ(listed, groupModes) << product["menu_code"];
            }
        }
    }
    EXPECT_GE(products, 10);
    EXPECT_GE(groups, 4);
    EXPECT_GE(nestedGroups, 1);

    int comments = 0;
    for (const Json &category : server.data().get("comments"))
        for (const Json &sub : category["classes"])
            for (const Json &comment : sub["items"]) {
                ++comments;
                EXPECT_TRUE(comment["menu_code"].is_string());
            }
    EXPECT_GE(comments, 3);
}

// The payment screens find a category for each way of paying and promotions of every payment
// type; the sold-out records name products of the catalog.
TEST_F(DemoDataTest, MasterDataCoversEveryPaymentTypeAndSoldOutRecordsNameProducts)
{
    const Json masters = server.data().get("master_data");
    std::set<QString> categoryTypes, promotionTypes;
    for (const Json &category : masters["payment_categories"])
        categoryTypes.insert(Promotion::fromJson(category).type);
    for (const char *list : {"promotions", "e_promotions"}) {
        for (const Json &promotion : masters[list])
            promotionTypes.insert(Promotion::fromJson(promotion).type);
    }
    for (const QString &type : categoryTypes)
        EXPECT_TRUE(promotionTypes.count(type)) << type.toStdString();
    for (const char *type : {"Credit", "Voucher", "Discount", "Cash", "EMoney", "Unpaid", "CashIn",
                             "CashOut", "ItemDiscount", "Service"})
        EXPECT_TRUE(promotionTypes.count(QString::fromLatin1(type))) << type;

    std::set<std::string> products;
    for (const Json &category : server.data().get("catalog"))
        for (const Json &sub : category["classes"])
            for (const Json &product : sub["items"])
                products.insert(product["menu_code"].get<std::string>());
    const Json inventories = server.data().get("inventories");
    EXPECT_FALSE(inventories.empty());
    for (const Json &record : inventories) {
        const ProductDTO row = ProductDTO::fromJson(record);
        EXPECT_TRUE(products.count(row.menuCode.toStdString())) << row.menuCode.toStdString();
        EXPECT_EQ(row.storeCode, QStringLiteral("ST01"));
    }
}

// The day's orders: every one decodes with its lines, each line carries its order's keys and a
// catalog product, and the open ones are linked from their tables; reservations, the
// reservation-service shops and the recommendations decode too, and a reservation in use names
// an open order, or the paid one when it is paid.
TEST_F(DemoDataTest, OrdersReservationsShopsAndRecommendationsHangTogether)
{
    std::set<std::string> menuCodes;
    std::map<std::string, double> prices;
    for (const Json &category : server.data().get("catalog"))
        for (const Json &sub : category["classes"])
            for (const Json &product : sub["items"]) {
                menuCodes.insert(product["menu_code"].get<std::string>());
                prices[product["menu_code"].get<std::string>()] = product["price"].get<double>();
            }

    const Json tables = server.data().get("tables");
    std::map<std::int64_t, std::string> openOn;
    for (const Json &table : tables["tables"]) {
        if (table.contains("order_key"))
            openOn[table["order_key"]["order_sequence"].get<std::int64_t>()] =
                table["table_code"].get<std::string>();
    }
    int open = 0, paid = 0, deleted = 0;
    std::int64_t paidSequence = -1;
    for (const Json &record : server.data().get("orders")) {
        const Order order = Order::fromJson(record);
        ASSERT_FALSE(order.items.isEmpty());
        for (const Json &line : record["items"]) {
            EXPECT_EQ(line["order_sequence"], record["order_sequence"]);
            EXPECT_TRUE(menuCodes.count(line["menu_code"].get<std::string>()));
            // A line keeps its product's price as listed in "price_exclude_vat", as the till
            // writes it; the tax is taken out of it when amounts are worked out. A price already
            // without tax there would lose its tax twice.
            const std::string code = line["menu_code"].get<std::string>();
            EXPECT_EQ(line["price_exclude_vat"].get<double>(), prices[code]) << code;
            EXPECT_EQ(line["total_price_exclude_vat"].get<double>(),
                      prices[code] * line["quantity"].get<double>())
                << code;
        }
        const std::int64_t sequence = record["order_sequence"].get<std::int64_t>();
        if (order.isPaid) {
            // The order of the day before, paid in a split, stands apart from the 15th's.
            if (record["open_date"] == "20260115") {
                ++paid;
                paidSequence = sequence;
            }
        } else if (order.isDelete) {
            ++deleted;
        } else {
            ++open;
            EXPECT_EQ(openOn[sequence], order.tableId.toStdString());
        }
        // Only a second POS has orders open: the first one can always be settled.
        EXPECT_TRUE(order.isPaid || order.isDelete || order.posId != QStringLiteral("01"));
    }
    EXPECT_EQ(open, 2);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(deleted, 1);

    int today = 0;
    for (const Json &record : server.data().get("reservations")) {
        const Reservation reservation = Reservation::fromJson(record);
        today += reservation.startAt.startsWith(QStringLiteral("2026-01-15")) ? 1 : 0;
        // One in use names an open order; one paid names the paid order through its table, and
        // one paid lists no table at all.
        const std::string id = reservation.id.toStdString();
        if (reservation.isUsing && !reservation.posTablesIsPaid) {
            EXPECT_TRUE(openOn.count(reservation.orderCode.get<std::int64_t>())) << id;
        }
        if (reservation.isUsing && reservation.posTablesIsPaid &&
            !reservation.usedPosTables.isEmpty()) {
            EXPECT_EQ(reservation.usedPosTables[0]["order_sequence"], paidSequence) << id;
        }
    }
    EXPECT_GE(today, 4);

    const ResponseShop shops = ResponseShop::fromJson(server.data().get("tablecheck"));
    EXPECT_EQ(shops.shops.size(), 2);
    EXPECT_FALSE(shops.myshop);

    const Json recommendations = server.data().get("recommendations");
    for (const Json &category : recommendations["categories"])
        EXPECT_FALSE(CategoryRecommend::fromJson(category).products.isEmpty());
    for (const auto &[customer, products] : recommendations["products"].items()) {
        for (const Json &product : products)
            EXPECT_TRUE(menuCodes.count(ProductRecommend::fromJson(product).menucd.toStdString()))
                << customer;
    }
}

// The demo program serves the day as of today: dates move, the rest of the texts stays, and the
// main POS is closed and ready to open that day.
TEST_F(DemoDataTest, TheDemoDayMovesToTodayWithTheMainPosReadyToOpen)
{
    serveDemoRestaurantOn(server, QDate(2026, 12, 15));
    const Json pos = server.data().get("pos");
    ASSERT_EQ(pos.size(), 2u);
    EXPECT_EQ(pos[0]["pos_status"], "Closed");
    EXPECT_EQ(pos[0]["is_settle"], true);
    EXPECT_EQ(pos[0]["open_date"], "20261215");
    EXPECT_EQ(pos[1]["pos_status"], "Opened");
    EXPECT_EQ(pos[1]["open_date"], "20261215");
    EXPECT_EQ(pos[1]["currency"]["stdate"], "20261201") << "the rate still holds today";
    const Json orders = server.data().get("orders");
    EXPECT_EQ(orders[0]["open_date"], "20261215");
    EXPECT_EQ(orders[0]["start_at"], "2026-12-15T11:40:00");
    // The orders keep their places around the day: the split-paid order of the day before stays
    // the day before.
    for (const Json &order : orders)
        EXPECT_EQ(order["open_date"], order["order_sequence"] == 16 ? "20261214" : "20261215");
    const Json reservations = server.data().get("reservations");
    EXPECT_EQ(reservations[0]["start_at"], "2026-12-15T11:30:00+07:00");
    // Phone numbers and bar codes are not dates.
    EXPECT_NE(reservations.dump().find("0908123123"), std::string::npos);
    EXPECT_NE(server.data().get("catalog").dump().find("8930001000101"), std::string::npos);
}

// A receipt's sum of a line with its toppings, two levels down.
double lineWithToppings(const Json &line)
{
    double amount = line.value("total_price", 0.0);
    for (const Json &topping : line.value("toppings", Json::array()))
        amount += lineWithToppings(topping);
    return amount;
}

// Every receipt adds up in itself: what was paid is its total and tip (a check bill has taken
// nothing yet), and its stored figures are those of its lines.
void expectReceiptsAddUp(const Json &receipts)
{
    ASSERT_TRUE(receipts.is_array());
    for (const Json &r : receipts) {
        SCOPED_TRACE("receipt " + r["posno"].get<std::string>() + " #" +
                     std::to_string(r["receipt_number"].get<std::int64_t>()));
        const double paid = r["cash"].get<double>() + r["credit"].get<double>() +
                            r["coupon"].get<double>() + r["other"].get<double>();
        const double tip = r["tip"].get<double>();
        EXPECT_EQ(tip, r["cashtip"].get<double>() + r["credittip"].get<double>());
        if (r["status"] == "CheckBill") {
            EXPECT_EQ(paid + tip, 0) << "a check bill has taken nothing yet";
        } else {
            EXPECT_EQ(paid, r["total_amount"].get<double>() + tip);
        }

        double subtotal = 0, itemDiscounts = 0, untaxed = 0;
        for (const Json &item : r["items"]) {
            subtotal += lineWithToppings(item);
            if (item["tax_value"].get<double>() == 0)
                untaxed += lineWithToppings(item);
            for (const Json &promotion : item["promotions"])
                itemDiscounts += promotion["monetary_value"].get<double>();
        }
        EXPECT_EQ(r["subtotal"].get<double>(), subtotal);
        const double sales = subtotal - itemDiscounts - r["bill_discount"].get<double>();
        double taxedSales = 0;
        for (const Json &tax : r["tax_list"])
            taxedSales += tax["total_price"].get<double>();
        EXPECT_EQ(taxedSales, sales - untaxed) << "the tax rows cover the taxed sales";
        const double added = r["tax_on_not_taxed_items"].get<double>();
        EXPECT_EQ(r["total_amount"].get<double>(),
                  sales + added + r["service_charge"].get<double>());
        EXPECT_EQ(r["bill_total_price_exclude_promotions_and_include_tax"], r["total_amount"]);
        EXPECT_EQ(r["net_sales"].get<double>(), r["total_amount"].get<double>() - added);
    }
}

// What one unit of a line sells, as a text: its product and price, and beneath it each topping
// with its own units per unit of the line, the toppings in an order of their own so that the order
// they are listed in does not count.
std::string unitOf(const Json &line, std::int64_t lineUnits)
{
    std::vector<std::string> toppings;
    for (const Json &topping : line.value("toppings", Json::array())) {
        const std::int64_t units = topping.value("quantity", std::int64_t(0));
        toppings.push_back(std::to_string(units / std::max<std::int64_t>(1, lineUnits)) + "x" +
                           unitOf(topping, lineUnits));
    }
    std::sort(toppings.begin(), toppings.end());
    std::string unit = line.value("menu_code", std::string()) + "@" +
                       QString::number(line.value("price", 0.0), 'f', 0).toStdString();
    for (const std::string &topping : toppings)
        unit += "[" + topping + "]";
    return unit;
}

// The units `lines` sell, by what each sells.
using Units = std::map<std::string, std::int64_t>;
void addUnits(Units &units, const Json &lines)
{
    for (const Json &line : lines) {
        const std::int64_t quantity = line.value("quantity", std::int64_t(0));
        units[unitOf(line, quantity)] += quantity;
    }
}

// Whether every unit of `part` is one of `whole`'s.
bool heldBy(const Units &part, const Units &whole)
{
    return std::all_of(part.cbegin(), part.cend(), [&](const auto &sold) {
        const auto found = whole.find(sold.first);
        return found != whole.cend() && found->second >= sold.second;
    });
}

std::string unitsText(const Units &units)
{
    std::string text;
    for (const auto &[unit, count] : units)
        text += std::to_string(count) + " " + unit + "; ";
    return text;
}

// A receipt sells units of its order's lines, toppings and all: the receipts of an order that
// stand hold none its lines lack (those of a paid order hold every one), and a voided receipt held
// units of them too.
TEST_F(DemoDataTest, EveryReceiptSellsTheUnitsOfItsOrdersLines)
{
    std::map<std::string, Json> orders;
    for (const Json &order : server.data().get("orders"))
        orders[order["open_date"].get<std::string>() + "/" +
               std::to_string(order["order_sequence"].get<std::int64_t>())] = order;
    std::map<std::string, Units> standing;
    for (const Json &receipt : server.data().get("receipts")) {
        const std::string key = receipt["open_date"].get<std::string>() + "/" +
                                std::to_string(receipt["order_sequence"].get<std::int64_t>());
        SCOPED_TRACE("receipt " + receipt["posno"].get<std::string>() + " #" +
                     std::to_string(receipt["check_number"].get<std::int64_t>()) + " of " + key);
        ASSERT_TRUE(orders.count(key)) << "the order of the receipt";
        Units sold;
        addUnits(sold, receipt["items"]);
        if (!receipt.value("is_deleted", false))
            addUnits(standing[key], receipt["items"]);
        Units held;
        addUnits(held, orders[key]["items"]);
        EXPECT_TRUE(heldBy(sold, held)) << unitsText(sold) << " of " << unitsText(held);
    }
    for (const auto &[key, sold] : standing) {
        SCOPED_TRACE("order " + key);
        const Json &order = orders[key];
        Units held;
        addUnits(held, order["items"]);
        if (order.value("is_paid", false)) {
            EXPECT_EQ(unitsText(sold), unitsText(held)) << "its receipts paid all of it";
        } else {
            EXPECT_TRUE(heldBy(sold, held)) << unitsText(sold) << " of " << unitsText(held);
        }
    }
}

// A check bill still waiting for its payment is money the day has not taken: the server refuses
// to settle its POS, naming the check, until the bill is paid or recalled.
TEST_F(DemoDataTest, AnOpenCheckBillStopsTheSettleOfItsPos)
{
    httplib::Client client("127.0.0.1", server.port());
    const auto login =
        client.Post("/api/pos/login/", Json{{"password", "1111"}, {"login_id", nullptr}}.dump(),
                    "application/json");
    ASSERT_TRUE(login);
    const httplib::Headers staff{
        {"Authorization", "Bearer " + Json::parse(login->body)["token"].get<std::string>()}};
    const auto settle = [&] {
        const Json body = {{"command", "Settle"},
                           {"pos_data", {{"pos_no", "01"}, {"store_id", "ST01"}}},
                           {"cash_data", Json::array()}};
        return client.Put("/api/pos/", staff, body.dump(), "application/json");
    };
    const auto validate = [&] {
        return client.Get("/api/pos/validate-for-settle/?pos_code=01&store_code=ST01", staff);
    };
    printDemoCheckBillOnPosOne(server);
    for (const auto &refused : {validate(), settle()}) {
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 400) << refused->body;
        EXPECT_NE(refused->body.find("checkBillNotPaid"), std::string::npos) << refused->body;
        EXPECT_NE(refused->body.find("\"2\""), std::string::npos) << refused->body;
    }
    EXPECT_FALSE(server.data().get("pos")[0]["is_settle"].get<bool>());

    // Recalled, the check stands in the way no more.
    server.data().update("receipts", [](Json &list) {
        for (Json &receipt : list)
            if (receipt["status"] == "CheckBill")
                receipt["is_deleted"] = true;
        return 0;
    });
    EXPECT_EQ(validate()->status, 200);
    EXPECT_EQ(settle()->status, 200);
    EXPECT_TRUE(server.data().get("pos")[0]["is_settle"].get<bool>());
}

TEST_F(DemoDataTest, EveryReceiptAddsUpAndTheMainPosOpensItsDayWithoutReceipts)
{
    expectReceiptsAddUp(server.data().get("receipts"));

    const QDate today(2026, 12, 15);
    serveDemoRestaurantOn(server, today);
    const std::string day = today.toString("yyyyMMdd").toStdString();
    const std::string dayText = today.toString("yyyy-MM-dd").toStdString();
    int ofMainPos = 0;
    for (const Json &r : server.data().get("receipts")) {
        if (r["posno"] != "01")
            continue;
        ++ofMainPos;
        EXPECT_NE(r["open_date"], day) << r["receipt_number"];
        EXPECT_NE(r["time_payment"].get<std::string>().substr(0, 10), dayText)
            << r["receipt_number"];
    }
    EXPECT_GT(ofMainPos, 0) << "its last day's receipts are still there";
    expectReceiptsAddUp(server.data().get("receipts"));
}

} // namespace
} // namespace brevane::test
