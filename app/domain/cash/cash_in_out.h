#pragma once

#include "app/core/json_support.h"
#include "app/domain/pos.h"

#include <QString>

namespace brevane {

// One counted or moved line of drawer money: one payment master (a cash denomination, or a
// means such as cash in or cash out) with its unit value, the units counted and the line total,
// stamped with the store, POS and business date. The cash screens tell lines apart by
// `paymentCode`; a line is equal only to itself.
struct CashInOut
{
    // The most units one line can count.
    static constexpr qint64 kMaxQuantity = 99999;

    QString storeId;
    QString primaryPosNo;
    QString posNo;
    QString date;
    QString receiptType;
    qint64 seqNo = 0;
    qint64 orderNo = 0;
    qint64 orderTurn = 0;
    qint64 paymentOrder = 0;
    QString paymentType; // a PaymentType name such as "Cash", "CashIn", "CashOut"
    QString paymentCode;
    qint64 genSequence = 0;
    double paymentValue = 0.0; // one unit (the denomination) or the entered amount
    QString paymentName;
    qint64 quantity = 0;
    double totalAmountByPrice = 0.0;
    double totalAmountExcludeVat = 0.0;
    bool isDeleted = false;
    QString updateAt;

    // A new line of one payment master for the current POS: stamped with its store, primary POS,
    // POS number and business date, counting 0 units.
    static CashInOut forPos(const Pos &pos, const QString &paymentType, const QString &paymentCode,
                            const QString &paymentName, double paymentValue);

    static CashInOut fromJson(const Json &j);
    Json toJson() const;

    // Sets the count, kept within 0..99999, and the line total: the unit value times the count,
    // rounded to `decimalPlaces` (those of the main currency). The total without VAT is left as
    // it is.
    void updateQuantity(qint64 quantity, int decimalPlaces);
    // Sets the unit value and the line total (the value times the count, not rounded).
    void updatePaymentValue(double value);
};

} // namespace brevane
