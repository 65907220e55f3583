/*
 * Lists the record's fields with their JSON keys; languageCode is the one marked Required, and all
 * three are Compared.
 */
#include "app/core/app_locale.h"

#include "app/core/record_fields.h"

namespace brevane {

BREVANE_RECORD(AppLocale, field(&AppLocale::languageCode, "languageCode", Required | Compared),
               field(&AppLocale::flagImageName, "flagImageName", Compared),
               field(&AppLocale::displayName, "displayName", Compared))

} // namespace brevane
