/*
 * Maps the English text, the one value kept and compared.
 */
#include "app/domain/reservation/tc_translations.h"

#include "app/core/record_fields.h"

namespace brevane {

BREVANE_RECORD(TCTranslations, field(&TCTranslations::en, "en", Compared))

} // namespace brevane
