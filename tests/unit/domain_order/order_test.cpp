/*
 * Checks how an order is decoded from the server's JSON, encoded again, copied and compared.
 * Several tests start from one order: the decoded reply fixture with a line appended as the
 * terminal would build it. The golden test compares or rewrites the encoded text, and the
 * stability test after it decodes that same file, so a changed reply fixture or encoder reaches
 * both. The other tests build small orders in place to pin defaults, refused input and the fields
 * that count in equality.
 */
#include "app/domain/order/order.h"
#include "tests/support/test_env.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace brevane;

namespace {

QString fixturePath(const char *name)
{
    // The macro has to be a string literal, since the compiler joins it to the folder name beside
    // it.
    return QStringLiteral(BREVANE_TEST_FIXTURES "/order/") + QString::fromLatin1(name);
}

// Throws when the file does not open, so a missing fixture ends the test with its name instead of
// being compared as empty text.
QByteArray readFixture(const char *name)
{
    QFile f(fixturePath(name));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing fixture " + std::string(name));
    return f.readAll();
}

// One tab per level and a closing newline are the layout of the golden files; a change here
// changes the text of all of them.
std::string pretty(const Json &j)
{
    return j.dump(1, '\t') + "\n";
}

// Compares with a golden file; BREVANE_UPDATE_GOLDEN=1 rewrites it instead.
void expectGolden(const char *name, const std::string &actual)
{
    // Being set is what counts, so even the value 0 switches to rewriting, and nothing is compared
    // in that run.
    if (qEnvironmentVariableIsSet("BREVANE_UPDATE_GOLDEN")) {
        QFile f(fixturePath(name));
        // A failed ASSERT returns from this helper alone; the calling test goes on with its next
        // check.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(actual.data(), static_cast<qint64>(actual.size()));
        return;
    }
    EXPECT_EQ(readFixture(name).toStdString(), actual) << name;
}

ProductOptionItem option(const char *code, const char *name, double price)
{
    ProductOptionItem i;
    i.code = QString::fromLatin1(code);
    i.name = QString::fromLatin1(name);
    i.price = price;
    i.quantity = 1;
    i.actualQuanlity = 1;
    i.index = 0;
    i.toppingType = QStringLiteral("showAndChoose");
    i.taxType = QStringLiteral("price_after_tax");
    i.taxCode = QStringLiteral("02");
    i.taxName = QStringLiteral("Standard");
    i.taxValue = 10;
    return i;
}

// A line just added on the terminal: option groups (one of them left empty), a comment.
OrderItem newLine()
{
    ProductOption size;
    size.title = QStringLiteral("Size");
    size.count = 1;
    size.parentProductCode = QStringLiteral("R200");
    size.index = 0;
    // Size gets an option while Extra below stays without items, which gives encoding one group to
    // keep and one to drop.
    size.items = {option("O1", "Large", 200)};
    ProductOption extra;
    extra.title = QStringLiteral("Extra");
    extra.parentProductCode = QStringLiteral("R200");
    extra.index = 1;

    auto product = std::make_shared<Product>();
    product->code = QStringLiteral("R200");
    product->name = QStringLiteral("Miso ramen");
    product->price = 1200;
    product->taxType = QStringLiteral("price_after_tax");
    product->taxCode = QStringLiteral("02");
    product->taxName = QStringLiteral("Standard");
    product->taxValue = 10;

    OrderItem line;
    line.menuCode = product->code;
    line.menuName = product->name;
    line.quantity = 1;
    line.taxType = product->taxType;
    line.toppings = {size, extra};
    line.isNew = true;
    line.price = 1200;
    // The price holds 10 % tax: 1200 / 1.1 = 1090.91, rounded to cents.
    line.priceExcludeVat = 1090.91;
    line.totalPrice = 1200;
    line.totalPriceExcludeVat = 1090.91;
    line.product = product;
    line.toppingType = QStringLiteral("showAndChoose");
    line.storeId = QStringLiteral("S001");
    line.posId = QStringLiteral("P02");
    line.taxCode = product->taxCode;
    line.taxName = product->taxName;
    line.taxValue = 10;
    line.printStatus.reset();
    Comment spicy;
    spicy.code = QStringLiteral("C05");
    spicy.name = QStringLiteral("Extra spicy");
    line.comments = {spicy};
    return line;
}

// Decodes and builds afresh on each call, so a test may change its order without touching
// another's. The reply holds three lines, which puts the new one at index 3.
Order fixtureOrder()
{
    Order order = Order::fromJson(Json::parse(readFixture("order_reply.json").toStdString()));
    order.items.append(newLine());
    return order;
}

} // namespace

TEST(OrderJson, GoldenFiles)
{
    test::ManualClock clock(QDateTime(QDate(2026, 1, 15), QTime(19, 7)));
    Order order = fixtureOrder();
    // A line of its own for the first golden file, because encoding changes the line it runs on
    // and the order's line is encoded separately.
    OrderItem line = newLine();
    expectGolden("new_line.json", pretty(line.toJson()));
    expectGolden("order.json", pretty(order.toJson()));
    // Encoding took the empty option group off the line itself.
    EXPECT_EQ(order.items.last().toppings.size(), 1);
}

// The first pass may differ from the golden file, as the new line turns into a sent one. The
// second pass has to repeat the first exactly, so nothing keeps drifting when an order goes back
// and forth.
TEST(OrderJson, DecodingTheGoldenFileAndEncodingAgainIsStable)
{
    test::ManualClock clock(QDateTime(QDate(2026, 1, 15), QTime(19, 7)));
    const Json golden = Json::parse(readFixture("order.json").toStdString());
    const Json once = Order::fromJson(golden).toJson();
    const Json twice = Order::fromJson(once).toJson();
    EXPECT_EQ(pretty(once), pretty(twice));

    // Sent lines and the order's own values come back as they were written; the new line is a
    // sent line now, numbered by the server and without option groups.
    EXPECT_EQ(once["items"][0].dump(), golden["items"][0].dump());
    // Dumped text is compared because 10 and 10.0 are equal as JSON values but not as text.
    EXPECT_EQ(once["promotions"].dump(), golden["promotions"].dump());
    EXPECT_EQ(once["customer"].dump(), golden["customer"].dump());
    const Json &wasNew = once["items"][3];
    EXPECT_EQ(wasNew["is_new"], "printout");
    EXPECT_EQ(wasNew["order_turn"], 0);
    EXPECT_EQ(wasNew["nested_toppings"], Json::array());
}

TEST(OrderJson, DecodeRules)
{
    const Order o = Order::fromJson(Json::parse(readFixture("order_reply.json").toStdString()));
    // The total without tax is the plain sum of the top-level lines; the reply's tax list is
    // dropped for the money engine to refill.
    EXPECT_DOUBLE_EQ(o.billTotalPriceExcludeTax, 2000 + 1600 - 800);
    EXPECT_TRUE(o.taxList.isEmpty());
    EXPECT_EQ(o.dpseq, 3);
    // The order code stays the JSON value that was sent, here a number, and is not turned into
    // text.
    EXPECT_EQ(o.orderCode, Json(42));
    EXPECT_FALSE(o.isMappingTC);
    EXPECT_TRUE(o.isEmoney);
    ASSERT_TRUE(o.customer);
    EXPECT_EQ(o.customer->crmSource, CrmSource::LARKWOOD);
    ASSERT_EQ(o.promotions.size(), 2);
    EXPECT_EQ(o.items[2].fromOrderLine, 2);
    EXPECT_TRUE(o.items[2].isNegative);

    // An empty object decodes, so none of the keys is required; what follows are the values that
    // stand in for absent ones.
    const Order empty = Order::fromJson(Json::object());
    EXPECT_EQ(empty.guest, 1);
    EXPECT_EQ(empty.orderBy, QStringLiteral("0"));
    EXPECT_FALSE(empty.startAt);
    EXPECT_TRUE(empty.id.is_null());
    EXPECT_TRUE(empty.orderCode.is_null());
    EXPECT_FALSE(empty.dpseq);
    // Absent flags read as false here, while a newly constructed order encodes the same three as
    // true.
    EXPECT_FALSE(empty.isEmoney || empty.isMappingTC || empty.isConflictTC);
    EXPECT_FALSE(empty.customer);
    EXPECT_FALSE(empty.reservation);
    // A zero that was sent is kept; the default of 1 is for an absent key.
    EXPECT_EQ(Order::fromJson(Json{{"guest", 0}}).guest, 0);

    // A whole number is demanded by kind, not by value: 2.0 is refused for guest, whereas the next
    // check lets the integer 1500 into a field of type double.
    EXPECT_THROW(Order::fromJson(Json{{"guest", 2.0}}), DecodeError);
    EXPECT_EQ(Order::fromJson(Json{{"bill_total_price", 1500}}).billTotalPrice, 1500.0);

    const std::pair<const char *, Json> wrong[] = {
        {"store_code", 5},           {"is_paid", "true"},
        {"items", Json::array({1})}, {"taxList", {{"10", "80"}}},
        {"customer", {{"id", 1}}},   {"reservation_tablecheck", {{"start_at", "x"}}},
        {"promotions", "none"},      {"dpseq", 1.5},
    };
    // Each pair becomes an order with that single key, so a failure can come from nowhere else.
    for (const auto &[key, value] : wrong) {
        try {
            Order::fromJson(Json{{key, value}});
            ADD_FAILURE() << key << " decoded";
        } catch (const DecodeError &e) {
            // rfind from position 0 tests for a prefix, so a path that goes on into the value,
            // such as an index or an inner key, matches as well.
            EXPECT_EQ(e.path().rfind(key, 0), 0u) << e.what();
        }
    }
    try {
        Json bad = Json::parse(readFixture("order_reply.json").toStdString());
        bad["items"][0]["toppings"][0]["price"] = "150";
        Order::fromJson(bad);
        ADD_FAILURE() << "a topping line's text price decoded";
    } catch (const DecodeError &e) {
        // Here the full path is pinned: list indexes in brackets, inner keys after a dot.
        EXPECT_EQ(e.path(), "items[0].toppings[0].price");
    }
}

TEST(OrderJson, NewOrderDefaultsAndNullRules)
{
    Order o;
    const Json j = o.toJson();
    // The count makes an added or lost key show up even if no check below names it.
    EXPECT_EQ(j.size(), 57u);
    EXPECT_EQ(j["table_code"], nullptr);
    EXPECT_EQ(j["is_emoney"], true);
    EXPECT_EQ(j["is_mapping_tc"], true);
    EXPECT_EQ(j["is_conflict_tc"], true);
    // Amounts are written as doubles and counts as integers, which shows in the dump as 0.0
    // against 1.
    EXPECT_EQ(j["coupon"].dump(), "0.0");
    EXPECT_EQ(j["guest"].dump(), "1");
    EXPECT_EQ(j["taxList"], Json::object());
    EXPECT_FALSE(j.contains("subTotalAmount"));
    o.tableId = QStringLiteral("T1");
    o.taxList = {{QStringLiteral("10"), 80}, {QStringLiteral("8"), 16}};
    const Json k = o.toJson();
    EXPECT_EQ(k["table_code"], "T1");
    EXPECT_EQ(k["taxList"].dump(), R"({"10":80.0,"8":16.0})");
}

TEST(OrderJson, LeavesTheCustomerPasswordOut)
{
    const Order order = fixtureOrder();
    // Proves that decoding did read the password; without this the checks below could pass on an
    // order that had none.
    ASSERT_EQ(order.customer->password, QStringLiteral("crm-pass"));
    const Json sent = order.toJson();
    EXPECT_FALSE(sent["customer"].contains("password"));
    EXPECT_EQ(sent["customer"]["id"], "CUS-1");
    // Searches the whole text, so the value may not turn up under another key either.
    EXPECT_EQ(sent.dump().find("crm-pass"), std::string::npos);
}

TEST(Order, CopiesCloneEqualityAndStartTime)
{
    Order order = fixtureOrder();
    const Order copy = order.copyWith();
    EXPECT_TRUE(copy.id.is_null());
    // The reply carries a dpseq of 3, so a plain copy drops it, and the equality below shows that
    // it does not count.
    EXPECT_FALSE(copy.dpseq);
    EXPECT_EQ(copy, order);
    EXPECT_EQ(copy.promotions[0].get(), order.promotions[0].get());
    EXPECT_EQ(copy.customer.get(), order.customer.get());
    EXPECT_NE(&copy.items[0], &order.items[0]);
    copy.promotions[0]->applyValueInclude = 123; // the engine run on a copy shows on the source
    EXPECT_EQ(order.promotions[0]->applyValueInclude, 123);

    // The guest count is outside equality, as the pair further down shows, so the shorter list of
    // lines makes these two differ.
    const Order fewer = order.copyWith(2, QList<OrderItem>{order.items[0]});
    EXPECT_EQ(fewer.guest, 2);
    EXPECT_EQ(fewer.items.size(), 1);
    EXPECT_NE(fewer, order);

    order.taxList = {{QStringLiteral("10"), 80}};
    order.billTotalPriceExcludeTax = 77;
    order.subTotalAmount = 5;
    // Unlike a decoded order, a clone takes over the total without tax and the tax list as they
    // stand: 77 survives instead of a new sum of the lines. The subtotal goes back to 0.
    const Order clone = order.clone();
    EXPECT_EQ(clone.taxList, order.taxList);
    EXPECT_EQ(clone.billTotalPriceExcludeTax, 77);
    EXPECT_EQ(clone.subTotalAmount, 0);
    EXPECT_FALSE(clone.items.last().isNew);
    EXPECT_EQ(clone.items.last().orderTurn, 0);
    // A clone has promotions of its own, so work on it does not reach the source as it does with
    // copyWith.
    EXPECT_NE(clone.promotions[0].get(), order.promotions[0].get());
    EXPECT_EQ(clone.id, order.id);

    Order a;
    Order b;
    b.orderCode = "";
    b.guest = 9;
    b.billTotalPrice = 100;
    EXPECT_EQ(a, b);
    // Equal orders must hash alike, or hashed containers would treat them as different keys.
    EXPECT_EQ(qHash(a), qHash(b));
    b.tableId = QStringLiteral("T2");
    EXPECT_NE(a, b);

    Order timed;
    EXPECT_EQ(timed.displayStartTime(), QString());
    timed.startTime = QStringLiteral("0905");
    EXPECT_EQ(timed.displayStartTime(), QStringLiteral("09:05"));
}
