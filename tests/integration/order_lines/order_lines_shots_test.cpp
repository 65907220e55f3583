/*
 * Builds an order with five kinds of line, shows it on the order lines page and checks that the
 * price texts fit their width. The one test then goes on from that page to the resend pop-up and
 * the reason dialog, so each step relies on the one before having been closed or settled. Saving
 * pictures is a side branch: the taps, waits and checks run the same without a folder.
 */
#include "tests/integration/order_lines/order_lines_page.h"

#include "app/ui_kit/text_element.h"

#include <QDir>
#include <QPainter>

namespace brevane::test {
namespace {

// The right-hand column with every kind of line, grabbed at the terminal's size when
// BREVANE_SHOTS_DIR names a folder (pictures for review under <folder>/order_lines/). Drawing it
// is checked either way: no amount is cut.
class OrderLinesShots : public OrderLinesPage
{
protected:
    // The total follows from quantity and price: 2 at 65000 gives 130000, and a quantity of -1
    // gives -65000. Code and name are copied from a product made new on each call, so two lines
    // with the same code still have separate products.
    static OrderItem line(const char *code, const char *name, qint64 quantity, double price)
    {
        OrderItem it;
        it.product = std::make_shared<Product>();
        it.product->code = QString::fromLatin1(code);
        it.product->name = QString::fromLatin1(name);
        it.product->price = price;
        it.menuCode = it.product->code;
        it.menuName = it.product->name;
        it.quantity = quantity;
        it.price = price;
        it.totalPrice = price * quantity;
        it.taxType = QStringLiteral("price_after_tax");
        return it;
    }
    static Order richOrder()
    {
        Order order;
        order.storeId = QStringLiteral("ST01");
        order.openDate = QStringLiteral("20260115");
        order.orderCode = Json(1);

        OrderItem sent = line("F101", "Beef pho", 2, 65000);
        sent.orderTime = QStringLiteral("1145");
        sent.printStatus = QStringLiteral("Success");
        Comment noOnion;
        noOnion.name = QStringLiteral("No onion");
        sent.comments = {noOnion};

        OrderItem toppings = line("F201", "Broken rice with grilled pork chop", 1, 55000);
        toppings.orderTime = QStringLiteral("1150");
        toppings.printStatus = QStringLiteral("NotPrintedYet");
        OrderItem egg = line("T01", "Fried egg", 1, 10000);
        egg.menuName = QStringLiteral("Fried egg");
        OrderItem chili = line("T02", "Chili", 1, 0);
        chili.serviceFlag = true;
        // Filled from the inside out: the list takes a copy, so chili must be complete before it
        // goes into egg, and egg before it goes into the line.
        egg.toppingItems = {chili};
        toppings.toppingItems = {egg};

        OrderItem options = line("D201", "Iced milk coffee", 1, 35000);
        options.isNew = true;
        options.selected = true;
        ProductOption sugar;
        ProductOptionItem less;
        less.name = QStringLiteral("Less sugar");
        less.index = 1;
        sugar.items = {less};
        ProductOption extras;
        ProductOptionItem beef;
        beef.name = QStringLiteral("Extra beef");
        beef.price = 20000;
        // The two-level case: this option has a comment of its own and, in its toppings, a further
        // group holding "Thin slices".
        beef.hasLevel2 = true;
        beef.index = 4;
        Comment rare;
        rare.name = QStringLiteral("Rare");
        beef.comments = {rare};
        ProductOption cut;
        ProductOptionItem thin;
        thin.name = QStringLiteral("Thin slices");
        thin.index = 9;
        cut.items = {thin};
        beef.toppings = {cut};
        extras.items = {beef};
        options.toppings = {sugar, extras};

        OrderItem held = line("D202", "Iced tea", 3, 10000);
        held.isNew = true;
        held.printoutTemp = QStringLiteral("Hold");

        // Same code and price as the first line, but with quantity -1 the total is -65000, and the
        // line carries a reason.
        OrderItem reduction = line("F101", "Beef pho", -1, 65000);
        reduction.isNew = true;
        reduction.isNegative = true;
        reduction.reasonMessage = ReasonMessage{"R02", "Wrong order", "", ""};

        order.items = {sent, toppings, options, held, reduction};
        return order;
    }
    void save(const QString &name)
    {
        // Lets pending layout and painting finish before the grab. Standing ahead of the early
        // return, it gives runs without pictures the same timing.
        pumpEvents(50);
        const QByteArray dir = qgetenv("BREVANE_SHOTS_DIR");
        if (dir.isEmpty())
            return;
        const QString folder = QString::fromLocal8Bit(dir) + QStringLiteral("/order_lines");
        QDir().mkpath(folder);
        EXPECT_TRUE(page.grab().save(folder + QLatin1Char('/') + name));
    }
};

TEST_F(OrderLinesShots, EveryKindOfLineTheResendPopUpAndTheReasonDialog)
{
    terminal.signIn(QStringLiteral("1111"));
    build(richOrder());
    tableOrder->add(RefreshOrderItemsRequest{});
    settle();
    tableOrder->add(SelectOrderItemRequest{2, false});
    settle();
    // The nested toppings add no rows: egg and chili belong to the second item, so five items make
    // five rows.
    ASSERT_EQ(list->rows().size(), 5);
    typeDigits("12");
    for (OrderItemWidget *r : list->rows()) {
        // Measured against the width the text has now, so the page must be laid out before this
        // loop.
        for (auto *text : r->priceCell()->findChildren<TextElement *>())
            EXPECT_FALSE(text->isTruncated(text->width())) << text->text().toStdString();
    }
    save(QStringLiteral("order-lines.png"));

    tapName(0);
    ASSERT_NE(popup(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return popup()->isVisible(); }));
    if (!qgetenv("BREVANE_SHOTS_DIR").isEmpty()) {
        // The pop-up is a window of its own: drawn onto the page's picture where it stands.
        QPixmap shot = page.grab();
        // A window's position is in screen coordinates and has to be mapped into the page's before
        // drawing. The painter is ended before the pixmap is saved.
        QPainter p(&shot);
        p.drawPixmap(page.mapFromGlobal(popup()->pos()), popup()->grab());
        p.end();
        const QString folder =
            QString::fromLocal8Bit(qgetenv("BREVANE_SHOTS_DIR")) + QStringLiteral("/order_lines");
        QDir().mkpath(folder);
        shot.save(folder + QStringLiteral("/resend-popup.png"));
    }
    popup()->close();
    settle();

    tap("delete_order_item_button");
    ASSERT_NE(reasonDialog(), nullptr);
    // The reason buttons can come later than the dialog itself, so the click waits for the one it
    // needs.
    ASSERT_TRUE(waitUntil([&] {
        return reasonDialog()->findChild<QWidget *>("reason_message_button_R02") != nullptr;
    }));
    click(reasonDialog()->findChild<QWidget *>("reason_message_button_R02"));
    settle();
    save(QStringLiteral("reason-dialog.png"));
    click(reasonDialog()->findChild<QWidget *>("cancelButton"));
    settle();
}

} // namespace
} // namespace brevane::test
