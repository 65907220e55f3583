// Every printout of a bill added up: with receipts split by tax rate, each payment, voucher and
// discount of the bill appears once in total across its receipts, and the tax lines are the
// bill's tax at each rate (added on top or held in the prices).

#include "app/core/file_reader.h"
#include "app/core/number_format.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/domain/money/line_tree.h"
#include "app/printing/document_renderer.h"
#include "app/printing/documents/sales_receipt_content.h"
#include "app/printing/receipt_config.h"
#include "app/ui_kit/text_element.h"
#include "tests/support/scoped_settings.h"
#include "tests/support/test_env.h"
#include "tests/unit/domain_money/money_fixtures.h"

#include <gtest/gtest.h>

#include <map>

using namespace brevane;
using test::kAfterTax;
using test::kBeforeTax;
using test::makeLine;
using test::makeOrder;
using test::makePromotion;

namespace bill_printouts {

// The rows of a printed document that hold a label and an amount: label to amount, rows of one
// label added up.
std::map<QString, double> printedAmounts(std::unique_ptr<QWidget> document)
{
    // The plain pointer is taken before the document is moved into the renderer. It is used until
    // the rows are collected, so the renderer has to stay alive in this function.
    QWidget *root = document.get();
    const DocumentRenderer renderer(std::move(document));
    // The outer key is the vertical middle of a text, the inner key its left edge. Both maps are
    // ordered, so the first cell of a row is the leftmost and the last one the rightmost.
    std::map<int, std::map<int, QString>> rows;
    for (TextElement *text : root->findChildren<TextElement *>()) {
        // The document is never shown on a screen, so isVisible would be false for all texts.
        // Asking relative to the root leaves out just those hidden within the document.
        if (!text->isVisibleTo(root))
            continue;
        const QPoint at = text->mapTo(root, QPoint(0, 0));
        // Comparing middles keeps texts of different heights in one row: one at y 100 with height
        // 20 and one at y 105 with height 10 both give 110.
        rows[at.y() + text->height() / 2][at.x()] = text->text();
    }
    std::map<QString, double> amounts;
    for (const auto &[middle, cells] : rows) {
        // A label and an amount make two cells. Item rows with price, quantity and total, and
        // headings of one cell, are passed over.
        if (cells.size() != 2)
            continue;
        QString digits;
        // Thousands separators and currency signs are dropped, so "-50,000 d" is read as -50000.
        for (QChar c : cells.rbegin()->second) {
            if (c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('.'))
                digits += c;
        }
        bool number = false;
        const double amount = digits.toDouble(&number);
        // A right-hand cell without digits leaves nothing to convert, and its row is not counted.
        if (number)
            amounts[cells.begin()->second] += amount;
    }
    return amounts;
}

// A till with a single currency: the amounts have no decimals, and the null destination leaves no
// second currency to convert to.
Pos billPos()
{
    Json currency = {{"origin_currency_value", 1},
                     {"origin", {{"code", "VND"}, {"decimal_digit", 0}, {"unit", "d"}}},
                     {"destination_currency_value", 1},
                     {"destination", nullptr},
                     {"stdate", "20260101"},
                     {"eddate", "20261231"}};
    return Pos::fromJson(Json{{"pos_no", "01"},
                              {"store_id", "ST01"},
                              {"primary_pos_no", "01"},
                              {"store_name", "Brevane Demo Bistro"},
                              {"open_date", "20260116"},
                              {"currency", currency}});
}

// The bill's tax at each rate as the store keeps it on the receipt: the tax of every line and
// topping line, added on top or held in its price.
std::map<QString, double> taxesOfTheLines(const Order &bill)
{
    // The key is the rate as text without trailing zeros, because the test builds the printed
    // label from it: 10 becomes "VAT (10%)". Lines of one rate add up under one key.
    std::map<QString, double> taxes;
    const auto add = [&taxes](const OrderItem &line) {
        taxes[trailingZero(line.taxValue)] += line.totalTax + line.totalTaxExclude;
    };
    for (const OrderItem &line : bill.items) {
        add(line);
        // The line itself was added just above; this call adds the lines of its toppings, each
        // under its own rate, which may differ from that of the line.
        money::forEachToppingLine(line, add);
    }
    return taxes;
}

// The cases below fill these fields by position, so a new or moved field means changing each of
// them.
struct BillCase
{
    // This becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char *name;
    QList<OrderItem> lines;
    qint64 voucherPieces;
    double voucherValue;
    double discountPercent; // 0: no bill discount
    double card;            // keyed on the card; 0: no card
    double cash;            // a note handed over; 0: no cash
};

// It fixes what the printed text depends on: date format, locale, language and receipt settings.
// The test finds rows by English labels such as "Cash", so another language would leave it without
// matches.
class BillPrintouts : public ::testing::TestWithParam<BillCase>
{
protected:
    BillPrintouts()
    {
        settings.config(
            [&](FileReader::Settings &s) { s.dateFormat = QStringLiteral("yyyy/MM/dd"); });
        Pipe::setLocaleOverride(QStringLiteral("en_US"));
        Translator::instance().setLanguage(QStringLiteral("en"));
        ReceiptConfig::reset();
    }
    // The override is shared by the whole process and would otherwise carry over into tests that
    // run later.
    ~BillPrintouts() override { Pipe::setLocaleOverride(QString()); }

    test::ScopedSettings settings;
    test::TempAppEnv env;
};

TEST_P(BillPrintouts, EachPaymentVoucherAndDiscountOnceAndTheTaxOfTheBill)
{
    const BillCase &c = GetParam();
    QList<PromotionPtr> promotions{makePromotion({.type = PaymentType::Voucher,
                                                  .value = c.voucherValue,
                                                  .quantity = c.voucherPieces,
                                                  .name = QStringLiteral("Gift")})};
    if (c.discountPercent > 0)
        promotions << makePromotion({.type = PaymentType::Discount,
                                     .value = c.discountPercent,
                                     .valueType = QStringLiteral("percent"),
                                     .name = QStringLiteral("Happy")});
    // The amount keyed in goes into customizeValue, while value stays 0.
    if (c.card > 0)
        promotions << makePromotion({.type = PaymentType::Credit,
                                     .value = 0,
                                     .customizeValue = c.card,
                                     .name = QStringLiteral("VISA")});
    if (c.cash > 0)
        promotions << test::cash(c.cash);
    Order bill = makeOrder(c.lines, promotions);
    // The discount, the cash received and the amount due are read from the bill after this call,
    // and the bill is split after it too.
    bill.estimatePro(0);
    ASSERT_GE(bill.due, 0) << "the bill is paid in full";

    std::map<QString, double> printed;
    // Amounts are added up per label over all receipts. A voucher of 30000 printed in full on both
    // receipts of a bill with two rates would come out as 60000 and fail.
    for (const Order &receipt : bill.separateOrderByTax(0)) {
        for (const auto &[label, amount] : printedAmounts(
                 PrintReceiptContent(billPos(), receipt, std::nullopt, std::nullopt, 1, {})
                     .build()))
            printed[label] += amount;
    }

    // A label that was never printed reads as 0 from the map, so a missing row fails here too. The
    // third case expects 2 x 25000 = 50000.
    EXPECT_EQ(printed[QStringLiteral("Gift")], c.voucherValue * double(c.voucherPieces));
    if (c.discountPercent > 0) {
        // Asserted because first() may not be called on an empty list.
        ASSERT_FALSE(bill.discountBillPromotions().isEmpty());
        // The case gives only a percentage, so the expected amount is taken from the promotion on
        // the bill.
        EXPECT_EQ(printed[QStringLiteral("Happy")],
                  bill.discountBillPromotions().first()->applyValueInclude);
    }
    if (c.card > 0) {
        EXPECT_EQ(printed[QStringLiteral("VISA")], c.card);
    }
    EXPECT_EQ(printed[QStringLiteral("Cash")], bill.cashReceived);
    for (const auto &[rate, tax] : taxesOfTheLines(bill)) {
        // Without this, a rate with no tax would equal the 0 that the map gives for a missing
        // label, and an unprinted tax line would pass.
        EXPECT_GT(tax, 0) << rate.toStdString();
        // The tax of a rate is rounded once, after its lines are added up, not line by line.
        EXPECT_EQ(printed[QStringLiteral("VAT (") + rate + QStringLiteral("%)")],
                  toPrecision(tax, 0))
            << rate.toStdString();
    }
}

// The number of rates grows from one to three, and with it the ways of splitting the bill. The
// second and third case mix tax held in the price with tax added on top.
INSTANTIATE_TEST_SUITE_P(
    SplitByTax, BillPrintouts,
    ::testing::Values(
        BillCase{"TaxHeldInThePricesOneRate",
                 {makeLine({.price = 175000, .taxType = kAfterTax, .taxValue = 10})},
                 1,
                 50000,
                 0,
                 0,
                 200000},
        BillCase{"TwoRatesVoucherDiscountCardAndCash",
                 {makeLine({.price = 100000, .taxType = kAfterTax, .taxValue = 10}),
                  makeLine({.price = 50000, .taxType = kBeforeTax, .taxValue = 8})},
                 1,
                 30000,
                 10,
                 50000,
                 100000},
        BillCase{"ThreeRatesAVoucherOfTwoPieces",
                 {makeLine({.price = 60000, .taxType = kAfterTax, .taxValue = 10}),
                  makeLine({.price = 30000, .taxType = kBeforeTax, .taxValue = 8}),
                  makeLine({.price = 45000, .taxType = kAfterTax, .taxValue = 5})},
                 2,
                 25000,
                 0,
                 0,
                 100000}),
    [](const ::testing::TestParamInfo<BillCase> &info) {
        return std::string(info.param.name);
    });

} // namespace bill_printouts
