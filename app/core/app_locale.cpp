#include "app/core/app_locale.h"

#include "app/core/record_fields.h"

namespace brevane {

constexpr auto kAppLocaleFields = [] {
    using namespace record;
    return fields(field(&AppLocale::languageCode, "languageCode", Required | Compared),
                  field(&AppLocale::flagImageName, "flagImageName", Compared),
                  field(&AppLocale::displayName, "displayName", Compared));
}();

BREVANE_RECORD_JSON(AppLocale, kAppLocaleFields)

BREVANE_RECORD_EQUALITY(AppLocale, kAppLocaleFields)

} // namespace brevane
