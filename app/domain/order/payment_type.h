#pragma once

#include "app/core/wire_enum.h"

namespace brevane {

// The kinds of payment and reduction, each carried by a Promotion. A promotion keeps its kind as
// the text it was sent with ("payment_type"), so a kind the terminal does not know still travels
// back unchanged; these are the names the terminal acts on.
BREVANE_WIRE_ENUM(PaymentType, Credit, Voucher, Discount, Cash, EMoney, Unpaid, CashIn, CashOut,
                  ItemDiscount, Service)

// The loyalty system that issued a customer-bound promotion.
BREVANE_WIRE_ENUM(CRM_SOURCE, CRM, LARKWOOD)

} // namespace brevane
