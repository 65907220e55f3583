/*
 * Checks what the cells of an order line and the header above them show: texts, colours, icons and
 * positions. Most of it is read from the widgets' accessors or from static text functions, without
 * painting; only the shaped text test draws, and it compares images with QPainter's own result.
 * The order lines come from one helper, and each test then sets the fields its case needs.
 */
#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/ui_kit/text_element.h"
#include "app/widgets/order/control_button.h"
#include "app/widgets/order/main_header.h"
#include "app/widgets/order/order_item_control_button_widnget.h"
#include "app/widgets/order/order_item_price_separate_widget.h"
#include "app/widgets/order/order_item_price_separate_widget_in_payment.h"
#include "app/widgets/order/order_item_product_name_separate_widget.h"
#include "app/widgets/order/order_item_quantity_separate_widget.h"
#include "tests/unit/widgets/element_test_support.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <memory>

using namespace brevane;

namespace {

// Builds a line with a quantity of 1. A null name, which is not the same as an empty one, leaves
// the line without a product. Tax type and rate go on both the product and the line, so the two
// cannot disagree in a test.
OrderItem line(const QString &name, const QString &taxType, double taxValue, bool service)
{
    OrderItem item;
    if (!name.isNull()) {
        auto product = std::make_shared<Product>();
        product->name = name;
        product->taxType = taxType;
        product->taxValue = taxValue;
        item.product = product;
    }
    item.taxType = taxType;
    item.taxValue = taxValue;
    item.serviceFlag = service;
    item.quantity = 1;
    return item;
}

// The bill's cells draw their texts from kept shaped lines: each must land where
// QPainter::drawText puts it, cut at its area the same way, and a kept line must not be drawn
// for another text or font.
TEST(DrawShapedText, PlacesAndCutsALineAsQPainterDrawTextDoes)
{
    struct Case
    {
        const char *name;
        QRectF area;
        Qt::Alignment alignment;
        QString text;
        int pixelSize;
    };
    // The order of the rows matters, because lines kept from earlier rows are still there for
    // later ones. 130,000 is drawn at 16 pixels first, so a lookup that ignored the font would
    // show up when the same text comes at 12. In the same way 130,001 would expose a line reused
    // for another text of that size, and the 31 high area a position kept from the 30 high one.
    const Case cases[] = {
        {"right, middle", QRectF(0, 0, 96, 30), Qt::AlignRight | Qt::AlignVCenter,
         QStringLiteral("130,000"), 16},
        {"left, middle", QRectF(6, 4.5, 180, 26), Qt::AlignLeft | Qt::AlignVCenter,
         QStringLiteral("[+VAT] [10.0%] Beef pho"), 16},
        {"centre", QRectF(0, 0, 50, 77), Qt::AlignCenter, QStringLiteral("12"), 20},
        {"bottom", QRectF(3, 0, 60, 40), Qt::AlignHCenter | Qt::AlignBottom,
         QStringLiteral("- 5,000"), 12},
        {"wider than its area", QRectF(10, 10, 40, 20), Qt::AlignRight | Qt::AlignVCenter,
         QStringLiteral("1,234,567,890"), 16},
        {"another size of the same text", QRectF(0, 0, 96, 30), Qt::AlignRight | Qt::AlignVCenter,
         QStringLiteral("130,000"), 12},
        {"size 12 alone", QRectF(0, 0, 96, 30), Qt::AlignRight | Qt::AlignVCenter,
         QStringLiteral("999,000"), 12},
        {"size 12, 31 high", QRectF(0, 0, 96, 31), Qt::AlignRight | Qt::AlignVCenter,
         QStringLiteral("999,000"), 12},
        {"another text of the same size", QRectF(0, 0, 96, 30), Qt::AlignRight | Qt::AlignVCenter,
         QStringLiteral("130,001"), 16},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both ways of drawing use the same image size, font and pen, so any difference between
        // the images comes from the text call alone.
        const auto draw = [&](bool shaped) {
            QImage image(120, 90, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            QFont font = painter.font();
            font.setPixelSize(c.pixelSize);
            painter.setFont(font);
            painter.setPen(Qt::black);
            if (shaped)
                drawShapedText(painter, c.area, c.alignment, c.text);
            else
                painter.drawText(c.area, c.alignment, c.text);
            return image;
        };
        const QImage expected = draw(false);
        // The images are compared by their pixels, so a shift of a single pixel or a different cut
        // at the edge fails the row.
        EXPECT_EQ(draw(true), expected);
        // Again, from the line kept the first time.
        EXPECT_EQ(draw(true), expected);
    }
}

TEST(OrderItemProductNameSeparateWidget, MarksTaxIncludedRateAndServiceChargeBeforeTheName)
{
    // The marks come in a fixed order: [+VAT] for a price with tax included, the rate with one
    // decimal, then [S] for the service charge. The rate is written even when it is zero. Without
    // a product the [+VAT] mark is missing although the line itself says price_after_tax, and the
    // text ends with the space after the rate.
    struct Case
    {
        const char *name;
        OrderItem line;
        QString text;
    } cases[] = {
        {"tax included, 10 %, service", line("Pho Bo", "price_after_tax", 10, true),
         "[+VAT] [10.0%] [S] Pho Bo"},
        {"tax on top, 8 %", line("Green tea", "price_before_tax", 8, false), "[8.0%] Green tea"},
        {"a fractional rate", line("Sake", "price_before_tax", 10.5, false), "[10.5%] Sake"},
        {"no tax, service", line("Water", "no_tax", 0, true), "[0.0%] [S] Water"},
        {"no product", line(QString(), "price_after_tax", 10, false), "[10.0%] "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OrderItemProductNameSeparateWidget::nameText(c.line), c.text);
    }
}

TEST(OrderItemProductNameSeparateWidget, ShowsOneItalicRowPerOptionAndNoneWithout)
{
    OrderItem plain = line("Pho Bo", "price_before_tax", 10, false);
    OrderItemProductNameSeparateWidget bare(plain);
    EXPECT_TRUE(bare.toppingTexts().isEmpty());
    EXPECT_EQ(bare.findChildren<TextElement *>().size(), 0);

    OrderItem withTopping = plain;
    OrderItem egg = line("Egg", "price_before_tax", 10, false);
    egg.menuName = "Egg";
    egg.quantity = 2;
    // An option is itself an OrderItem kept in the line's toppingItems. The wording is compared
    // with displayToppingTitleArrow() instead of a fixed text, and the number of TextElement
    // children shows that each row has its own element.
    withTopping.toppingItems.append(egg);
    OrderItemProductNameSeparateWidget cell(withTopping);
    EXPECT_EQ(cell.toppingTexts(), withTopping.displayToppingTitleArrow());
    EXPECT_EQ(cell.findChildren<TextElement *>().size(), cell.toppingTexts().size());
}

TEST(OrderItemQuantitySeparateWidget, AReductionLineShowsItsNegativeQuantityInRed)
{
    OrderItem reduction = line("Pho Bo", "price_before_tax", 10, false);
    // The line has both a negative quantity and the isNegative flag, and the sign still appears
    // only once: -2.
    reduction.quantity = -2;
    reduction.isNegative = true;
    OrderItemQuantitySeparateWidget negative(reduction);
    EXPECT_EQ(negative.text(), "-2");
    EXPECT_EQ(negative.textColor(), QColor(0xFFF44336));

    OrderItem normal = line("Pho Bo", "price_before_tax", 10, false);
    normal.quantity = 3;
    normal.selected = true;
    OrderItemQuantitySeparateWidget plain(normal);
    EXPECT_EQ(plain.text(), "3");
    EXPECT_EQ(plain.textColor(), QColor(Qt::black));
    EXPECT_EQ(plain.background(), QColor(0xFFE0E0E0));
    // A line that is not selected has a fully transparent background, while the selected one above
    // is grey.
    EXPECT_EQ(negative.background().alpha(), 0);
}

TEST(OrderItemPriceSeparateWidgetInPayment, ShowsZeroDiscountsAndTheTaxUnderThePrice)
{
    OrderItem item = line("Pho Bo", "price_before_tax", 10, false);
    item.price = 1500;
    item.totalPrice = 1500;
    item.totalTax = 150;
    EXPECT_EQ(OrderItemPriceSeparateWidget::priceText(item, 0), "1,500");
    // The four texts are the price, two discounts and the tax. A zero discount stays "- 0" even
    // with two decimals, while price and tax become 1,500.00 and 150.00.
    EXPECT_EQ(OrderItemPriceSeparateWidgetInPayment::texts(item, 0),
              QStringList({"1,500", "- 0", "- 0", "+ 150"}));
    EXPECT_EQ(OrderItemPriceSeparateWidgetInPayment::texts(item, 2),
              QStringList({"1,500.00", "- 0", "- 0", "+ 150.00"}));
    // An option kept as a topping line (a large glass) adds its tax to the line's, as its price.
    OrderItem glass = line("Large glass", "price_before_tax", 10, false);
    // Only price and quantity are set here, not totalPrice, and the glass still counts: 1500 + 500
    // = 2,000 for the price and 150 + 50 = 200 for the tax.
    glass.price = 500;
    glass.quantity = 1;
    glass.totalTax = 50;
    item.toppingItems = {glass};
    EXPECT_EQ(OrderItemPriceSeparateWidgetInPayment::texts(item, 0),
              QStringList({"2,000", "- 0", "- 0", "+ 200"}));
}

TEST(OrderItemPriceSeparateWidget, AddsTheToppingLinesToTheLinePrice)
{
    OrderItem item = line("Pho Bo", "price_before_tax", 10, false);
    item.totalPrice = 1500;
    OrderItem egg = line("Egg", "price_before_tax", 10, false);
    egg.quantity = 1;
    egg.price = 200;
    egg.totalPrice = 200;
    item.toppingItems.append(egg);
    EXPECT_EQ(OrderItemPriceSeparateWidget::priceText(item, 0),
              Pipe::currencyFormat(1500 + item.toppingsPrice(), 0));
    // The expected text above is built from toppingsPrice() too, so if that were 0 the test would
    // pass with the egg ignored. This check rules that out.
    EXPECT_GT(item.toppingsPrice(), 0);
}

TEST(OrderItemControlButtonWidnget, GreysBothArrowsWithoutTheOneStepMoveAndDisablesWhatIsMissing)
{
    // Both arrows take their colour from the one step move alone, but each button is enabled by
    // its own callback. With only one step given, the move all arrow is therefore black on a
    // disabled button.
    struct Case
    {
        const char *name;
        bool oneStep;
        bool moveAll;
        QColor arrows;
        bool topEnabled;
        bool bottomEnabled;
    } cases[] = {
        {"no move at all", false, false, QColor(0xFF9E9E9E), false, false},
        {"only one step", true, false, QColor(Qt::black), false, true},
        {"both", true, true, QColor(Qt::black), true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int steps = 0;
        int all = 0;
        // An empty std::function stands for a move that is not offered.
        OrderItemControlButtonWidnget control(
            c.oneStep ? std::function<void()>([&] { ++steps; }) : std::function<void()>(),
            c.moveAll ? std::function<void()>([&] { ++all; }) : std::function<void()>(),
            OrderItemControlButtonType::forward);
        EXPECT_EQ(control.moveAllButton()->iconColor(), c.arrows);
        EXPECT_EQ(control.oneStepButton()->iconColor(), c.arrows);
        EXPECT_EQ(control.moveAllButton()->isEnabled(), c.topEnabled);
        EXPECT_EQ(control.oneStepButton()->isEnabled(), c.bottomEnabled);
        EXPECT_EQ(control.moveAllButton()->iconKind(), VectorIconKind::DoubleArrowForward);
        EXPECT_EQ(control.oneStepButton()->iconKind(), VectorIconKind::ArrowForward);
        // Both buttons are clicked in every row, so a move that is not offered must leave its
        // counter at 0 and an offered one must run exactly once.
        control.moveAllButton()->click();
        control.oneStepButton()->click();
        EXPECT_EQ(all, c.moveAll ? 1 : 0);
        EXPECT_EQ(steps, c.oneStep ? 1 : 0);
    }
    OrderItemControlButtonWidnget reverse([] {}, [] {}, OrderItemControlButtonType::reverse);
    EXPECT_EQ(reverse.moveAllButton()->iconKind(), VectorIconKind::DoubleArrowBack);
    EXPECT_EQ(reverse.oneStepButton()->iconKind(), VectorIconKind::ArrowBack);
}

TEST(MainHeader, LaysOutStripIconTitleAndDecorationInOneRow)
{
    MainHeader header(QColor(CommonColor::malachite), "cash.png", "decoration-1.png", "Cash");
    // Only the width is chosen here; the height is the header's own, and the strip and decoration
    // checks expect it to be 60.
    header.resize(600, header.height());
    EXPECT_EQ(header.stripRect(), QRectF(0, 0, 20, 60));
    // The strip ends at 20 and the icon starts at 40, a gap of 20 that is repeated between icon
    // and title.
    EXPECT_EQ(header.iconRect().left(), 40);
    EXPECT_EQ(header.iconRect().height(), 30);
    EXPECT_EQ(header.titleRect().left(), header.iconRect().right() + 20);
    EXPECT_EQ(header.decorationRect().right(), 600);
    EXPECT_EQ(header.decorationRect().height(), 60);

    MainHeader proportional(QColor(CommonColor::malachite), "cash.png", "decoration-1.png", "Cash",
                            false);
    proportional.resize(600, proportional.height());
    // With the last argument false the decoration stops 10 pixels short of the 600 pixel edge
    // instead of touching it.
    EXPECT_EQ(proportional.decorationRect().right(), 590);

    const HeaderDecoration decoration = createHeaderDecoration(QColor(CommonColor::malachite));
    EXPECT_EQ(decoration.color, QColor(Qt::white));
    EXPECT_EQ(decoration.bottomBorderColor, QColor(CommonColor::greyBorder));
    // QColor stores alpha as an integer, so 0.3 may come back slightly off and is compared with a
    // tolerance.
    EXPECT_NEAR(decoration.shadow.color.alphaF(), 0.3, 0.01);
    EXPECT_EQ(decoration.shadow.offset, QPointF(1, 1));
    EXPECT_EQ(decoration.shadow.blurRadius, 2);
    EXPECT_EQ(decoration.shadow.spreadRadius, 2);
}

} // namespace
