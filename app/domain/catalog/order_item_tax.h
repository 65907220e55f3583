#pragma once

#include <QString>

namespace brevane {

// One separate-tax amount of an order line (or tax on its service charge), keyed by its tax
// rate written without a trailing zero fraction ("10", "8.5"). The money engine files these in
// the order's tax list, adding up amounts that share a key. It carries no equality of its own and
// never travels as JSON.
struct OrderItemTax
{
    QString taxKey;
    double amount = 0.0;
};

} // namespace brevane
