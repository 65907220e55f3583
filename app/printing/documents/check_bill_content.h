#pragma once

#include "app/domain/order/order.h"
#include "app/domain/pos.h"
#include "app/domain/user.h"
#include "app/printing/printer_util.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace brevane {

// The bill of an order that goes through the bill check, with its check number: lines, totals,
// taxes, vouchers, payments, tips and change. The built-in layout, or the check-bill template
// when IS_USE_TEMPLATE is on.
class CheckBillContent
{
public:
    CheckBillContent(Order order, Pos pos, std::optional<User> user, qint64 checkNumber);

    // Throws TemplateFormatError when the check-bill template itself is faulty.
    std::unique_ptr<QWidget> build() const;
    PrintRows builtInRows() const;
    // The named values of the check-bill template, with the given time of printing.
    Json parseParamsToPrintCheck(const QString &dateTimeString) const;

private:
    Order m_order;
    Pos m_pos;
    std::optional<User> m_user;
    qint64 m_checkNumber = 0;
};

} // namespace brevane
