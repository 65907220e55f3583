/*
 * Maps a tax record to JSON; both dates stay plain text and are compared as such.
 */
#include "app/domain/receipt/tax.h"

#include "app/core/record_fields.h"

namespace brevane {

BREVANE_RECORD(Tax, field(&Tax::taxName, "tax_name", Compared),
               field(&Tax::startDate, "start_date", Compared),
               field(&Tax::endDate, "end_date", Compared), field(&Tax::tax, "tax", Compared))

} // namespace brevane
