#include "app/domain/reservation/tc_translations.h"

#include "app/core/record_fields.h"

namespace brevane {

constexpr auto kTCTranslationsFields = [] {
    using namespace record;
    return fields(field(&TCTranslations::en, "en", Compared));
}();

TCTranslations TCTranslations::fromJson(const Json &j)
{
    return record::decode<TCTranslations>(j, kTCTranslationsFields);
}

Json TCTranslations::toJson() const
{
    return record::encode(*this, kTCTranslationsFields);
}

bool TCTranslations::operator==(const TCTranslations &other) const
{
    return record::equal(*this, other, kTCTranslationsFields);
}

} // namespace brevane
