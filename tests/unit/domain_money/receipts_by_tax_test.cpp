// The receipts of a bill split by tax against what the payment took.

#include "app/domain/money/receipts_by_tax.h"
#include "money_fixtures.h"

#include <gtest/gtest.h>

#include <optional>

namespace brevane {
namespace {

using test::cash;
using test::kAfterTax;
using test::makeLine;
using test::makeOrder;
using test::makePromotion;

// Lines priced with tax included, so each rate's part totals exactly its price.
Order billOf(const QList<QPair<double, double>> &priceAtRate, QList<PromotionPtr> promotions)
{
    QList<OrderItem> lines;
    for (const auto &[price, rate] : priceAtRate)
        lines.append(makeLine({.price = price, .taxType = kAfterTax, .taxValue = rate}));
    Order bill = makeOrder(std::move(lines), std::move(promotions));
    bill.estimatePro(0);
    return bill;
}

// The cash row a part's receipt prints.
double printedCash(const Order &part)
{
    double printed = 0;
    for (const PromotionPtr &row : part.paymentPromotions()) {
        if (row->isType(PaymentType::Cash))
            printed += row->value * double(row->quantity);
    }
    return printed;
}

double printedCard(const Order &part)
{
    double printed = 0;
    for (const PromotionPtr &row : part.creditPromotions())
        printed += row->keyedAmount();
    return printed;
}

TEST(ReceiptsByTax, TheReceiptsAddUpToWhatThePaymentTookAndNoneGivesBackWhatItDidNotTake)
{
    struct Case
    {
        const char *name;
        QList<QPair<double, double>> lines; // price, tax rate
        QList<PromotionPtr> promotions;
        std::optional<Receipt> recorded; // the server's receipt read back after a lost reply
        double total;                    // the bill as computed
        double cash;                     // what was taken
        double change;
        QList<double> cashShares;
        QList<double> changeShares;
    };
    Receipt recorded;
    recorded.cashReceived = 150000;
    recorded.cashChange = 47600;
    const QList<QPair<double, double>> twoRates{{42400, 10}, {60000, 8}};
    const Case cases[] = {
        {"cash typed",
         {{32400, 10}, {60000, 8}},
         {cash(110000)},
         std::nullopt,
         92400,
         110000,
         17600,
         {38571, 71429},
         {6171, 11429}},
        {"one note of 200,000", twoRates, {cash(100000, 2)}, std::nullopt, 102400, 200000, 97600,
         // 200,000 x 42,400 / 102,400 = 82,812.5
         {82813, 117187},
         {40413, 57187}},
        {"the server's receipt over the bill's notes", twoRates, {cash(100000, 2)}, recorded,
         102400, 150000, 47600, {62109, 87891}, {19709, 27891}},
        {"a card keyed and notes for the rest",
         twoRates,
         {makePromotion({.type = PaymentType::Credit, .customizeValue = 52400}),
          cash(50000, 2)},
         std::nullopt,
         102400,
         100000,
         50000,
         {41406, 58594},
         {20703, 29297}},
        // The part of a free line takes no cash: its receipt shows none, not the bill's notes.
        {"a free line at a rate of its own", {{100000, 10}, {0, 8}}, {cash(100000, 2)},
         std::nullopt, 100000, 200000, 100000, {200000, 0}, {100000, 0}},
        // Each part's share of 2 is a half: rounding each part on its own would print 3 of
        // change on the first three and take one back on the last.
        {"four even parts, change of 2",
         {{100, 10}, {100, 8}, {100, 5}, {100, 3}},
         {cash(402)},
         std::nullopt,
         400,
         402,
         2,
         {101, 100, 101, 100},
         {1, 0, 1, 0}},
        // A card pays most of the bill and most of the cash goes back: cut on its own, the
        // middle part's change (2) would pass its cash (1).
        {"a card for most of the bill, most of the cash given back",
         {{1, 10}, {1, 8}, {1, 5}},
         {makePromotion({.type = PaymentType::Credit, .customizeValue = 2}), cash(5)},
         std::nullopt,
         3,
         5,
         4,
         {2, 1, 2},
         {2, 1, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Order bill = billOf(c.lines, c.promotions);
        ASSERT_DOUBLE_EQ(bill.totalAmount, c.total);
        const QList<PromotionPtr> notes = bill.cashPromotions();
        const qint64 noteCount = notes.isEmpty() ? 0 : notes.first()->quantity;

        const QList<Order> parts = receiptsByTax(bill, TakenPayment::of(bill, c.recorded), 0);

        ASSERT_EQ(parts.size(), c.lines.size());
        QList<double> cashShares;
        QList<double> changeShares;
        double total = 0;
        double card = 0;
        for (const Order &part : parts) {
            cashShares << part.cashReceived;
            changeShares << part.change;
            total += part.totalAmount;
            card += printedCard(part);
            EXPECT_DOUBLE_EQ(printedCash(part), part.cashReceived) << "the receipt's cash row";
            EXPECT_GE(part.change, 0);
            EXPECT_LE(part.change, part.cashReceived);
        }
        EXPECT_EQ(cashShares, c.cashShares);
        EXPECT_EQ(changeShares, c.changeShares);
        EXPECT_DOUBLE_EQ(total, c.total);
        EXPECT_DOUBLE_EQ(card, bill.totalCreditPromotion());
        // The bill keeps its notes.
        if (!notes.isEmpty()) {
            EXPECT_EQ(bill.cashPromotions().first()->quantity, noteCount);
        }
    }
}

TEST(ReceiptsByTax, TipsAreSharedLikeTheCashAndABillWithoutRatesIsOneReceipt)
{
    Order bill = billOf({{300, 10}, {100, 8}}, {cash(500)});
    TakenPayment taken = TakenPayment::of(bill);
    taken.cashTip = 41;
    taken.creditTip = 9;
    const QList<Order> parts = receiptsByTax(bill, taken, 0);
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ((QList<double>{parts[0].cashTip, parts[1].cashTip}), (QList<double>{31, 10}));
    EXPECT_EQ((QList<double>{parts[0].creditTip, parts[1].creditTip}), (QList<double>{7, 2}));

    Order empty = makeOrder({}, {cash(500)});
    empty.estimatePro(0);
    const QList<Order> whole = receiptsByTax(empty, TakenPayment::of(empty), 0);
    ASSERT_EQ(whole.size(), 1);
    EXPECT_DOUBLE_EQ(whole[0].cashReceived, 500);
    EXPECT_DOUBLE_EQ(printedCash(whole[0]), 500);
}

} // namespace
} // namespace brevane
