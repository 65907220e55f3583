/*
 * Maps a published version to JSON. Every key is required except is_active, which alone may be
 * missing. All members are compared, so an edited change log or download link is enough to make
 * two versions differ.
 */
#include "app/domain/reference/brv_version.h"

#include "app/core/record_fields.h"

namespace brevane {

BREVANE_RECORD(BRVVersion, field(&BRVVersion::id, "id", Required | Compared),
               field(&BRVVersion::appName, "app_name", Required | Compared),
               field(&BRVVersion::appVersion, "app_version", Required | Compared),
               field(&BRVVersion::appType, "app_type", Required | Compared),
               field(&BRVVersion::indexVersion, "index_version", Required | Compared),
               field(&BRVVersion::changeLog, "change_log", Required | Compared),
               field(&BRVVersion::downloadLink, "download_link", Required | Compared),
               field(&BRVVersion::isActive, "is_active", Compared))

} // namespace brevane
