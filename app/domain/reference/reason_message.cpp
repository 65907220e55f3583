/*
 * Maps a reason to JSON. Only reason_code is required, yet equality covers the texts too, so a
 * reworded reason counts as changed.
 */
#include "app/domain/reference/reason_message.h"

#include "app/core/record_fields.h"

namespace brevane {

BREVANE_RECORD(ReasonMessage, field(&ReasonMessage::reasonCode, "reason_code", Required | Compared),
               field(&ReasonMessage::reasonDetail, "reason_detail", Compared),
               field(&ReasonMessage::aboveShortName, "above_short_name", Compared),
               field(&ReasonMessage::belowShortName, "below_short_name", Compared))

} // namespace brevane
