#pragma once

#include "app/domain/settlement/item.h"

#include <QList>

namespace brevane::settle_report {

// One payment group of a shift's report: every payment or reduction of one kind (a PaymentType
// name), its count and amount, and the payment masters behind it.
struct Payment
{
    qint64 quantity = 0;
    double totalAmount = 0.0;
    QString paymentType;
    QList<Item> items;

    static Payment fromJson(const Json &j);
    Json toJson() const;

    bool operator==(const Payment &other) const;
};

size_t qHash(const Payment &p, size_t seed = 0);

} // namespace brevane::settle_report
