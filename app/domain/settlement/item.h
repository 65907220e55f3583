#pragma once

#include "app/core/json_support.h"

#include <QHashFunctions>
#include <QString>

namespace brevane::settle_report {

// One payment master used in a payment group of a shift's report: its count and amount, and
// the master's own value (a percentage or an amount).
struct Item
{
    qint64 quantity = 0;
    double totalAmount = 0.0;
    QString paymentType;
    QString paymentCode;
    QString paymentName;
    double paymentValue = 0.0;
    // "percent" for a percentage; any other text for an amount.
    QString valueType;

    static Item fromJson(const Json &j);
    Json toJson() const;

    // The master's value as printed: a percentage with the fraction it has ("12.5%", "10%"),
    // otherwise the amount with `decimalDigits` decimals, grouped by thousands.
    QString getPaymentValueDisplay(int decimalDigits) const;

    bool operator==(const Item &other) const;
};

size_t qHash(const Item &i, size_t seed = 0);

} // namespace brevane::settle_report
