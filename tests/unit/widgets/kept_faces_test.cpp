/*
 * Compares widgets that keep a picture of their face with the same widgets drawn directly. Each
 * case supplies two looks of equal size and a way to tell the widget its ground colour. Every look
 * is drawn once without the ground as the reference, then twice with it, and all three images must
 * match exactly. The order matters: the second look is drawn when the first look's face may
 * already be kept, so a mix-up between the two shows as a mismatch.
 */
#include "app/core/common_color.h"
#include "app/domain/catalog/product.h"
#include "app/widgets/buttons/common_button_widget.h"
#include "app/widgets/buttons/header_button_widget.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/order/main_header.h"
#include "app/widgets/order/order_item_price_separate_widget_in_payment.h"
#include "app/widgets/order/order_item_product_name_separate_widget.h"
#include "app/widgets/order/order_item_quantity_separate_widget.h"
#include "tests/support/test_env.h"

#include "tests/unit/widgets/element_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace brevane;

namespace {

// A widget of `size` (or the size it keeps) whole on a host that fills `ground`, drawn with or
// without telling the widget its ground.
QImage drawnOn(const QColor &ground, const QSize &size, QWidget *widget,
               const std::function<void(QWidget *, const QColor &)> &setGround)
{
    // The host becomes the widget's parent and destroys it on return, so each call needs a newly
    // created widget that the caller does not use again.
    QWidget host;
    QPalette palette = host.palette();
    palette.setColor(QPalette::Window, ground);
    host.setPalette(palette);
    // Without this the host would not paint the ground from its palette.
    host.setAutoFillBackground(true);
    widget->setParent(&host);
    widget->setGeometry(QRect(QPoint(10, 10), size));
    // Read back from the widget, because one with a fixed size may not take the size asked for.
    // With the offset of 10 this leaves 10 pixels of ground on each side: a 150x50 widget gets a
    // 170x70 host.
    host.resize(widget->size() + QSize(20, 20));
    // An empty function leaves the widget unaware of its ground, which gives the reference
    // drawing.
    if (setGround)
        setGround(widget, ground);
    // Both drawings are brought to one format without alpha, so the comparison is about colours
    // alone.
    return test::grabImage(&host).convertToFormat(QImage::Format_RGB32);
}

// The cast is unchecked, so this may be paired only with cases whose `make` returns an order-line
// cell.
void groundCell(QWidget *widget, const QColor &ground)
{
    static_cast<OrderItemSeparateCell *>(widget)->setGround(ground);
}

// A line of `quantity` x `name` at `price`, selected or not.
OrderItem cellLine(double quantity, const QString &name, double price, bool selected = false)
{
    // `price` becomes the total of the line, whatever the quantity, and the tax is an eleventh of
    // it: 130000 gives about 11818.
    OrderItem line;
    auto product = std::make_shared<Product>();
    product->name = name;
    line.product = product;
    line.quantity = quantity;
    line.totalPrice = price;
    line.totalTax = price / 11;
    line.selected = selected;
    return line;
}

// Like groundCell(), but for the elements that NotoSansText creates.
void groundText(QWidget *widget, const QColor &ground)
{
    static_cast<TextElement *>(widget)->setGround(ground);
}

} // namespace

// Widgets told the colour they are shown on draw their face once per look and keep it: what
// they show must be, to the pixel, what they draw in place, and a widget of the same size with
// another look must never show a kept face of the first.
TEST(KeptFaces, AreThePixelsDrawnInPlaceAndFollowTheLook)
{
    // Both looks of a case share one size and one ground, so neither of these can tell their kept
    // faces apart; only the look itself can.
    struct Case
    {
        const char *name;
        QColor ground;
        QSize size;
        // The widget of look 0 or 1, both of `size`.
        std::function<QWidget *(int look)> make;
        // Kept per case because the casts differ: each one has to name the class that `make`
        // returns.
        std::function<void(QWidget *, const QColor &)> setGround;
    };
    const std::vector<Case> cases = {
        {"action button, enabled then disabled", QColor::fromRgba(CommonColor::greyLight),
         QSize(150, 50),
         [](int look) { return new CommonButtonWidget("Reprint", "print-check.png", look == 1); },
         [](QWidget *w, const QColor &c) { static_cast<CommonButtonWidget *>(w)->setGround(c); }},
        {"action button, another label", QColor(0xf0, 0xf0, 0xf0), QSize(148, 50),
         [](int look) { return new CommonButtonWidget(look == 0 ? "Tip" : "Payment", "tip.png"); },
         [](QWidget *w, const QColor &c) { static_cast<CommonButtonWidget *>(w)->setGround(c); }},
        {"header button, another label", QColor::fromRgba(CommonColor::greyLight), QSize(70, 45),
         [](int look) {
             return new HeaderButtonWidget(QStringLiteral("guests.png"),
                                           look == 0 ? QStringLiteral("3") : QStringLiteral("12"),
                                           70);
         },
         [](QWidget *w, const QColor &c) { static_cast<HeaderButtonWidget *>(w)->setGround(c); }},
        {"panel header, another title", Qt::white, QSize(700, 65),
         [](int look) {
             return new MainHeader(
                 QColor::fromRgba(CommonColor::deYork), QStringLiteral("item-discount.png"),
                 QStringLiteral("decoration-3.png"),
                 look == 0 ? QStringLiteral("Detail") : QStringLiteral("Cash"), true);
         },
         [](QWidget *w, const QColor &c) { static_cast<MainHeader *>(w)->setGround(c); }},
        {"text, another text", QColor::fromRgba(CommonColor::greyLight), QSize(208, 21),
         [](int look) {
             // Same length and only the last digit differs, so a kept face has to be told apart by
             // the entire text.
             return NotoSansText::createNormalText(look == 0 ? QStringLiteral("13,000,000")
                                                             : QStringLiteral("13,000,001"),
                                                   15);
         },
         groundText},
        {"bold coloured text, another colour", Qt::white, QSize(208, 21),
         [](int look) {
             // The text, size and weight stay the same and only the colour changes.
             BoldTextOptions options;
             options.color = QColor::fromRgba(look == 0 ? CommonColor::pictonBlue
                                                        : CommonColor::malachite);
             return NotoSansText::createBoldText(QStringLiteral("payment.total"), 15, options);
         },
         groundText},
        {"text at the right, then centred", Qt::white, QSize(120, 21),
         [](int look) {
             NormalTextOptions options;
             options.textAlign = look == 0 ? Qt::AlignRight : Qt::AlignHCenter;
             return NotoSansText::createNormalText(QStringLiteral("1,181,800"), 15, options);
         },
         groundText},
        {"wrapped italic text, then cut to one line", Qt::white, QSize(150, 60),
         [](int look) {
             // Look 0 sets no limit and wraps within the 150 width; look 1 is held to one line.
             ItalicTextOptions options;
             options.maxLines = look == 0 ? 0 : 1;
             return NotoSansText::createItalicText(
                 QStringLiteral("voucherAndDiscount.applyCouponAndVoucher for the table"), 13,
                 options);
         },
         groundText},
        {"quantity cell, another quantity", Qt::white, QSize(50, 75),
         [](int look) {
             return new OrderItemQuantitySeparateWidget(cellLine(look == 0 ? 2 : 3, "Beef pho", 1));
         },
         groundCell},
        {"name cell, selected", Qt::white, QSize(300, 75),
         [](int look) {
             // Quantity, name and price are equal in both looks, so the selection alone must lead
             // to another face.
             return new OrderItemProductNameSeparateWidget(
                 cellLine(2, "Beef pho", 130000, look == 1));
         },
         groundCell},
        {"price cell, another price", Qt::white, QSize(100, 75),
         [](int look) {
             return new OrderItemPriceSeparateWidgetInPayment(
                 cellLine(2, "Beef pho", look == 0 ? 130000 : 1300000), 0);
         },
         groundCell},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps the last drawing of each look for the comparison after the loop.
        QImage shown[2];
        for (int look : {0, 1}) {
            const QImage inPlace = drawnOn(c.ground, c.size, c.make(look), {});
            // Twice: the second widget of the look shows the kept face.
            for (int round = 0; round < 2; ++round) {
                shown[look] = drawnOn(c.ground, c.size, c.make(look), c.setGround);
                // Round 0 checks the face as it is first made, round 1 the one that was kept. For
                // look 1, a face wrongly taken over from look 0 would fail here.
                EXPECT_EQ(shown[look], inPlace) << "look " << look << ", round " << round;
            }
        }
        // Makes sure the two looks really differ; if they were drawn alike, a mixed-up face would
        // pass the checks above unnoticed.
        EXPECT_NE(shown[0], shown[1]);
    }
}
