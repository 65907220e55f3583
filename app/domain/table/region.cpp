#include "app/domain/table/region.h"

#include "app/core/record_fields.h"

namespace brevane {

constexpr auto kRegionFields = [] {
    using namespace record;
    return fields(field(&Region::race, "race", Compared),
                  field(&Region::raceName, "race_name", Compared));
}();

Region Region::fromJson(const Json &j)
{
    return record::decode<Region>(j, kRegionFields);
}

Json Region::toJson() const
{
    return record::encode(*this, kRegionFields);
}

bool Region::operator==(const Region &other) const
{
    return record::equal(*this, other, kRegionFields);
}

size_t qHash(const Region &r, size_t seed)
{
    return record::hash(r, seed, kRegionFields);
}

} // namespace brevane
