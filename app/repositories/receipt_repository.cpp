/*
 * Turns receipt operations into requests to the store server and reads their replies. Both lookups
 * ask the same path and share receiptsOfReply, differing only in their query; tips, recall and
 * deletion are posts whose JSON body is filled before the client is created. No method catches a
 * failed request, so a caller that wants to go on must catch it. The static comparisons and
 * filingPosCodes send nothing: they tell a caller which lists to load and which receipts belong
 * together.
 */
#include "app/repositories/receipt_repository.h"

#include "app/core/json_support.h"
#include "app/repositories/base_repository/sub_language_query.h"

namespace brevane {

namespace {

const QString kReceiptsPath = QStringLiteral("/pos/receipts/");

ReceiptResponse receiptsOfReply(const ApiResponse &reply)
{
    // The status is checked before the shape: a 204 gives an empty response whatever its body
    // holds, while a 200 whose body is not an object is an error.
    if (reply.statusCode != 200)
        return ReceiptResponse{};
    if (!reply.data.is_object())
        json::wrongKind("", "object", reply.data);
    return ReceiptResponse::fromJson(reply.data);
}

} // namespace

QCoro::Task<ReceiptResponse> ReceiptRepository::getReceiptList(QString openDate,
                                                               std::optional<QString> posCode,
                                                               bool showsFailures)
{
    // Only an absent code falls back to this terminal's; an empty string passed as `posCode` is
    // sent as it is.
    QueryParameters query{{QStringLiteral("pos_code"), posCode.value_or(getPosNo())},
                          {QStringLiteral("store_code"), getStoreNo()},
                          {QStringLiteral("open_date"), openDate}};
    appendSubLanguage(query);
    ApiClient client = co_await createClient();
    client.setShowsFailures(showsFailures);
    const ApiResponse reply = co_await client.get(kReceiptsPath, query);
    co_return receiptsOfReply(reply);
}

bool ReceiptRepository::isReceiptOf(const Receipt &receipt, const Order &order, qint64 sequence)
{
    // Only the sequence must match outright; an empty store or opening time on either side counts
    // as agreement. With equal sequences, store "S1" passes against an order without a store and
    // fails against "S2".
    return receipt.orderSequence == sequence &&
           (receipt.storeCode.isEmpty() || order.storeId.isEmpty() ||
            receipt.storeCode == order.storeId) &&
           (receipt.openAt.isEmpty() || order.startTime.isEmpty() ||
            receipt.openAt == order.startTime);
}

bool ReceiptRepository::sameReceipt(const Receipt &a, const Receipt &b)
{
    // Both fields are needed: check 5 of POS "01" and check 5 of POS "02" are different receipts.
    return a.posno == b.posno && a.checkNumber == b.checkNumber;
}

QStringList ReceiptRepository::filingPosCodes(const Order &order) const
{
    // The order's POS comes first and this terminal's follows only when it differs: "01" and "02"
    // give two codes, "01" twice gives one, and two empty codes give an empty list.
    QStringList posCodes;
    if (!order.posId.isEmpty())
        posCodes.append(order.posId);
    const QString own = getPosNo();
    if (!own.isEmpty() && !posCodes.contains(own))
        posCodes.append(own);
    return posCodes;
}

QCoro::Task<Receipt> ReceiptRepository::getReceiptByCheckNo(QString openDate, qint64 checkNumber,
                                                            QString posCode)
{
    const QueryParameters query{{QStringLiteral("pos_code"), posCode},
                                {QStringLiteral("store_code"), getStoreNo()},
                                {QStringLiteral("open_date"), openDate},
                                {QStringLiteral("check_number"), checkNumber}};
    ApiClient client = co_await createClient();
    const ApiResponse reply = co_await client.get(kReceiptsPath, query);
    const ReceiptResponse receipts = receiptsOfReply(reply);
    // first() needs a non-empty list, so this check must stay ahead of it. A success status other
    // than 200 ends here too, because receiptsOfReply turns it into an empty response.
    if (receipts.items.isEmpty())
        throw ReceiptNotFound();
    co_return receipts.items.first();
}

QCoro::Task<bool> ReceiptRepository::inputTip(Receipt receipt, QString openDate)
{
    Json body = Json::object();
    body["store_code"] = json::str(getStoreNo());
    body["open_date"] = json::str(openDate);
    body["check_number"] = receipt.checkNumber;
    body["cash_change"] = receipt.cashChange;
    body["cash_received"] = receipt.cashReceived;
    body["tips"] = Json::array({Json{{"tip_type", "credit"}, {"amount", receipt.credittip}},
                                Json{{"tip_type", "cash"}, {"amount", receipt.cashtip}}});
    ApiClient client = co_await createClient();
    const ApiResponse reply = co_await client.post(QStringLiteral("/pos/receipt-input-tip/"), body);
    co_return reply.statusCode == 200;
}

QCoro::Task<OrderHeader> ReceiptRepository::recallReceipt(Receipt receipt, ReasonMessage reason,
                                                          QString openDate)
{
    Json body = Json::object();
    body["pos_code"] = json::str(getPosNo());
    body["store_code"] = json::str(getStoreNo());
    body["open_date"] = json::str(openDate);
    body["reason_code"] = json::str(reason.reasonCode);
    body["check_number"] = receipt.checkNumber;
    // Sent as a string, not a number: "1" for CheckBill and "0" for every other status.
    body["status"] = receipt.status == ReceiptStatus::CheckBill ? "1" : "0";
    body["odseq"] = receipt.orderSequence;
    ApiClient client = co_await createClient();
    const ApiResponse reply = co_await client.post(QStringLiteral("/pos/recall-receipt/"), body);
    if (reply.statusCode != 200)
        co_return OrderHeader{};
    if (!reply.data.is_object())
        json::wrongKind("", "object", reply.data);
    co_return OrderHeader::fromJson(reply.data);
}

QCoro::Task<bool> ReceiptRepository::deleteReceipt(Receipt receipt, ReasonMessage reason,
                                                   QString openDate)
{
    Json body = Json::object();
    body["store_code"] = json::str(getStoreNo());
    body["open_date"] = json::str(openDate);
    body["reason_code"] = json::str(reason.reasonCode);
    body["check_number"] = receipt.checkNumber;
    ApiClient client = co_await createClient();
    const ApiResponse reply = co_await client.post(QStringLiteral("/pos/delete-receipt/"), body);
    co_return reply.statusCode == 200;
}

} // namespace brevane
