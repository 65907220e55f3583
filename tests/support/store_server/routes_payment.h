#pragma once

#include "app/core/json_support.h"

#include <cstdint>
#include <string>

namespace brevane::test {
struct StoreRequest;
}

// Steps of the payment routes that the check-bill route takes as well.
namespace brevane::test::payment_routes {

bool orderIsSettled(const Json &order);
// The order the keys name; 404 "orderNotFound" when there is none, 400 "orderClosed" when it is
// paid or deleted.
Json &settleableOrder(Json &documents, const Json &keys);
// The amounts and promotions the terminal computed; the server keeps its own keys and lines.
void takeAmounts(Json &order, const Json &bill);
// The "num_decimal_places" of a payment request; 400 "missingParameter" or "invalidParameter".
int decimalPlacesOf(const StoreRequest &request);
// A bill is of the order as the server holds it: `billedTotal`, what the lines of the bill (or
// of all the bills of a split one) come to, is what the lines of a read of the order come to
// (its own and those of the orders joined to it). A terminal that computed its bill from an
// earlier read of the order (another terminal has added or taken back a line since) is refused
// with 400 "orderChanged" naming the order's sequence.
void requireCurrentBill(Json &documents, const Json &order, double billedTotal, int places);
// Whether a receipt is one of the order's (same store, business date and sequence).
bool sameOrderReceipt(const Json &receipt, const Json &order);
// What a bill's lines come to ("bill_total_price").
double billedLinesTotal(const Json &bill);
// A further bill of an order split into several: the order's amounts and guests are the sums of
// its bills, its promotions those of all of them.
void addSplitAmounts(Json &order, const Json &bill);
// The payments of a bill (cash, vouchers, cards, e-money, on account) cover what it charges (its
// total with tax and charges, at least its lines after their discounts, and the tips); otherwise
// 400 "paymentNotCovered" naming the order's sequence.
void requirePaidInFull(const Json &order, const Json &bill, int places);
// The check number of the next receipt filed under `posCode`. A check number names one receipt
// of the store's day; with the documents' "check_numbering": "per_pos" each POS counts its own
// (so two terminals may give the same number on one day), and a receipt is named by its POS and
// number.
std::int64_t nextCheckNumber(Json &documents, const std::string &posCode);
// Whether each POS counts its own check numbers ("check_numbering": "per_pos").
bool checkNumbersPerPos(const Json &documents);
// The text of the QR code printed on a paid order's receipt.
std::string receiptQrText(const Json &order, std::int64_t checkNumber);

} // namespace brevane::test::payment_routes
