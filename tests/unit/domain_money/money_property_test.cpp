// Random orders through the money engine: whatever the lines, toppings, discounts, vouchers,
// service charge and payments, the amounts due, paid and returned keep their identities and no
// amount is NaN or infinite.

#include "money_fixtures.h"

#include "app/core/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace brevane {
namespace {

using test::kAfterTax;
using test::kBeforeTax;
using test::kNoTax;
using test::makeGroup;
using test::makeLine;
using test::makeOptionItem;
using test::makePromotion;
using test::treeSum;

// Builds one random order from a seed. Every draw comes from the single stream in m_random, so the
// order of calls decides the result: a fresh generator with the same seed, asked for places() and
// then order(), builds the same order again. Adding, removing or moving a draw changes everything
// drawn after it.
class OrderGenerator
{
public:
    explicit OrderGenerator(unsigned seed) : m_random(seed) {}

    // Takes one draw from the stream, so a replay has to call it before order() even when it
    // already knows the number of places.
    int places() { return chance(0.5) ? 0 : 2; }

    Order order(int places)
    {
        // amount() reads this, so it is set before the first line is built.
        m_places = places;
        Order order;
        // Zero lines is a wanted case: an empty order goes through the same checks as a full one.
        const int lines = between(0, 8);
        for (int i = 0; i < lines; ++i)
            order.items.append(line(/*depth*/ 0));

        // The index goes into the code, so two discounts on one bill are told apart as r0 and r1.
        const int discounts = between(0, 2);
        for (int i = 0; i < discounts; ++i)
            order.promotions.append(reduction(PaymentType::Discount, i));
        if (chance(0.3))
            order.promotions.append(makePromotion({.type = PaymentType::Voucher,
                                                   .value = amount(1, 300),
                                                   .quantity = between(1, 2)}));
        if (chance(0.4))
            order.promotions.append(makePromotion({.type = PaymentType::Service,
                                                   .value = double(between(1, 15)),
                                                   .valueType = QStringLiteral("percent")}));
        const int notes = between(0, 2);
        for (int i = 0; i < notes; ++i)
            order.promotions.append(makePromotion({.type = PaymentType::Cash,
                                                   .value = amount(1, 2000),
                                                   .quantity = between(1, 3),
                                                   .code = QStringLiteral("cash%1").arg(i)}));
        // Cash without notes is drawn only when there are none, because with notes the engine
        // takes the cash received from them.
        if (notes == 0 && chance(0.3))
            order.cashReceived = amount(0, 3000);
        const PaymentType keyedTypes[] = {PaymentType::Credit, PaymentType::EMoney,
                                          PaymentType::Unpaid};
        const int keyed = between(0, 2);
        // A customizeValue of 0 marks a payment that takes whatever is left, while a positive one
        // fixes its amount. Both payments may be of the same type, and one or both may take the
        // rest.
        for (int i = 0; i < keyed; ++i) {
            order.promotions.append(
                makePromotion({.type = keyedTypes[between(0, 2)],
                               .customizeValue = chance(0.4) ? amount(1, 1500) : 0,
                               .code = QStringLiteral("keyed%1").arg(i)}));
        }
        if (chance(0.3))
            order.cashTip = amount(1, 100);
        return order;
    }

private:
    // Calls itself for the toppings. Depth 0 is a line of the bill with up to two toppings, depth
    // 1 a topping with up to one of its own, and depth 2 ends the recursion, so one bill line
    // brings at most 1 + 2 + 2 = 5 lines.
    OrderItem line(int depth)
    {
        const QString taxTypes[] = {kBeforeTax, kAfterTax, kNoTax};
        const double rates[] = {0, 8, 10, 10.5};
        qint64 quantity = between(1, 4);
        // Only bill lines draw a quantity of 0, which the engine drops, or -1, which it counts as
        // a reduction.
        if (depth == 0 && chance(0.1))
            quantity = chance(0.5) ? 0 : -1;
        const double price = amount(0, 3000);
        // The price without tax is drawn apart from the tax type and rate, so price / 1.1 can meet
        // a rate of 8. The identities have to hold for such lines too.
        OrderItem line = makeLine({.price = price,
                                   .quantity = quantity,
                                   .taxType = taxTypes[between(0, 2)],
                                   .taxValue = rates[between(0, 3)],
                                   .priceExcludeVat = chance(0.5) ? price : price / 1.1,
                                   .serviceFlag = chance(0.5)});
        if (depth < 2) {
            const int toppings = between(0, depth == 0 ? 2 : 1);
            for (int i = 0; i < toppings; ++i) {
                OrderItem topping = this->line(depth + 1);
                // Four times in five a topping follows its parent's quantity, even when that is 0
                // or -1.
                topping.quantity = chance(0.8) ? quantity : between(1, 3);
                // The quantity was just replaced, so both line totals are computed again: a price
                // of 100 with quantity 3 gives 300.
                topping.totalPrice = topping.price * double(topping.quantity);
                topping.totalPriceExcludeVat = topping.priceExcludeVat * double(topping.quantity);
                line.toppingItems.append(topping);
            }
        }
        if (depth == 0 && chance(0.3)) {
            ProductOptionItem item = makeOptionItem(amount(0, 200), between(0, 2), between(0, 1),
                                                    taxTypes[between(0, 2)], rates[between(0, 3)]);
            if (chance(0.3))
                item.toppings = {makeGroup({makeOptionItem(amount(0, 50), between(0, 2))})};
            line.toppings = {makeGroup({item})};
        }
        // A line gets at most one item discount, and the test relies on this by reading only the
        // first promotion of a line.
        if (depth == 0 && chance(0.3))
            line.promotions = {reduction(PaymentType::ItemDiscount, 0)};
        return line;
    }

    // Either 1 to 50 percent or a fixed amount that can be larger than the price it reduces, so
    // reductions that exceed their base are covered as well.
    PromotionPtr reduction(PaymentType type, int index)
    {
        const bool percent = chance(0.5);
        PromotionPtr p = makePromotion(
            {.type = type,
             .value = percent ? double(between(1, 50)) : amount(1, 500),
             .valueType = percent ? QStringLiteral("percent") : QStringLiteral("money"),
             .quantity = chance(0.8) ? 1 : 2,
             .code = QStringLiteral("r%1").arg(index)});
        if (chance(0.2))
            p->limit = amount(1, 100);
        return p;
    }

    // An amount on the currency's grid.
    double amount(int low, int high)
    {
        const double whole = between(low, high);
        // With two places the cents are added on top of the whole part, so amount(1, 100) can
        // reach 100.99.
        return m_places == 0 ? whole : whole + between(0, 99) / 100.0;
    }

    // Both ends are included, which is why between(0, 3) can index an array of four.
    int between(int low, int high)
    {
        return std::uniform_int_distribution<int>(low, high)(m_random);
    }

    bool chance(double p) { return std::bernoulli_distribution(p)(m_random); }

    std::mt19937 m_random;
    int m_places = 2;
};

// Every number the order would send, and the amounts it keeps in memory.
void expectFinite(const Json &value, const std::string &path, QStringList &bad)
{
    // Recurses through objects and arrays and extends the path on the way, so a bad number is
    // reported by its place, in the form order.key[2].key. Integers and texts are passed over
    // because only a floating-point value can be NaN or infinite.
    if (value.is_number_float() && !std::isfinite(value.get<double>()))
        bad.append(QString::fromStdString(path));
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it)
            expectFinite(it.value(), path + "." + it.key(), bad);
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i)
            expectFinite(value[i], path + "[" + std::to_string(i) + "]", bad);
    }
}

// Returns an empty list when all checked amounts are finite. The caller compares with an empty
// list instead of a flag, so a failure prints the names of the bad fields.
QStringList nonFiniteFields(const Order &order)
{
    QStringList bad;
    expectFinite(order.toJson(), "order", bad);
    for (double kept : {order.subTotalAmount, order.subTotalWithDiscount}) {
        if (!std::isfinite(kept))
            bad.append(QStringLiteral("order subtotals"));
    }
    for (const OrderItem &line : order.items) {
        if (!std::isfinite(line.percentOnBill))
            bad.append(QStringLiteral("percentOnBill"));
    }
    for (const auto &[key, amount] : order.taxList) {
        if (!std::isfinite(amount))
            bad.append(QStringLiteral("taxList ") + key);
    }
    return bad;
}

// Adds what the engine wrote into the promotions, so the result has meaning only after
// estimatePro(). It is 0 when no promotion has the type.
double sumOf(const Order &order, PaymentType type)
{
    double sum = 0;
    for (const PromotionPtr &p : order.promotions) {
        if (p->isType(type))
            sum += p->applyValueInclude;
    }
    return sum;
}

TEST(MoneyProperties, RandomOrdersKeepTheirIdentities)
{
    constexpr unsigned kSeed = 20261214;
    for (int run = 0; run < 1000; ++run) {
        // Each order comes from its own seed, so a failing one can be built again and shown.
        OrderGenerator generate(kSeed + run);
        const int places = generate.places();
        Order order = generate.order(places);
        // The smallest step of the currency: 1 at zero places, 0.01 at two.
        const double unit = std::pow(10.0, -places);
        const double eps = 1e-6;
        SCOPED_TRACE(testing::Message() << "order " << run << " at " << places << " places");

        // The amount due is taken with the tips as they were; the run may then raise the cash tip.
        const double tipsBefore = order.cashTip + order.creditTip;
        const double cashTipBefore = order.cashTip;
        // Writes its results into the order and into the promotions it points to, so the input is
        // gone after this call.
        order.estimatePro(places);

        EXPECT_EQ(nonFiniteFields(order), QStringList{});
        for (const OrderItem &line : order.items)
            EXPECT_NE(line.quantity, 0);

        // The bill total is the subtotal less both discounts, plus added tax and service charge.
        const double billDiscounts = sumOf(order, PaymentType::Discount);
        double itemDiscounts = 0;
        double shares = 0;
        for (const OrderItem &line : order.items) {
            shares += treeSum(line, &OrderItem::totalDiscount);
            if (!line.promotions.isEmpty()) {
                const double discount = line.promotions.first()->applyValueInclude;
                itemDiscounts += discount;
                // The line amounts of an item discount add up to it.
                EXPECT_NEAR(treeSum(line, &OrderItem::totalDiscountIncludeVATForItemDics), discount,
                            eps);
            }
        }
        // The parts are added first and the sum is rounded once.
        EXPECT_NEAR(order.billDiscount, toPrecision(billDiscounts, places), eps);
        EXPECT_NEAR(order.itemDiscount, toPrecision(itemDiscounts, places), eps);
        // With no lines there is nothing to carry the shares.
        if (!order.items.isEmpty()) {
            EXPECT_NEAR(shares, billDiscounts, eps);
        }
        // The total is rounded and its parts need not be, hence half a unit of slack. For a line
        // of 1000 with 10 % tax and 10 % service: 1000 + 110 + 100 = 1210, where the 110 already
        // holds the tax on the charge.
        EXPECT_NEAR(order.totalAmount,
                    order.billTotalPrice - billDiscounts - itemDiscounts + order.taxInclude +
                        order.totalServiceCharge,
                    unit / 2 + eps);
        EXPECT_NEAR(toPrecision(order.totalAmount, places), order.totalAmount, eps);

        double taxListTotal = 0;
        for (const auto &entry : order.taxList)
            taxListTotal += entry.second;
        EXPECT_NEAR(taxListTotal, order.taxInclude, eps);

        // Paid, due and change.
        EXPECT_NEAR(order.credit, toPrecision(sumOf(order, PaymentType::Credit), places), eps);
        EXPECT_NEAR(order.emoney, toPrecision(sumOf(order, PaymentType::EMoney), places), eps);
        EXPECT_NEAR(order.accountReceivable, toPrecision(sumOf(order, PaymentType::Unpaid), places),
                    eps);
        // Positive means still owed, negative means paid too much. A bill of 100 with 150 in cash
        // gives -50, so nothing is due and 50 is change.
        const double balance = order.totalAmount + tipsBefore - order.cashReceived - order.coupon -
                               order.credit - order.emoney - order.accountReceivable;
        EXPECT_GE(order.due, 0);
        EXPECT_NEAR(order.due, std::max(0.0, toPrecision(balance, places)), eps);
        // Cards and e-money paying more than the bill leave the rest as the cash tip.
        EXPECT_GE(order.cashTip, cashTipBefore);
        // The new tip is the whole excess, not the old tip plus the excess: a card of 120 on a
        // bill of 100 leaves 20.
        if (order.cashTip != cashTipBefore) {
            EXPECT_NEAR(order.cashTip, order.credit + order.emoney - order.totalAmount, unit + eps);
        }
        if (order.cashReceived == 0) {
            EXPECT_EQ(order.change, 0);
        } else if (order.credit == 0 && order.emoney == 0 && order.totalAmount != 0) {
            EXPECT_NEAR(order.change, std::max(0.0, toPrecision(-balance, places)), eps);
        } else {
            // With a card, e-money or a zero total, two results are accepted: all the cash goes
            // back, or only what exceeds the balance.
            EXPECT_TRUE(order.change == order.cashReceived ||
                        std::abs(order.change - std::max(0.0, toPrecision(-balance, places))) < eps)
                << order.change;
        }
        EXPECT_GE(order.cashAmount, -eps);
        EXPECT_LE(order.cashAmount, order.cashReceived + eps);

        // A card, e-money or account payment that takes what is left leaves nothing due.
        bool payerTakesTheRest = false;
        for (const PromotionPtr &p : order.promotions) {
            if ((p->isType(PaymentType::Credit) || p->isType(PaymentType::EMoney) ||
                 p->isType(PaymentType::Unpaid)) &&
                p->customizeValue == 0)
                payerTakesTheRest = true;
        }
        if (payerTakesTheRest) {
            EXPECT_NEAR(order.due, 0, eps);
        }

        // Separating by tax shares every payment out in full.
        const QList<Order> parts = order.separateOrderByTax(places);
        // There is one part for each tax list entry, so an order without entries gives no parts
        // and the sums below are skipped.
        EXPECT_EQ(parts.size(), order.taxList.size());
        double cash = 0;
        double change = 0;
        for (const Order &part : parts) {
            EXPECT_EQ(nonFiniteFields(part), QStringList{});
            cash += part.cashReceived;
            change += part.change;
        }
        if (!parts.isEmpty()) {
            EXPECT_NEAR(cash, order.cashReceived, eps);
            EXPECT_NEAR(change, order.change, eps);
            // Parts keep the promotions at the positions they have in the order, which lets one
            // index pair them up.
            for (qsizetype i = 0; i < order.promotions.size(); ++i) {
                const Promotion &p = *order.promotions[i];
                double shared = 0;
                for (const Order &part : parts)
                    shared += part.promotions[i]->applyValueInclude;
                const double whole = p.customizeValue > 0 ? p.customizeValue : p.applyValueInclude;
                EXPECT_NEAR(shared, whole, eps) << p.type.toStdString();
            }
        }
        // The checks above do not stop the test, so all failures of this order are reported. The
        // run has changed the order, so its input is built again from the same seed; places() is
        // called just to consume its draw. The loop then ends at the first failing order.
        if (HasFailure()) {
            OrderGenerator again(kSeed + run);
            again.places();
            const Order input = again.order(places);
            ADD_FAILURE() << "the order was: " << input.toJson().dump();
            break;
        }
    }
}

} // namespace
} // namespace brevane
