/*
 * Turns an order line into a flat list of text rows and shows each row as one text element in a
 * column. rowsOf() makes the list, the constructor creates an element with its tap for each row,
 * and showRows() later rewrites the texts on those same elements. m_rows and m_elements match by
 * position, so showRows() must be given rows that pass sameShape() against the ones shown;
 * otherwise texts would end up on elements whose taps belong to something else.
 */
#include "app/view_desktop/screens/order/lines/order_item_name_widget.h"

#include "app/core/translator.h"
#include "app/ui_kit/tap_label.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace brevane {

namespace {

// The mark carries its own trailing space, so it can be joined straight to a name; an unflagged
// item adds nothing.
QString orderItemNameService(bool flagged)
{
    return flagged ? QStringLiteral("[S] ") : QString();
}

QString orderItemNameComment(const QString &indent, const Comment &comment)
{
    return indent + brevane::tr(QStringLiteral("comment.commentSymbol")) + QLatin1Char(' ') +
           comment.name.value_or(QString());
}

// A Sub row keeps the default x, y and itemIndex, so two Sub rows always count as the same shape,
// whatever they say.
void appendOrderItemNameSub(QList<OrderItemNameRow> &rows, const QString &text)
{
    OrderItemNameRow row;
    row.kind = OrderItemNameRow::Kind::Sub;
    row.text = text;
    rows.append(row);
}

} // namespace

// Quantity 2 of an unflagged "Ham" gives " x2  Ham" after the prefix, with two spaces because the
// empty mark still has one on each side; flagged, it gives " x2 [S] Ham".
QString OrderItemNameWidget::optionRowText(const QString &prefix, const ProductOptionItem &item)
{
    return prefix + QStringLiteral(" x") + QString::number(item.quantity) + QLatin1Char(' ') +
           (item.serviceFlag ? QStringLiteral("[S]") : QString()) + QLatin1Char(' ') + item.name;
}

QList<OrderItemNameRow> OrderItemNameWidget::rowsOf(const OrderItem &line)
{
    QList<OrderItemNameRow> rows;
    OrderItemNameRow name;
    name.kind = OrderItemNameRow::Kind::Name;
    // A line without a product still gets its Name row, with no name in it, so the first row is of
    // kind Name for every line.
    name.text =
        orderItemNameService(line.serviceFlag) + (line.product ? line.product->name : QString());
    rows.append(name);

    const QString six(6, QLatin1Char(' '));
    const QString nine(9, QLatin1Char(' '));
    for (const Comment &comment : line.comments)
        appendOrderItemNameSub(rows, orderItemNameComment(QString(), comment));

    // Topping lines are order items themselves and are walked two levels deep. Their rows are of
    // kind Sub, so they carry no indices for a tap.
    for (const OrderItem &topping : line.toppingItems) {
        appendOrderItemNameSub(rows, QStringLiteral("    >>  x") +
                                         QString::number(topping.quantity) + QLatin1Char(' ') +
                                         orderItemNameService(topping.serviceFlag) +
                                         topping.menuName);
        for (const Comment &comment : topping.comments)
            appendOrderItemNameSub(rows, orderItemNameComment(six, comment));
        for (const OrderItem &nested : topping.toppingItems) {
            // The mark stands before the quantity here ("[S] x2 "), while the first level has it
            // after ("x2 [S] ").
            appendOrderItemNameSub(rows, QStringLiteral("      >>>  ") +
                                             orderItemNameService(nested.serviceFlag) +
                                             QLatin1Char('x') + QString::number(nested.quantity) +
                                             QLatin1Char(' ') + nested.menuName);
            for (const Comment &comment : nested.comments)
                appendOrderItemNameSub(rows, orderItemNameComment(nine, comment));
        }
    }

    // x and y are positions in line.toppings and in the group's items; the row widget looks the
    // tapped item up again with them, so they must not be counted in any other way.
    for (qsizetype x = 0; x < line.toppings.size(); ++x) {
        const QList<ProductOptionItem> &items = line.toppings[x].items;
        for (qsizetype y = 0; y < items.size(); ++y) {
            const ProductOptionItem &item = items[y];
            OrderItemNameRow option;
            option.kind = OrderItemNameRow::Kind::Option;
            option.text = optionRowText(QStringLiteral("    >>  "), item);
            option.x = x;
            option.y = y;
            option.hasLevel2 = item.hasLevel2;
            option.itemIndex = item.index;
            rows.append(option);
            for (const Comment &comment : item.comments)
                appendOrderItemNameSub(rows, orderItemNameComment(six, comment));
            for (const ProductOption &group : item.toppings) {
                for (const ProductOptionItem &nested : group.items) {
                    // A second-level row acts on the option item it belongs to.
                    OrderItemNameRow second = option;
                    second.text = optionRowText(QStringLiteral("      >>>  "), nested);
                    // Only the text and this index are the row's own. Under group 1, item 0, each
                    // nested row keeps x = 1, y = 0 and the parent's hasLevel2, so its tap leads
                    // to onOption(1, 0) when that flag is set.
                    second.itemIndex = nested.index;
                    rows.append(second);
                    for (const Comment &comment : nested.comments)
                        appendOrderItemNameSub(rows, orderItemNameComment(nine, comment));
                }
            }
        }
    }

    // An empty reason adds no row, so a reason that appears or goes away changes the number of
    // rows and with it the shape.
    const QString reason = line.displayReasonMessage();
    if (!reason.isEmpty())
        appendOrderItemNameSub(rows, brevane::tr(QStringLiteral("title.reason")) +
                                         QStringLiteral(": ") + reason);
    return rows;
}

bool OrderItemNameWidget::sameShape(const QList<OrderItemNameRow> &a,
                                    const QList<OrderItemNameRow> &b)
{
    // Given both ends, std::equal also returns false for lists of different lengths.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const OrderItemNameRow &x, const OrderItemNameRow &y) {
                          // These are the fields from which the constructor picks the element
                          // type, its tap and its object name. A new field that affects any of
                          // those has to be compared here too.
                          return x.kind == y.kind && x.x == y.x && x.y == y.y &&
                                 x.hasLevel2 == y.hasLevel2 && x.itemIndex == y.itemIndex;
                      });
}

void OrderItemNameWidget::showRows(const QList<OrderItemNameRow> &rows, const OrderItem &line)
{
    setLineSelected(line.selected);
    const QColor color(line.isNegative ? OrderLineColor::reduction : OrderLineColor::text);
    // Bounded by both lists, so a mismatch in length cannot read past either one.
    for (qsizetype i = 0; i < rows.size() && i < m_elements.size(); ++i)
        showText(m_elements[i], rows[i].text, color);
    m_rows = rows;
}

OrderItemNameWidget::OrderItemNameWidget(const OrderItem &line, NameAction onName,
                                         OptionAction onOption, qsizetype index, QWidget *parent)
    : OrderLineCell(parent), m_rows(rowsOf(line))
{
    setLineSelected(line.selected);
    const QColor color(line.isNegative ? OrderLineColor::reduction : OrderLineColor::text);
    // Names count from one: the line at index 0 has "order_item_1_name".
    const QString key = QStringLiteral("order_item_%1_").arg(index + 1);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(6, 4, 4, WindowHelper::adaptiveSize(5));
    column->setSpacing(0);
    for (const OrderItemNameRow &row : std::as_const(m_rows)) {
        TextElement *element = nullptr;
        if (row.kind == OrderItemNameRow::Kind::Name) {
            element = new TapLabel<TextElement>(onName);
            element->setObjectName(key + QStringLiteral("name"));
            element->setTextFont(NotoSansText::font(WindowHelper::adaptiveSizePro(16)));
        } else {
            if (row.kind == OrderItemNameRow::Kind::Option) {
                // Copied out of the row because the closure outlives this loop, and showRows()
                // replaces the list that row refers into.
                const qsizetype x = row.x;
                const qsizetype y = row.y;
                // An option without a second level acts like a tap on the name; one with a second
                // level reports its own position instead.
                std::function<void()> action = onName;
                if (row.hasLevel2)
                    action = [onOption, x, y] {
                        if (onOption)
                            onOption(x, y);
                    };
                element = new TapLabel<TextElement>(std::move(action));
                element->setObjectName(key + QStringLiteral("child_") +
                                       QString::number(row.itemIndex));
            } else {
                element = new TextElement;
            }
            QFont font = NotoSansText::font(WindowHelper::adaptiveSizePro(12));
            font.setItalic(true);
            element->setTextFont(font);
        }
        element->setText(row.text);
        element->setMaxLines(2);
        element->setOverflow(TextElement::Overflow::Ellipsis);
        element->setColor(color);
        column->addWidget(element);
        m_elements.append(element);
    }
}

} // namespace brevane
