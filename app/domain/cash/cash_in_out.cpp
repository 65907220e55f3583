#include "app/domain/cash/cash_in_out.h"

#include "app/core/number_format.h"

#include <algorithm>

namespace brevane {

CashInOut CashInOut::forPos(const Pos &pos, const QString &paymentType, const QString &paymentCode,
                            const QString &paymentName, double paymentValue)
{
    CashInOut c;
    c.storeId = pos.storeId.value_or(QString());
    c.primaryPosNo = pos.primaryPosCode;
    c.posNo = pos.id.value_or(QString());
    c.date = pos.currentOpenDate;
    c.paymentType = paymentType;
    c.paymentCode = paymentCode;
    c.paymentName = paymentName;
    c.paymentValue = paymentValue;
    return c;
}

CashInOut CashInOut::fromJson(const Json &j)
{
    CashInOut c;
    c.storeId = json::optString(j, "store_id");
    c.primaryPosNo = json::optString(j, "primary_pos_no");
    c.posNo = json::optString(j, "pos_no");
    c.date = json::optString(j, "date");
    c.receiptType = json::optString(j, "receipt_type");
    c.seqNo = json::optInt(j, "seq_no");
    c.orderNo = json::optInt(j, "order_no");
    c.orderTurn = json::optInt(j, "order_turn");
    c.paymentOrder = json::optInt(j, "payment_order");
    c.paymentType = json::optString(j, "payment_type");
    c.paymentCode = json::optString(j, "payment_code");
    c.genSequence = json::optInt(j, "gen_sequence");
    c.paymentValue = json::optDouble(j, "payment_value");
    c.paymentName = json::optString(j, "payment_name");
    c.quantity = json::optInt(j, "quantity");
    c.totalAmountByPrice = json::optDouble(j, "total_amount_by_price");
    c.totalAmountExcludeVat = json::optDouble(j, "total_amount_exclude_VAT");
    c.isDeleted = json::optBool(j, "is_deleted");
    c.updateAt = json::optString(j, "update_at");
    return c;
}

Json CashInOut::toJson() const
{
    Json j = Json::object();
    j["store_id"] = json::str(storeId);
    j["primary_pos_no"] = json::str(primaryPosNo);
    j["pos_no"] = json::str(posNo);
    j["date"] = json::str(date);
    j["receipt_type"] = json::str(receiptType);
    j["seq_no"] = seqNo;
    j["order_no"] = orderNo;
    j["order_turn"] = orderTurn;
    j["payment_order"] = paymentOrder;
    j["payment_type"] = json::str(paymentType);
    j["payment_code"] = json::str(paymentCode);
    j["gen_sequence"] = genSequence;
    j["payment_value"] = paymentValue;
    j["payment_name"] = json::str(paymentName);
    j["quantity"] = quantity;
    j["total_amount_by_price"] = totalAmountByPrice;
    j["total_amount_exclude_VAT"] = totalAmountExcludeVat;
    j["is_deleted"] = isDeleted;
    j["update_at"] = json::str(updateAt);
    return j;
}

void CashInOut::updateQuantity(qint64 newQuantity, int decimalPlaces)
{
    quantity = std::clamp<qint64>(newQuantity, 0, kMaxQuantity);
    totalAmountByPrice = toPrecision(paymentValue * static_cast<double>(quantity), decimalPlaces);
}

void CashInOut::updatePaymentValue(double value)
{
    paymentValue = value;
    totalAmountByPrice = paymentValue * static_cast<double>(quantity);
}

} // namespace brevane
