#pragma once

#include "app/core/json_support.h"

#include <QHashFunctions>
#include <QString>

namespace brevane::settle_report {

// What every deleted row of a shift's report starts with: when, by whom, how much and why. Two
// rows of one kind are the same deletion when these four agree; never decoded by itself.
struct DeletedItem
{
    QString deletedAt;
    QString staffName;
    double subTotalAmount = 0.0;
    QString reason;

protected:
    void readBase(const Json &j);
    void writeBase(Json &j) const;
    bool sameBase(const DeletedItem &o) const
    {
        return deletedAt == o.deletedAt && staffName == o.staffName &&
               subTotalAmount == o.subTotalAmount && reason == o.reason;
    }
    size_t hashBase(size_t seed) const
    {
        return qHashMulti(seed, deletedAt, staffName, subTotalAmount, reason);
    }
};

} // namespace brevane::settle_report
