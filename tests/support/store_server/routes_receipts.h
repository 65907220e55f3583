#pragma once

#include "app/core/json_support.h"

#include <cstdint>
#include <string>
#include <vector>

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
// the last one of its POS and business date. It is filed under the order's POS, or under the
// paying terminal's (the bill's "pos_code") when the documents say "receipt_filing":
// "paying_pos", as some store servers do.
const Json &addReceipt(Json &documents, const PaidBill &paid);
// The POS a bill's receipt is filed under (see addReceipt); its check number is that POS's when
// each POS counts its own.
std::string filingPos(const Json &documents, const Json &order, const Json &bill);

// The positions in "receipts" of an order's live receipts in status "CheckBill": its checks
// printed and not paid yet.
std::vector<std::size_t> checkReceiptsOf(Json &documents, const Json &order);
// Drops an order's checks: a newer check or a payment of the whole order replaces them.
void dropChecksOf(Json &documents, const Json &order);
// The paid receipt of one check: the check's number and receipt number stay, the amounts,
// lines and promotions are the bill's; the check is no longer a "CheckBill" receipt.
const Json &settleCheck(Json &documents, std::size_t check, const PaidBill &paid);

} // namespace brevane::test::receipt_routes
