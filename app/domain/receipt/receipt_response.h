#pragma once

#include "app/domain/receipt/receipt.h"

#include <QList>

namespace brevane {

// The day's receipts as the receipt list request answers them.
struct ReceiptResponse
{
    double netSales = 0.0;
    QList<Receipt> items;

    static ReceiptResponse fromJson(const Json &j);
    Json toJson() const;

    bool operator==(const ReceiptResponse &other) const;
};

size_t qHash(const ReceiptResponse &r, size_t seed = 0);

} // namespace brevane
