#pragma once

#include "app/core/json_support.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

namespace brevane {

// One line of a paid bill, or one of its toppings (which may hold toppings of their own).
struct ReceiptItem
{
    QString menuCode;
    QString menuName;
    qint64 quantity = 0;
    double price = 0.0;
    double totalPrice = 0.0;
    QString translate; // the name in the second language of multi-language receipts
    QString taxCode;
    double taxValue = 0.0; // rate in percent
    bool serviceFlag = false;
    bool hasLevel2 = false;
    bool isOptionalTopping = false;
    QList<ReceiptItem> toppings;

    static ReceiptItem fromJson(const Json &j);
    Json toJson() const;

    bool operator==(const ReceiptItem &other) const;
};

size_t qHash(const ReceiptItem &i, size_t seed = 0);

} // namespace brevane
