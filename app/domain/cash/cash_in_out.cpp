/*
 * Builds drawer-money lines, maps them to and from JSON, and keeps the line total in step with the
 * count or the unit value. The two update methods are the ones that recompute the total; setting a
 * field directly leaves it as it was.
 */
#include "app/domain/cash/cash_in_out.h"

#include "app/core/number_format.h"
#include "app/core/record_fields.h"

#include <algorithm>

namespace brevane {

// An absent store or POS id becomes an empty text. The date is the POS's open date, not the
// clock's.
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

BREVANE_RECORD_FIELDS(
    kCashInOutFields, field(&CashInOut::storeId, "store_id"),
    field(&CashInOut::primaryPosNo, "primary_pos_no"), field(&CashInOut::posNo, "pos_no"),
    field(&CashInOut::date, "date"), field(&CashInOut::receiptType, "receipt_type"),
    field(&CashInOut::seqNo, "seq_no"), field(&CashInOut::orderNo, "order_no"),
    field(&CashInOut::orderTurn, "order_turn"), field(&CashInOut::paymentOrder, "payment_order"),
    field(&CashInOut::paymentType, "payment_type"), field(&CashInOut::paymentCode, "payment_code"),
    field(&CashInOut::genSequence, "gen_sequence"),
    field(&CashInOut::paymentValue, "payment_value"),
    field(&CashInOut::paymentName, "payment_name"), field(&CashInOut::quantity, "quantity"),
    field(&CashInOut::totalAmountByPrice, "total_amount_by_price"),
    field(&CashInOut::totalAmountExcludeVat, "total_amount_exclude_VAT"),
    field(&CashInOut::isDeleted, "is_deleted"), field(&CashInOut::updateAt, "update_at"))

BREVANE_RECORD_JSON(CashInOut, kCashInOutFields)

void CashInOut::updateQuantity(qint64 newQuantity, int decimalPlaces)
{
    // The total uses the clamped count: 120000 counts as 99999 and -3 as 0. Three units of 0.05
    // with two decimals give 0.15.
    quantity = std::clamp<qint64>(newQuantity, 0, kMaxQuantity);
    totalAmountByPrice = toPrecision(paymentValue * static_cast<double>(quantity), decimalPlaces);
}

void CashInOut::updatePaymentValue(double value)
{
    paymentValue = value;
    // A line that still counts 0 units gets a total of 0, whatever the value.
    totalAmountByPrice = paymentValue * static_cast<double>(quantity);
}

} // namespace brevane
