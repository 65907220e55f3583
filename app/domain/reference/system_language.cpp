#include "app/domain/reference/system_language.h"

#include "app/core/record_fields.h"

namespace brevane {

constexpr auto kSystemLanguageFields = [] {
    using namespace record;
    return fields(field(&SystemLanguage::langcd, "langcd", Required | Compared));
}();

BREVANE_RECORD_JSON(SystemLanguage, kSystemLanguageFields)

BREVANE_RECORD_EQUALITY(SystemLanguage, kSystemLanguageFields)

} // namespace brevane
