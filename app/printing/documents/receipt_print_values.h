#pragma once

#include "app/domain/pos.h"
#include "app/domain/receipt/receipt.h"
#include "app/printing/documents/document_money.h"
#include "app/printing/printer_util.h"

namespace brevane {

// What the documents printed from a stored receipt (the reprint and the deleted-receipt slip)
// share: the named values of their templates and the rows of their built-in layouts.
class ReceiptPrintValues
{
public:
    // The values of one receipt line with its first discount and its toppings (two levels).
    static Json lineMap(const ReceiptMainItem &line, const DocumentMoney &money);
    static Json toppingMap(const ReceiptItem &topping, const DocumentMoney &money, bool withNested);
    static Json taxList(const Receipt &receipt, const DocumentMoney &money);
    static Json voucherList(const Receipt &receipt, const DocumentMoney &money);
    static Json paymentList(const Receipt &receipt, const DocumentMoney &money);
    // The amount of a payment row: the cash given for cash, else the value when above 0, else
    // the amount applied.
    static double paymentAmount(const ReceiptItemDiscount &payment);

    // The values both templates carry: store, numbers, staff, amounts, lists, tips, change,
    // guests, table and currencies, under the keys the two documents share.
    static void addCommonParams(Json &params, const Receipt &receipt, const Pos &pos,
                                const DocumentMoney &money);

    // Built-in rows: receipt number, payment time and staff, check number, the item block.
    static PrintRows headRows(const Receipt &receipt, const Pos &pos);
    // Built-in rows: sub-total, bill discount, service charge, taxes, total, vouchers,
    // payments, change, cash tip, card tip.
    static PrintRows amountRows(const Receipt &receipt, const DocumentMoney &money);
    // The stored time of payment in the printer's date-time pattern.
    static QString paymentTime(const Receipt &receipt);
};

} // namespace brevane
