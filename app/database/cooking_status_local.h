#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace brevane {

// One row of the local table `cooking_status`: the last update stamp the handheld has seen for
// one order line, and the local day (yyyyMMdd) on which the row was written.
struct CookingStatusLocal
{
    QString key;
    // The server's update stamp, a text of digits compared as a whole number.
    QString updateAt;
    qint64 insertAtLocal = 0;

    // The column values in column order: key, updateAt, insertAtLocal.
    QList<QPair<QString, QVariant>> toMap() const;

    bool operator==(const CookingStatusLocal &) const = default;
};

} // namespace brevane
