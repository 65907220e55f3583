/*
 * Moves the values shared by deleted rows between JSON and the base struct, with the same four
 * keys in both directions.
 */
#include "app/domain/settlement/deleted_item.h"

namespace brevane::settle_report {

void DeletedItem::readBase(const Json &j)
{
    deletedAt = json::optString(j, "deleted_at");
    staffName = json::optString(j, "staff_name");
    subTotalAmount = json::optDouble(j, "sub_total_amount");
    reason = json::optString(j, "reason");
}

// Sets its keys in the caller's object and leaves other keys there alone.
void DeletedItem::writeBase(Json &j) const
{
    j["deleted_at"] = json::str(deletedAt);
    j["staff_name"] = json::str(staffName);
    j["sub_total_amount"] = subTotalAmount;
    j["reason"] = json::str(reason);
}

} // namespace brevane::settle_report
