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

BREVANE_RECORD_JSON(BRVVersion, kBRVVersionFields)

BREVANE_RECORD_EQUALITY(BRVVersion, kBRVVersionFields)

} // namespace brevane
