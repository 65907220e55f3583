#include "app/domain/settlement/shift_work.h"

#include "app/core/record_fields.h"

namespace brevane::settle_report {

constexpr auto kShiftWorkFields = [] {
    using namespace record;
    return fields(field(&ShiftWork::quantity, "quantity", Compared),
                  field(&ShiftWork::totalAmount, "total_amount", Compared),
                  field(&ShiftWork::timeName, "time_name", Compared));
}();

ShiftWork ShiftWork::fromJson(const Json &j)
{
    return record::decode<ShiftWork>(j, kShiftWorkFields);
}

Json ShiftWork::toJson() const
{
    return record::encode(*this, kShiftWorkFields);
}

bool ShiftWork::operator==(const ShiftWork &other) const
{
    return record::equal(*this, other, kShiftWorkFields);
}

size_t qHash(const ShiftWork &r, size_t seed)
{
    return record::hash(r, seed, kShiftWorkFields);
}

} // namespace brevane::settle_report
