/*
 * Turns a row into name-value pairs, in a list because that keeps the column order.
 */
#include "app/database/cooking_status_local.h"

namespace brevane {

QList<QPair<QString, QVariant>> CookingStatusLocal::toMap() const
{
    return {{QStringLiteral("key"), key},
            {QStringLiteral("updateAt"), updateAt},
            {QStringLiteral("insertAtLocal"), insertAtLocal}};
}

} // namespace brevane
