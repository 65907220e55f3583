/*
 * Shows one order line as a row of quantity, name, price and a strip coloured by print state, and
 * turns taps into requests to the table-order and catalog holders. Each setLine() condenses the
 * line into a Look and compares it with the one shown: an equal Look leaves the cells alone, a
 * compatible one is written into them, and any other makes new cells through build(). Taps read
 * m_line and m_index, which therefore have to stay current even when nothing visible changes.
 */
#include "app/view_desktop/screens/order/lines/order_item_widget.h"

#include "app/application/catalog/catalog_bloc.h"
#include "app/application/table_order/table_order_bloc.h"
#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/view_desktop/screens/order/lines/order_item_name_widget.h"
#include "app/view_desktop/screens/order/lines/order_item_price_widget.h"
#include "app/view_desktop/screens/order/lines/order_item_quantity_widget.h"
#include "app/view_desktop/screens/order/lines/order_lines_context.h"
#include "app/view_desktop/screens/order/lines/show_popup_order_item.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QMouseEvent>

namespace brevane {

// Everything a row shows; the cells are made again only when it changes.
struct OrderItemWidget::Look
{
    qsizetype index = 0;
    QList<OrderItemNameRow> rows;
    // The order time as the line holds it; the quantity cell formats it.
    QString time;
    qint64 quantity = 0;
    QString total;
    QString unit;
    // The amounts the two texts were formatted from, with the digits: formatting an amount is
    // the costly part of a look, and a state of the holder leaves most lines' amounts as they were.
    double totalAmount = 0;
    double unitAmount = 0;
    int digits = -1;
    QRgb strip = 0;
    bool selected = false;
    bool negative = false;
    bool isNew = false;
    bool quantityTappable = false;
    // Covers every field, so a field added here makes rows redraw when it differs. showInPlace()
    // must then show it, or setLine() must count it among the reasons for new cells.
    bool operator==(const Look &) const = default;
};

OrderItemWidget::OrderItemWidget(const OrderItem &line, qsizetype index, TableOrderBloc *tableOrder,
                                 CatalogBloc *catalog, QWidget *parent)
    : QWidget(parent), m_line(line), m_index(index), m_tableOrder(tableOrder), m_catalog(catalog)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The look has to exist before build(), which reads the strip colour and the tap setting from
    // it. There is no earlier look to take texts from, hence the null.
    m_look = std::make_shared<Look>(lookOf(m_line, m_index, Context::current(), nullptr));
    build();
}

// Reads the app-wide settings a row depends on. The list calls this once per pass and hands the
// result to its existing rows, so they are not read again for each line.
OrderItemWidget::Context OrderItemWidget::Context::current()
{
    Context context;
    context.decimalDigits = OrderLinesContext::decimalDigits();
    context.quantityTappable = OrderLinesContext::isFeatureActive(
        QLatin1String(OrderLinesContext::kAddOrderItemWhenTapping));
    return context;
}

// The order of the tests decides when several apply: a line with "Hold" gets the first colour even
// if its status is "Success", and "NoPrint" also wins over "Success". A missing status counts as
// empty and, with neither of those marks, falls through to the last colour.
QColor OrderItemWidget::printStateColor(const OrderItem &line)
{
    const QString status = line.printStatus.value_or(QString());
    if (line.printoutTemp == QLatin1String("Hold") || status == QLatin1String("NotPrintedYet"))
        return QColor(CommonColor::bittersweet);
    if (line.printoutTemp == QLatin1String("NoPrint"))
        return QColor(CommonColor::greyDark);
    if (status == QLatin1String("Success"))
        return QColor(CommonColor::malachite);
    return QColor(CommonColor::pictonBlue);
}

QColor OrderItemWidget::stripColor() const
{
    return QColor::fromRgba(m_look->strip);
}

OrderItemWidget::Look OrderItemWidget::lookOf(const OrderItem &line, qsizetype index,
                                              const Context &context, const Look *shown)
{
    Look look;
    const int digits = context.decimalDigits;
    look.index = index;
    look.rows = OrderItemNameWidget::rowsOf(line);
    look.time = line.orderTime;
    look.quantity = line.quantity;
    look.digits = digits;
    look.totalAmount = line.totalPriceWithToppings();
    look.unitAmount = line.priceWithToppings();
    // Texts are reused only when made with the same number of digits. Going from 2 digits to 0
    // formats both amounts anew, though the amounts are equal; with the digits unchanged, a total
    // of 12.5 that is still 12.5 keeps its text.
    const bool sameDigits = shown && shown->digits == digits;
    look.total = sameDigits && shown->totalAmount == look.totalAmount
                     ? shown->total
                     : Pipe::currencyFormat(look.totalAmount, digits);
    look.unit = sameDigits && shown->unitAmount == look.unitAmount
                    ? shown->unit
                    : Pipe::currencyFormat(look.unitAmount, digits);
    look.strip = printStateColor(line).rgba();
    look.selected = line.selected;
    look.negative = line.isNegative;
    look.isNew = line.isNew;
    look.quantityTappable = context.quantityTappable;
    return look;
}

void OrderItemWidget::setLine(const OrderItem &line, qsizetype index)
{
    setLine(line, index, Context::current());
}

void OrderItemWidget::setLine(const OrderItem &line, qsizetype index, const Context &context)
{
    // Stored before the comparison and its early return: the line may differ in something the look
    // leaves out, such as a tax code, which a later tap still sends.
    m_line = line;
    m_index = index;
    Look look = lookOf(line, index, context, m_look.get());
    if (look == *m_look)
        return;
    // The cells' taps and names follow the index, the time shows on sent lines only and the
    // name cell's taps follow its rows: any of these changing needs new cells.
    const bool inPlace = look.index == m_look->index && look.isNew == m_look->isNew &&
                         look.quantityTappable == m_look->quantityTappable &&
                         OrderItemNameWidget::sameShape(look.rows, m_look->rows);
    *m_look = std::move(look);
    // inPlace was worked out before the new look replaced the old one, as there would be nothing
    // left to compare afterwards. Both branches read the new look.
    if (inPlace)
        showInPlace();
    else
        build();
}

void OrderItemWidget::showInPlace()
{
    m_quantity->showLine(m_line);
    m_name->showRows(m_look->rows, m_line);
    m_price->showLine(m_line, m_look->total, m_look->unit);
    // A strip whose colour stays the same is not given a palette again, which spares it a repaint.
    if (m_strip->palette().color(QPalette::Window) != stripColor()) {
        QPalette palette = m_strip->palette();
        palette.setColor(QPalette::Window, stripColor());
        m_strip->setPalette(palette);
    }
}

// Serves the first build and every rebuild. The object names and the closures' indices come from
// m_index, which is why a moved line cannot be updated in place.
void OrderItemWidget::build()
{
    setObjectName(QStringLiteral("order_item_%1").arg(m_index + 1));
    // The cast holds because the constructor installs a QHBoxLayout before the first call.
    auto *row = static_cast<QHBoxLayout *>(layout());
    for (QWidget *old : {static_cast<QWidget *>(m_quantity), static_cast<QWidget *>(m_name),
                         static_cast<QWidget *>(m_price), m_strip}) {
        if (old) {
            row->removeWidget(old);
            old->hide();
            // Deleted later, not at once, since a rebuild may be set off by a tap whose handler is
            // still running in one of these cells. Until then the old cell is hidden and out of
            // the layout.
            old->deleteLater();
        }
    }
    m_quantity = new OrderItemQuantityWidget(m_line, m_index);
    m_quantity->setFixedWidth(WindowHelper::adaptiveSize(50));
    if (m_look->quantityTappable)
        m_quantity->setOnTap([this] { onQuantityTapped(); });
    m_name = new OrderItemNameWidget(
        m_line, [this] { onNameTapped(); },
        [this](qsizetype x, qsizetype y) { onOptionTapped(x, y); }, m_index);
    m_price = new OrderItemPriceWidget(m_line, OrderLinesContext::decimalDigits());
    m_price->setFixedWidth(WindowHelper::adaptiveSize(100));
    m_strip = new QWidget;
    m_strip->setObjectName(QStringLiteral("order_item_%1_print_state").arg(m_index + 1));
    m_strip->setFixedWidth(WindowHelper::adaptiveSize(10));
    m_strip->setAutoFillBackground(true);
    QPalette palette = m_strip->palette();
    palette.setColor(QPalette::Window, stripColor());
    m_strip->setPalette(palette);
    row->addWidget(m_quantity);
    // The only cell with a stretch: it takes the width the three fixed ones leave.
    row->addWidget(m_name, 1);
    row->addWidget(m_price);
    row->addWidget(m_strip);
}

// Receives the presses the cells did not accept; like the quantity cell, the row counts a left
// press released inside it as a tap.
void OrderItemWidget::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void OrderItemWidget::mouseReleaseEvent(QMouseEvent *event)
{
    const bool tapped = m_pressed && rect().contains(event->pos());
    m_pressed = false;
    event->accept();
    if (tapped && m_tableOrder)
        m_tableOrder->add(SelectOrderItemRequest{m_index, false});
}

// Asks for this line to be selected and returns true only if it was a sent line not yet selected.
// A new line already selected sends no request; a sent one already selected sends it again but
// returns false. The callers check m_tableOrder beforehand.
bool OrderItemWidget::selectFromTap()
{
    if (m_line.selected && m_line.isNew)
        return false;
    // Read before the request goes out, since its outcome comes back through setLine(), which
    // overwrites m_line.
    const bool sentLineSelected = !m_line.selected && !m_line.isNew;
    m_tableOrder->add(SelectOrderItemRequest{m_index, false});
    return sentLineSelected;
}

// A sent line opens the pop-up on the tap that selects it, whereas a new line with a product asks
// the catalog for its toppings on every tap. Reduction lines ignore the tap.
void OrderItemWidget::onNameTapped()
{
    if (m_line.isNegative || !m_tableOrder)
        return;
    if (selectFromTap()) {
        // The pop-up is shown once the selection has been asked for: the resend acts on the
        // holder's selected line.
        showPopupOrderItem(this, m_tableOrder, mapToGlobal(QPoint(0, 0)));
    }
    if (m_line.isNew && m_catalog && m_line.product) {
        FetchToppingRequested request;
        request.product = *m_line.product;
        // The request gets its own copy of the line, so it stays valid if this row changes or is
        // deleted.
        request.line = std::make_shared<OrderItem>(m_line);
        request.openDate = OrderLinesContext::openDate();
        request.addDirectly = OrderLinesContext::isFeatureActive(
            QLatin1String(OrderLinesContext::kAddOrderItemWhenTapping));
        m_catalog->add(std::move(request));
    }
}

void OrderItemWidget::onOptionTapped(qsizetype x, qsizetype y)
{
    if (m_line.isNegative || !m_tableOrder)
        return;
    // The result is not used: an option tap on a sent line selects it without opening the pop-up.
    selectFromTap();
    if (!m_line.isNew || !m_catalog || x < 0 || x >= m_line.toppings.size())
        return;
    // Taken after selectFromTap(), because a setLine() in between would replace the m_line these
    // references point into.
    const ProductOption &group = m_line.toppings[x];
    if (y < 0 || y >= group.items.size())
        return;
    const ProductOptionItem &item = group.items[y];
    // The catalog request takes a product, so one is put together from the option item's code,
    // name, price and tax.
    Product product;
    product.code = item.code;
    product.name = item.name;
    product.price = item.price;
    product.taxCode = item.taxCode;
    product.taxName = item.taxName;
    product.taxValue = item.taxValue;
    product.toppingType = QStringLiteral("noShow");
    FetchToppingHalfAndHalfRequested request;
    request.parentGroup = group;
    request.product = std::move(product);
    request.line = std::make_shared<OrderItem>(m_line);
    // The position of the tapped item in the line travels with the request, next to the copied
    // line it refers to.
    request.parentGroupIndex = x;
    request.parentItemIndex = y;
    request.openDate = OrderLinesContext::openDate();
    m_catalog->add(std::move(request));
}

void OrderItemWidget::onQuantityTapped()
{
    if (!m_tableOrder)
        return;
    if (m_tableOrder->selectedIndex() != m_index)
        m_tableOrder->add(SelectOrderItemRequest{m_index, false});
    m_tableOrder->add(PlusQuantityOrderItemRequested{m_index});
}

} // namespace brevane
