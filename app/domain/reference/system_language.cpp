/*
 * Maps a menu language to JSON by its single required key.
 */
#include "app/domain/reference/system_language.h"

#include "app/core/record_fields.h"

namespace brevane {

BREVANE_RECORD(SystemLanguage, field(&SystemLanguage::langcd, "langcd", Required | Compared))

} // namespace brevane
