#pragma once

#include "app/core/json_support.h"
#include "app/core/record_fields.h"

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

// The first keys of every deleted row's table, and the only ones its equality compares.
inline constexpr auto kDeletedItemFields = record::fields(
    record::field(&DeletedItem::deletedAt, "deleted_at", record::Compared),
    record::field(&DeletedItem::staffName, "staff_name", record::Compared),
    record::field(&DeletedItem::subTotalAmount, "sub_total_amount", record::Compared),
    record::field(&DeletedItem::reason, "reason", record::Compared));

} // namespace brevane::settle_report
