#pragma once

#include "app/core/json_support.h"

#include <cstdint>
#include <string>

// The receipts the payment routes write: one per paid bill, in the shape the receipt list, the
// receipt deletion and the shift reports read from "receipts".
namespace brevane::test::receipt_routes {

struct PaidBill
{
    const Json &order; // the server's order the bill settles (its keys, table and times)
    const Json &bill;  // the bill as the terminal sent it (its amounts, lines and promotions)
    std::int64_t checkNumber = 0;
    bool isCheckBill = false;
    std::string staffCode; // the signed-in staff member who took it, "" when unknown
    std::string paidAt;    // "yyyy-MM-ddTHH:mm:ss"
};

// Appends the receipt of a paid bill to "receipts" and returns it. Its receipt number follows
// the last one of its POS and business date.
const Json &addReceipt(Json &documents, const PaidBill &paid);

} // namespace brevane::test::receipt_routes
