/*
 * Converts, compares and hashes a screen resolution through one field table shared by all four
 * functions. Neither key is required, and both are compared by position, so 800 by 600 differs
 * from 600 by 800.
 */
#include "app/domain/reference/screen_resolution.h"

#include "app/core/record_fields.h"

namespace brevane {

constexpr auto kScreenResolutionFields = [] {
    using namespace record;
    return fields(field(&ScreenResolution::width, "width", Compared),
                  field(&ScreenResolution::height, "height", Compared));
}();

ScreenResolution ScreenResolution::fromJson(const Json &j)
{
    return record::decode<ScreenResolution>(j, kScreenResolutionFields);
}

Json ScreenResolution::toJson() const
{
    return record::encode(*this, kScreenResolutionFields);
}

bool ScreenResolution::operator==(const ScreenResolution &other) const
{
    return record::equal(*this, other, kScreenResolutionFields);
}

// Works from the table of operator==, because equal resolutions must hash alike.
size_t qHash(const ScreenResolution &r, size_t seed)
{
    return record::hash(r, seed, kScreenResolutionFields);
}

} // namespace brevane
