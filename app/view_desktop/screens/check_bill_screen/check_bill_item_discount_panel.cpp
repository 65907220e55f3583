/*
 * Draws the order's item discounts in two scrolling lists: on top a row for every order line,
 * below it a band of fixed height for the lines that carry a promotion. The constructor builds
 * both once from the holder's current order and does not follow later changes. While building,
 * each row's texts and colours are gathered in a view struct, used for the labels and then
 * appended to m_lines or m_discounts, so those lists match the rows in number and order.
 */
#include "app/view_desktop/screens/check_bill_screen/check_bill_item_discount_panel.h"

#include "app/application/check_bill/check_bill_bloc.h"
#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/view_desktop/screens/payment/dashed_card.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/order/main_header.h"
#include "app/widgets/window_helper.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace brevane {

namespace {

// A design size; it goes through adaptiveSize before use.
constexpr double kItemDiscountBandHeight = 220;

// A scrolling column whose rows are added to the returned layout.
QScrollArea *itemDiscountScroll(QVBoxLayout *&rows, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    // The caller gets this layout through the reference, and its parentWidget() is the content
    // widget, which the callers use as the parent of their rows.
    rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(WindowHelper::adaptiveSize(4));
    // QScrollArea wants the content's layout in place before setWidget, or the content would not
    // be visible; rows may still be added afterwards. The scroll area takes ownership of the
    // content.
    scroll->setWidget(content);
    return scroll;
}

} // namespace

CheckBillItemDiscountPanel::CheckBillItemDiscountPanel(CheckBillBloc *bloc, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("checkBillItemDiscount"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(WindowHelper::adaptiveSize(6));
    // A null holder leaves a blank white panel with both lists empty; the two build methods rely
    // on this check and use the pointer directly.
    if (!bloc)
        return;
    column->addWidget(createMainHeader(QColor::fromRgba(CommonColor::deYork),
                                       QStringLiteral("item-discount.png"),
                                       QStringLiteral("decoration-3.png"), bloc->selectedType()));
    // The lines take all the height that the header and the fixed band leave over.
    column->addWidget(buildLines(bloc), 1);
    column->addWidget(buildDiscounts(bloc));
}

// Makes a row of three cells per order line: quantity with tax rate, name with toppings, and three
// prices. The outer cells have fixed widths, so the prices line up from row to row and the name
// takes the rest.
QWidget *CheckBillItemDiscountPanel::buildLines(CheckBillBloc *bloc)
{
    QVBoxLayout *rows = nullptr;
    QScrollArea *scroll = itemDiscountScroll(rows, this);
    scroll->setObjectName(QStringLiteral("checkBillItemDiscountLines"));
    const int digits = bloc->decimalDigits();
    const int pad = WindowHelper::adaptiveSize(4);
    const QList<OrderItem> &items = bloc->currentOrder().items;
    for (int index = 0; index < items.size(); ++index) {
        OrderItem line = items[index];
        LineView view;
        auto *row = new QWidget(rows->parentWidget());
        // Object names count from 1, so the line at index 0 is check_bill_item_1.
        row->setObjectName(QStringLiteral("check_bill_item_%1").arg(index + 1));
        auto *cells = new QHBoxLayout(row);
        cells->setContentsMargins(0, 0, 0, 0);
        cells->setSpacing(0);

        auto *quantity = new DashedCard({}, Qt::transparent, false, row);
        quantity->setFixedWidth(WindowHelper::adaptiveSize(60));
        auto *quantityColumn = new QVBoxLayout(quantity);
        quantityColumn->setContentsMargins(pad, pad, pad, pad);
        view.quantity = QString::number(line.quantity);
        view.quantityColor = line.isNegative ? QColor(Qt::red) : QColor(Qt::black);
        quantityColumn->addWidget(NotoSansText::createBoldText(
                                      view.quantity, WindowHelper::adaptiveSizePro(20),
                                      {.color = view.quantityColor, .textAlign = Qt::AlignHCenter}),
                                  1);
        // The rate is cut toward zero, not rounded, and the cast drops the decimal point: 8.5 is
        // shown as 8%.
        view.tax =
            QString::number(static_cast<long long>(std::trunc(line.taxValue))) + QLatin1Char('%');
        quantityColumn->addWidget(NotoSansText::createNormalText(
            view.tax, WindowHelper::adaptiveSizePro(11),
            {.color = QColor::fromRgba(CommonColor::pictonBlue), .textAlign = Qt::AlignRight}));

        auto *name = new DashedCard({}, Qt::transparent, false, row);
        auto *nameColumn = new QVBoxLayout(name);
        nameColumn->setContentsMargins(pad * 2, pad, pad, pad);
        nameColumn->setSpacing(0);
        // A line without a product keeps its row, with an empty name.
        view.name = line.product ? line.product->name : QString();
        nameColumn->addWidget(NotoSansText::createNormalText(
            view.name, WindowHelper::adaptiveSizePro(16), {.maxLines = 2}));
        view.toppings = line.displayToppingTitleArrow();
        // as_const keeps the loop from detaching the Qt list, which would copy it if it is shared.
        for (const QString &topping : std::as_const(view.toppings))
            nameColumn->addWidget(
                NotoSansText::createItalicText(topping, WindowHelper::adaptiveSizePro(12)));
        nameColumn->addStretch();

        auto *price = new DashedCard({}, Qt::transparent, false, row);
        price->setFixedWidth(WindowHelper::adaptiveSize(130));
        auto *priceColumn = new QVBoxLayout(price);
        priceColumn->setContentsMargins(pad, pad, pad, pad);
        priceColumn->setSpacing(0);
        // The first price includes the toppings and the second takes the discount off that sum.
        // With totalPrice 100, toppings 20 and a discount of 30, the row shows 120 and then 90 in
        // red. With a discount of 0 the second text is " ..." in black, so there are three price
        // texts either way.
        const double linePrice = line.totalPrice + line.toppingsPrice();
        const double discount = line.totalDiscountItemIncludeToppingItemDiscountIncludeVAT();
        view.discountedColor = discount > 0 ? QColor(Qt::red) : QColor(Qt::black);
        view.prices = {Pipe::currencyFormat(linePrice, digits),
                       discount > 0 ? Pipe::currencyFormat(linePrice - discount, digits)
                                    : QStringLiteral(" ..."),
                       Pipe::currencyFormat(line.totalTaxWithTopping(digits), digits)};
        priceColumn->addWidget(NotoSansText::createNormalText(
            view.prices[0], WindowHelper::adaptiveSizePro(16), {.textAlign = Qt::AlignRight}));
        priceColumn->addWidget(NotoSansText::createNormalText(
            view.prices[1], WindowHelper::adaptiveSizePro(14),
            {.color = view.discountedColor, .textAlign = Qt::AlignRight}));
        priceColumn->addWidget(NotoSansText::createNormalText(
            view.prices[2], WindowHelper::adaptiveSizePro(12), {.textAlign = Qt::AlignRight}));

        cells->addWidget(quantity);
        cells->addWidget(name, 1);
        cells->addWidget(price);
        rows->addWidget(row);
        m_lines.append(view);
    }
    // The stretch takes the spare height, so a few rows stay together at the top.
    rows->addStretch();
    return scroll;
}

// Makes a row for each line whose first promotion is set: a coloured square with the count, and
// beside it the product's name, the promotion's name and its value.
QWidget *CheckBillItemDiscountPanel::buildDiscounts(CheckBillBloc *bloc)
{
    QVBoxLayout *rows = nullptr;
    QScrollArea *scroll = itemDiscountScroll(rows, this);
    scroll->setObjectName(QStringLiteral("checkBillItemDiscountPromotions"));
    scroll->setFixedHeight(WindowHelper::adaptiveSize(kItemDiscountBandHeight));
    const int digits = bloc->decimalDigits();
    const int side = WindowHelper::adaptiveSize(64);
    for (const OrderItem &line : bloc->currentOrder().items) {
        // Lines with no promotion, or a null first one, get no row and no entry in m_discounts.
        // Further promotions of a line are not shown.
        if (line.promotions.isEmpty() || !line.promotions.first())
            continue;
        const PromotionPtr discount = line.promotions.first();
        DiscountView view;
        // The count comes from the promotion, not from the quantity of the order line.
        view.count = QString::number(discount->quantity);
        view.countColor = QColor::fromRgba(line.selectedHasPromotion ? CommonColor::yellowOrange
                                                                     : CommonColor::pictonBlue);
        view.texts = {line.product ? line.product->name : QString(), discount->name,
                      QStringLiteral("-") + discount->applyActualValue(digits)};
        auto *row = new QWidget(rows->parentWidget());
        // Numbered by rows made so far, not by position in the order. If the first and third lines
        // carry discounts, the size is 0 and then 1, giving the suffixes 1 and 2; this needs the
        // append to come after the name is set.
        row->setObjectName(
            QStringLiteral("check_bill_item_discount_%1").arg(m_discounts.size() + 1));
        auto *cells = new QHBoxLayout(row);
        cells->setContentsMargins(0, 0, 0, 0);
        auto *count = new DashedCard({}, view.countColor, false, row);
        count->setFixedSize(side, side);
        auto *countColumn = new QVBoxLayout(count);
        countColumn->addWidget(NotoSansText::createBoldText(
            view.count, WindowHelper::adaptiveSizePro(24),
            {.color = QColor(Qt::white), .textAlign = Qt::AlignHCenter}));
        cells->addWidget(count);
        auto *info = new DashedCard({}, Qt::white, false, row);
        // The same height as the count square, so the two cells form one even band.
        info->setFixedHeight(side);
        auto *texts = new QVBoxLayout(info);
        texts->setContentsMargins(WindowHelper::adaptiveSize(8), 0, WindowHelper::adaptiveSize(8),
                                  0);
        texts->setSpacing(0);
        texts->addWidget(
            NotoSansText::createNormalText(view.texts[0], WindowHelper::adaptiveSizePro(14)));
        texts->addWidget(
            NotoSansText::createBoldText(view.texts[1], WindowHelper::adaptiveSizePro(14)));
        texts->addWidget(NotoSansText::createNormalText(
            view.texts[2], WindowHelper::adaptiveSizePro(14), {.color = QColor(Qt::red)}));
        cells->addWidget(info, 1);
        rows->addWidget(row);
        m_discounts.append(view);
    }
    rows->addStretch();
    return scroll;
}

} // namespace brevane
