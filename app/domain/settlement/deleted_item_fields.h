#pragma once

#include "app/core/record_fields.h"
#include "app/domain/settlement/deleted_item.h"

namespace brevane::settle_report {

// The first keys of every deleted row's table, and the only ones its equality compares.
inline constexpr auto kDeletedItemFields = record::fields(
    record::field(&DeletedItem::deletedAt, "deleted_at", record::Compared),
    record::field(&DeletedItem::staffName, "staff_name", record::Compared),
    record::field(&DeletedItem::subTotalAmount, "sub_total_amount", record::Compared),
    record::field(&DeletedItem::reason, "reason", record::Compared));

} // namespace brevane::settle_report
