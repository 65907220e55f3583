#include "app/domain/reservation/tc_translations.h"

#include "app/core/record_fields.h"

namespace brevane {

constexpr auto kTCTranslationsFields = [] {
    using namespace record;
    return fields(field(&TCTranslations::en, "en", Compared));
}();

BREVANE_RECORD_JSON(TCTranslations, kTCTranslationsFields)

BREVANE_RECORD_EQUALITY(TCTranslations, kTCTranslationsFields)

} // namespace brevane
