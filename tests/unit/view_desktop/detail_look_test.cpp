/*
 * Checks that orderDetailLook(), the key for showing an earlier payment detail again, follows what
 * the detail displays. One sample order is built afresh for each case, one displayed value is
 * altered, and the result is compared with the untouched order twice: first through the texts of
 * the cell widgets, then through the look. The first comparison proves that the case is a real
 * one, so a failure of the second points at the look itself.
 */
#include "app/domain/catalog/product.h"
#include "app/domain/order/order.h"
#include "app/view_desktop/screens/payment/detail_bill_separate_widget.h"
#include "app/widgets/order/order_item_price_separate_widget_in_payment.h"
#include "app/widgets/order/order_item_product_name_separate_widget.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace brevane;

namespace {

// Builds two lines that differ only in product name. Each has a total of 130000 with 10 % tax
// inside it: 130000 * 10 / 110 is about 11818, and the two lines add up to 260000.
Order twoLineOrder()
{
    Order order;
    for (const char *name : {"Beef pho", "Iced tea"}) {
        OrderItem line;
        auto product = std::make_shared<Product>();
        product->name = QString::fromUtf8(name);
        product->taxType = QStringLiteral("price_after_tax");
        line.product = product;
        line.quantity = 2;
        line.taxValue = 10;
        line.totalPrice = 130000;
        line.totalTax = 11818;
        order.items << line;
    }
    order.subTotalAmount = 260000;
    order.totalAmount = 260000;
    return order;
}

// What the detail's cells show for each line.
QStringList shownTexts(const Order &order, int digits)
{
    // The texts of all lines go into one flat list, so an extra line changes the result just as an
    // altered text does.
    QStringList shown;
    for (const OrderItem &line : order.items) {
        shown << QString::number(line.quantity)
              << OrderItemProductNameSeparateWidget::nameText(line)
              << line.displayToppingTitleArrow()
              << OrderItemPriceSeparateWidgetInPayment::texts(line, digits);
    }
    return shown;
}

} // namespace

// A detail made earlier is shown again when its look is the same: every change to what a line
// shows must change the look, and equal orders must have equal looks.
TEST(OrderDetailLook, ChangesWithWhatEveryLineShows)
{
    const Order base = twoLineOrder();
    // The second order is built separately and has its own product objects, so equal looks cannot
    // come from comparing product pointers.
    EXPECT_EQ(orderDetailLook(base, 0), orderDetailLook(twoLineOrder(), 0));

    struct Case
    {
        const char *name;
        // A case may alter the number of decimal places as well as the order, since both are
        // inputs of the look.
        std::function<void(Order &, int &digits)> change;
    };
    const std::vector<Case> cases = {
        {"quantity", [](Order &o, int &) { o.items[1].quantity = 3; }},
        {"product name",
         [](Order &o, int &) {
             // The product is copied, renamed and put back on the line, which leaves the object
             // behind the old pointer unchanged.
             auto renamed = std::make_shared<Product>(*o.items[1].product);
             renamed->name = QStringLiteral("Iced coffee");
             o.items[1].product = renamed;
         }},
        {"tax held in the price",
         [](Order &o, int &) {
             auto product = std::make_shared<Product>(*o.items[0].product);
             product->taxType = QStringLiteral("price_before_tax");
             o.items[0].product = product;
         }},
        {"tax rate", [](Order &o, int &) { o.items[0].taxValue = 8; }},
        {"service mark", [](Order &o, int &) { o.items[0].serviceFlag = true; }},
        {"price", [](Order &o, int &) { o.items[1].totalPrice = 120000; }},
        {"item discount",
         [](Order &o, int &) { o.items[1].totalDiscountIncludeVATForItemDics = 5000; }},
        {"bill discount share", [](Order &o, int &) { o.items[0].totalDiscount = 2000; }},
        {"tax", [](Order &o, int &) { o.items[0].totalTax = 11000; }},
        {"decimal places",
         [](Order &o, int &digits) {
             // The fraction and the digits change together: 130000.5 is formatted with two decimal
             // places, while the base order shows 130000 with none.
             o.items[0].totalPrice = 130000.5;
             digits = 2;
         }},
        {"a line more", [](Order &o, int &) { o.items << o.items.front(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from a fresh order and zero digits keeps the changes of one case out of the
        // next.
        Order changed = twoLineOrder();
        int digits = 0;
        c.change(changed, digits);
        // The case changes what is shown...
        ASSERT_NE(shownTexts(changed, digits), shownTexts(base, 0));
        // ...and so the look.
        EXPECT_NE(orderDetailLook(changed, digits), orderDetailLook(base, 0));
    }
}
