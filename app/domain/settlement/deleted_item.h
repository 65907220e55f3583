#pragma once

#include "app/core/json_support.h"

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
};

} // namespace brevane::settle_report
