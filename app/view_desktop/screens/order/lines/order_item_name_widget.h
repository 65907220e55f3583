#pragma once

#include "app/domain/order/order_item.h"
#include "app/view_desktop/screens/order/lines/order_line_cell.h"

#include <QList>
#include <QString>

#include <functional>

namespace brevane {

class TextElement;

// One text row of the name cell.
struct OrderItemNameRow
{
    enum class Kind { Name, Sub, Option };
    Kind kind = Kind::Sub;
    QString text;
    // Option rows: the option group's index in the line and the item's index in its group (of
    // the parent item for a second-level row), whether that item has a second level, and the
    // row's own item "index" for its element key.
    qsizetype x = 0;
    qsizetype y = 0;
    bool hasLevel2 = false;
    qint64 itemIndex = 0;
    bool operator==(const OrderItemNameRow &) const = default;
};

// The name cell of an order line: the product's name, then the line's comments, its topping
// lines and its option items (two levels each, with their comments) and the reason of a
// reduction line. The name row and the option rows take their taps; a tap on any other row goes
// to the row of the line.
class OrderItemNameWidget : public OrderLineCell
{
    Q_OBJECT
public:
    using NameAction = std::function<void()>;
    // Called with the option group's index and the item's index.
    using OptionAction = std::function<void(qsizetype x, qsizetype y)>;

    OrderItemNameWidget(const OrderItem &line, NameAction onName, OptionAction onOption,
                        qsizetype index, QWidget *parent = nullptr);

    // The rows the cell shows for a line, top to bottom (translated now).
    static QList<OrderItemNameRow> rowsOf(const OrderItem &line);
    // Whether two lists of rows differ in their texts only: the cell can show the new rows on the
    // elements it has, whose taps stay the same.
    static bool sameShape(const QList<OrderItemNameRow> &a, const QList<OrderItemNameRow> &b);
    // Shows rows of the same shape as those shown (see sameShape()) for a line that changed.
    void showRows(const QList<OrderItemNameRow> &rows, const OrderItem &line);

    // The text of one option-item row.
    static QString optionRowText(const QString &prefix, const ProductOptionItem &item);

    const QList<OrderItemNameRow> &rows() const { return m_rows; }
    QList<TextElement *> rowElements() const { return m_elements; }

private:
    QList<OrderItemNameRow> m_rows;
    QList<TextElement *> m_elements;
};

} // namespace brevane
