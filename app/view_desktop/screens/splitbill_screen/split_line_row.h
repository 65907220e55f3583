#pragma once

#include "app/domain/order/order_item.h"

#include <QWidget>

namespace brevane {

// One line of a receipt on the split-bill screen: its quantity, name and price cells, with an
// optional move cell before (a sub-receipt's) or after (the main receipt's) them.
class SplitLineRow : public QWidget
{
    Q_OBJECT
public:
    // Takes `moveCell` (may be null).
    SplitLineRow(const OrderItem &line, int decimalDigits, QWidget *moveCell, bool moveCellFirst,
                 QWidget *parent = nullptr);

    QWidget *moveCell() const { return m_moveCell; }

private:
    QWidget *m_moveCell;
};

} // namespace brevane
