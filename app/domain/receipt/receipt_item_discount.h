#pragma once

#include "app/core/json_support.h"

#include <QHashFunctions>
#include <QString>

namespace brevane {

// One payment or reduction applied to a receipt or to one of its lines.
struct ReceiptItemDiscount
{
    QString paymentType; // a PaymentType name
    QString paymentName;
    QString valueType; // "percent" or "money"
    qint64 quantity = 0;
    double paymentValue = 0.0;  // the nominal value
    double monetaryValue = 0.0; // the amount applied

    static ReceiptItemDiscount fromJson(const Json &j);
    Json toJson() const;

    // The nominal value as shown: a percentage in its shortest form with at least one decimal
    // and "%" (10 gives "10.0%"), an amount with `decimalDigits` decimals, and "" for any other
    // value type.
    QString getPaymentValueDisplay(int decimalDigits) const;

    bool operator==(const ReceiptItemDiscount &other) const;
};

size_t qHash(const ReceiptItemDiscount &d, size_t seed = 0);

} // namespace brevane
