#pragma once

#include "app/core/json_support.h"

#include <QHashFunctions>
#include <QString>

namespace brevane {

// One tax row of a receipt, a shift summary or a settlement report: the tax's label, its amount
// and the sales under it.
struct ReceiptTax
{
    QString taxName;
    double taxValue = 0.0;
    double totalPrice = 0.0;

    static ReceiptTax fromJson(const Json &j);
    Json toJson() const;

    bool operator==(const ReceiptTax &other) const;
};

size_t qHash(const ReceiptTax &t, size_t seed = 0);

} // namespace brevane
