#pragma once

#include "app/domain/order/order.h"
#include "app/domain/order_list/order_header.h"
#include "app/domain/receipt/receipt.h"
#include "app/domain/receipt/receipt_response.h"
#include "app/domain/reference/reason_message.h"
#include "app/repositories/base_repository/base_pos_repository.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>
#include <stdexcept>

namespace brevane {

// The receipt asked for by its check number is not among the server's receipts.
class ReceiptNotFound : public std::runtime_error
{
public:
    ReceiptNotFound() : std::runtime_error("Not found") {}
};

// The receipt area of the store server: the day's receipts, one receipt by check number, tips,
// recall and deletion. It holds nothing between calls.
//
// A failed request reaches the caller as the REST client's ApiException (after its one alert); a
// reply of the wrong shape as a DecodeError. A reply with a success status other than 200 gives
// the operation's empty result (no receipts, an empty header, false).
class ReceiptRepository : public BasePosRepository
{
public:
    // GET /pos/receipts/ with pos_code (this terminal's unless `posCode` names another),
    // store_code, open_date and, while the multinational switch is on, sub_lang. A failure is
    // the REST client's alert unless `showsFailures` is false.
    QCoro::Task<ReceiptResponse> getReceiptList(QString openDate,
                                                std::optional<QString> posCode = std::nullopt,
                                                bool showsFailures = true);
    // The POS codes whose lists may hold the receipts of `order`: a store server files a receipt
    // under the order's POS or under the paying terminal's, so the order's and this terminal's.
    QStringList filingPosCodes(const Order &order) const;
    // True when `receipt` is one of the order whose sequence is `sequence`. A receipt names its
    // order by sequence alone, and the paying terminal's list also holds the receipts of that
    // terminal's own orders: one of another order with the same sequence can stand there. The
    // store and, where both give one, the opening time tell them apart.
    static bool isReceiptOf(const Receipt &receipt, const Order &order, qint64 sequence);
    // The same receipt: a check number is its terminal's own.
    static bool sameReceipt(const Receipt &a, const Receipt &b);
    // GET /pos/receipts/ with the given POS code, the store, open_date and check_number: the
    // first receipt of the reply. Throws ReceiptNotFound when the reply holds none.
    QCoro::Task<Receipt> getReceiptByCheckNo(QString openDate, qint64 checkNumber, QString posCode);
    // POST /pos/receipt-input-tip/ with the receipt's cash fields and its two tips, credit
    // first: true only for status 200.
    QCoro::Task<bool> inputTip(Receipt receipt, QString openDate);
    // POST /pos/recall-receipt/: the order reopened from the receipt, read as an order header
    // (no order sequence for another success status).
    QCoro::Task<OrderHeader> recallReceipt(Receipt receipt, ReasonMessage reason, QString openDate);
    // POST /pos/delete-receipt/: true only for status 200.
    QCoro::Task<bool> deleteReceipt(Receipt receipt, ReasonMessage reason, QString openDate);
};

} // namespace brevane
