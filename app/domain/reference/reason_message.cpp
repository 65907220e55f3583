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

ReasonMessage ReasonMessage::fromJson(const Json &j)
{
    return record::decode<ReasonMessage>(j, kReasonMessageFields);
}

Json ReasonMessage::toJson() const
{
    return record::encode(*this, kReasonMessageFields);
}

bool ReasonMessage::operator==(const ReasonMessage &other) const
{
    return record::equal(*this, other, kReasonMessageFields);
}

size_t qHash(const ReasonMessage &r, size_t seed)
{
    return record::hash(r, seed, kReasonMessageFields);
}

} // namespace brevane
