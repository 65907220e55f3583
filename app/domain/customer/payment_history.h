#pragma once

#include "app/core/json_support.h"
#include "app/domain/customer/store_crm.h"

#include <QString>

#include <optional>

namespace brevane {

// One bill the customer paid, as the CRM records it: the payment-history tab shows its total,
// time and store; the other values are carried unchanged.
struct PaymentHistory
{
    Json id;
    QString invoiceNumber;
    QString systemDate;
    QString systemTime;
    double total = 0;
    QString createdAt;
    QString pposno;
    QString posno;
    QString staffcd;
    QString tablestaff;
    QString tableno;
    QString nyutentm;
    QString kjymd;
    qint64 sonin = 0;
    double discountAble = 0;
    std::optional<StoreCrm> store;

    static PaymentHistory fromJson(const Json &j);
    Json toJson() const;
    bool operator==(const PaymentHistory &other) const;
};

size_t qHash(const PaymentHistory &record, size_t seed = 0);

} // namespace brevane
