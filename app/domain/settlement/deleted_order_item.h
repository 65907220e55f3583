#pragma once

#include "app/domain/settlement/deleted_item.h"

#include <QList>

namespace brevane::settle_report {

// A deleted order line of the shift with its deleted topping lines, which are deleted lines
// themselves and may nest further. Its order number is required.
struct DeletedOrderItem : DeletedItem
{
    qint64 orderSequence = 0;
    QString menuName;
    qint64 subQuantity = 0;
    QString menuType = QStringLiteral("0");
    bool hasLevel2 = false;
    QList<DeletedOrderItem> toppings;

    static DeletedOrderItem fromJson(const Json &j);
    Json toJson() const;

    bool operator==(const DeletedOrderItem &other) const;
};

size_t qHash(const DeletedOrderItem &r, size_t seed = 0);

} // namespace brevane::settle_report
