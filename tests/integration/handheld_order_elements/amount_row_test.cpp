/*
 * Places the order detail's amount rows on a test page of a signed-in handheld and checks the
 * text, levels, colours and fonts they end up with. Each test signs in with its currency first,
 * since the expected digits depend on it, and then pushes the page, because place() inserts into
 * that page's layout. place() also shows the element and pumps events, so positions and heights
 * are read after the layout has run.
 */
#include "tests/integration/handheld_order_elements/order_elements_fixture.h"

#include "app/view_mobile/screens/order_detail/amount_row.h"
#include "app/view_mobile/screens/order_detail/amount_row_bill_check.h"

namespace brevane::test {
namespace {

using mobile::AmountRow;
using mobile::AmountRowBillCheck;

class AmountRows : public HandheldOrderElements
{
protected:
    static ReceiptItemDiscount entry(const char *type, const char *name, qint64 quantity,
                                     double value)
    {
        ReceiptItemDiscount e;
        e.paymentType = QString::fromLatin1(type);
        e.paymentName = QString::fromLatin1(name);
        e.quantity = quantity;
        e.monetaryValue = value;
        return e;
    }
};

TEST_F(AmountRows, ListTheirEntriesAtTheCurrencysDigits)
{
    struct Case
    {
        const char *currency;
        double amount;
        QList<ReceiptItemDiscount> entries;
        QString amountText;
        QStringList descriptions;
        QStringList amounts;
    };
    // An entry with an empty name falls back on its type with "E-" in front: type "Discount" and
    // quantity 2 give "x2 (E-Discount)", while the name "Birthday" is shown as it is. USD amounts
    // get two decimals, 1234.5 becoming "1,234.50", but zero is a bare "0".
    const std::vector<Case> cases = {
        {"USD",
         1234.5,
         {entry("Discount", "", 2, 12.5), entry("Coupon", "Birthday", 1, 3)},
         QStringLiteral("1,234.50"),
         {QStringLiteral("x2 (E-Discount)"), QStringLiteral("x1 (Birthday)")},
         {QStringLiteral("12.50"), QStringLiteral("3.00")}},
        {"USD", 0, {}, QStringLiteral("0"), {}, {}},
        {"VND",
         185000,
         {entry("Voucher", "", 1, 50000)},
         QStringLiteral("185,000"),
         {QStringLiteral("x1 (E-Voucher)")},
         {QStringLiteral("50,000")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.currency) + " " + std::to_string(c.amount));
        // From the second case on a handheld is already running, so it is restarted before signing
        // in with the next currency.
        if (frame)
            restart();
        signIn(QStringLiteral("1111"), "S01", QString::fromLatin1(c.currency));
        pushTestPage();
        AmountRow &row =
            place(new AmountRow(QStringLiteral("Discount"), c.amount, QFont::Bold, c.entries));
        EXPECT_EQ(row.labelText()->text(), QStringLiteral("Discount"));
        EXPECT_EQ(row.amountText()->text(), c.amountText);
        EXPECT_EQ(row.entryDescriptions(), c.descriptions);
        EXPECT_EQ(row.entryAmounts(), c.amounts);
        // Without entries the row is one line: label and amount.
        const bool oneLine = row.labelText()->geometry().bottom() + 12 > row.height();
        EXPECT_EQ(oneLine, c.entries.isEmpty()) << row.height();
        // These two carry no expectations; they are placed for the picture saved below.
        place(new AmountRow(QStringLiteral("Total"), c.amount));
        place(new AmountRowBillCheck(QStringLiteral("Total"), c.amount, QFont::Bold, 18,
                                     QColor(CommonColor::blue500)));
        saveElementShot(*frame, QStringLiteral("amount_rows_") + QString::fromLatin1(c.currency) +
                                    (c.entries.isEmpty() ? QStringLiteral("_plain")
                                                         : QStringLiteral("_entries")));
    }
}

TEST_F(AmountRows, EachEntryStandsLevelWithItsAmount)
{
    signIn(QStringLiteral("1111"), "S01", QStringLiteral("USD"));
    pushTestPage();
    AmountRow &row = place(new AmountRow(QStringLiteral("Payment"), 80, QFont::Normal,
                                         {entry("Cash", "Cash", 1, 50), entry("Card", "", 3, 30)}));
    // Takes direct children only, so texts nested deeper in a column are not counted, and left[i]
    // pairs with right[i] by position.
    const auto lines = [](QWidget *column) {
        QList<TextElement *> texts =
            column->findChildren<TextElement *>(QString(), Qt::FindDirectChildrenOnly);
        return texts;
    };
    const QList<TextElement *> left =
        lines(row.findChild<QWidget *>(QStringLiteral("amountRowEntryNames")));
    const QList<TextElement *> right =
        lines(row.findChild<QWidget *>(QStringLiteral("amountRowEntryAmounts")));
    ASSERT_EQ(left.size(), 2);
    ASSERT_EQ(right.size(), 2);
    // The texts sit in two different columns, so both are mapped into the row's coordinates before
    // their heights are compared.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(left[i]->mapTo(&row, QPoint()).y(), right[i]->mapTo(&row, QPoint()).y());
    EXPECT_GT(right[0]->mapTo(&row, QPoint()).x(), left[0]->mapTo(&row, QPoint()).x());
}

TEST_F(AmountRows, TheBillCheckRowTakesTheCallersLook)
{
    signIn(QStringLiteral("1111"), "S01", QStringLiteral("USD"));
    pushTestPage();
    // Given just a label and an amount, the row is black; the second row passes its own weight,
    // pixel size and colour.
    AmountRowBillCheck &plain = place(new AmountRowBillCheck(QStringLiteral("Sub total"), 99.9));
    AmountRowBillCheck &change = place(new AmountRowBillCheck(
        QStringLiteral("Change"), 0, QFont::Bold, 20, QColor(CommonColor::malachite)));
    EXPECT_EQ(plain.amountText()->text(), QStringLiteral("99.90"));
    EXPECT_EQ(plain.amountText()->color(), QColor(Qt::black));
    EXPECT_EQ(change.amountText()->text(), QStringLiteral("0"));
    EXPECT_EQ(change.labelText()->color(), QColor(CommonColor::malachite));
    EXPECT_EQ(change.amountText()->textFont().pixelSize(), 20);
    EXPECT_GT(change.amountText()->textFont().weight(), plain.amountText()->textFont().weight());
    // Called on the class, without a row. The widget comes back empty and belongs to the caller,
    // hence the delete.
    QWidget *entries = AmountRowBillCheck::getTextWidgetsChild();
    EXPECT_TRUE(entries->findChildren<QWidget *>().isEmpty());
    delete entries;
}

} // namespace
} // namespace brevane::test
