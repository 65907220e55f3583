/*
 * Lays out one receipt line as a strip of its own, with fixed widths for quantity and price and
 * the remaining width for the name, which is what keeps the columns of separately built rows
 * aligned without a shared grid.
 */
#include "app/view_desktop/screens/splitbill_screen/split_line_row.h"

#include "app/widgets/order/order_item_price_separate_widget.h"
#include "app/widgets/order/order_item_product_name_separate_widget.h"
#include "app/widgets/order/order_item_quantity_separate_widget.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>

namespace brevane {

SplitLineRow::SplitLineRow(const OrderItem &line, int decimalDigits, QWidget *moveCell,
                           bool moveCellFirst, QWidget *parent)
    : QWidget(parent), m_moveCell(moveCell)
{
    setObjectName(QStringLiteral("splitLineRow"));
    // A row is as high as its cells need; the list's free room stays below the last row.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Adding the cell to the layout makes it a child of this row, which then deletes it. This test
    // and the one at the end exclude each other, so a cell is added once.
    if (m_moveCell && moveCellFirst)
        row->addWidget(m_moveCell);
    auto *quantity = new OrderItemQuantitySeparateWidget(line, this);
    quantity->setFixedWidth(WindowHelper::adaptiveSize(50));
    row->addWidget(quantity);
    row->addWidget(new OrderItemProductNameSeparateWidget(line, this), 1);
    auto *price = new OrderItemPriceSeparateWidget(line, decimalDigits, this);
    price->setFixedWidth(WindowHelper::adaptiveSize(110));
    row->addWidget(price);
    if (m_moveCell && !moveCellFirst)
        row->addWidget(m_moveCell);
}

} // namespace brevane
