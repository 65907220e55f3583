#include "app/domain/reference/brv_version.h"

#include "app/core/record_fields.h"

namespace brevane {

constexpr auto kBRVVersionFields = [] {
    using namespace record;
    return fields(field(&BRVVersion::id, "id", Required | Compared),
                  field(&BRVVersion::appName, "app_name", Required | Compared),
                  field(&BRVVersion::appVersion, "app_version", Required | Compared),
                  field(&BRVVersion::appType, "app_type", Required | Compared),
                  field(&BRVVersion::indexVersion, "index_version", Required | Compared),
                  field(&BRVVersion::changeLog, "change_log", Required | Compared),
                  field(&BRVVersion::downloadLink, "download_link", Required | Compared),
                  field(&BRVVersion::isActive, "is_active", Compared));
}();

BRVVersion BRVVersion::fromJson(const Json &j)
{
    return record::decode<BRVVersion>(j, kBRVVersionFields);
}

Json BRVVersion::toJson() const
{
    return record::encode(*this, kBRVVersionFields);
}

bool BRVVersion::operator==(const BRVVersion &other) const
{
    return record::equal(*this, other, kBRVVersionFields);
}

size_t qHash(const BRVVersion &r, size_t seed)
{
    return record::hash(r, seed, kBRVVersionFields);
}

} // namespace brevane
