/*
 * Maps one point movement to JSON, requiring its detail, amount and creation time. Only the id is
 * compared, so two rows without an id are equal.
 */
#include "app/domain/customer/customer_point_history.h"

#include "app/core/record_fields.h"

#include <QHashFunctions>

namespace brevane {

BREVANE_RECORD(CustomerPointHistory, field(&CustomerPointHistory::id, "id", Compared),
               field(&CustomerPointHistory::detail, "detail", Required),
               field(&CustomerPointHistory::type, "type"),
               field(&CustomerPointHistory::point, "point", Required),
               field(&CustomerPointHistory::createdAt, "created_at", Required))

} // namespace brevane
