#include "app/domain/cooking/menu_status_info.h"

#include "app/core/record_fields.h"

namespace brevane {

constexpr auto kMenuStatusInfoFields = [] {
    using namespace record;
    return fields(field(&MenuStatusInfo::info, "info", Required | Compared),
                  field(&MenuStatusInfo::children, "children", Required | Compared));
}();

MenuStatusInfo MenuStatusInfo::fromJson(const Json &j)
{
    return record::decode<MenuStatusInfo>(j, kMenuStatusInfoFields);
}

Json MenuStatusInfo::toJson() const
{
    return record::encode(*this, kMenuStatusInfoFields);
}

bool MenuStatusInfo::operator==(const MenuStatusInfo &other) const
{
    return record::equal(*this, other, kMenuStatusInfoFields);
}

size_t qHash(const MenuStatusInfo &r, size_t seed)
{
    return record::hash(r, seed, kMenuStatusInfoFields);
}

} // namespace brevane
