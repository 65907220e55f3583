#include "app/domain/reference/reason_message.h"

#include "app/core/record_fields.h"

namespace brevane {

constexpr auto kReasonMessageFields = [] {
    using namespace record;
    return fields(field(&ReasonMessage::reasonCode, "reason_code", Required | Compared),
                  field(&ReasonMessage::reasonDetail, "reason_detail", Compared),
                  field(&ReasonMessage::aboveShortName, "above_short_name", Compared),
                  field(&ReasonMessage::belowShortName, "below_short_name", Compared));
}();

BREVANE_RECORD_JSON(ReasonMessage, kReasonMessageFields)

BREVANE_RECORD_EQUALITY(ReasonMessage, kReasonMessageFields)

} // namespace brevane
