#pragma once

#include "app/domain/order/order.h"
#include "app/domain/pos.h"
#include "app/domain/user.h"
#include "app/printing/printer_util.h"

#include <QWidget>

#include <memory>

namespace brevane {

// The slip of a deleted order, as the order stood: lines, sub-total, bill discount, taxes,
// total, guests, table and order number. The built-in layout, or the delete-order template when
// IS_USE_TEMPLATE is on.
class DeleteOrderContent
{
public:
    DeleteOrderContent(Pos pos, User user, Order order);

    // Throws TemplateFormatError when the delete-order template itself is faulty.
    std::unique_ptr<QWidget> build() const;
    PrintRows builtInRows() const;
    // The named values of the delete-order template, with the given time of printing.
    Json params(const QString &dateTimeString) const;

private:
    Pos m_pos;
    User m_user;
    Order m_order;
};

} // namespace brevane
