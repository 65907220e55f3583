#include "app/domain/reference/system_language.h"

#include "app/core/record_fields.h"

namespace brevane {

constexpr auto kSystemLanguageFields = [] {
    using namespace record;
    return fields(field(&SystemLanguage::langcd, "langcd", Required | Compared));
}();

SystemLanguage SystemLanguage::fromJson(const Json &j)
{
    return record::decode<SystemLanguage>(j, kSystemLanguageFields);
}

Json SystemLanguage::toJson() const
{
    return record::encode(*this, kSystemLanguageFields);
}

bool SystemLanguage::operator==(const SystemLanguage &other) const
{
    return record::equal(*this, other, kSystemLanguageFields);
}

size_t qHash(const SystemLanguage &r, size_t seed)
{
    return record::hash(r, seed, kSystemLanguageFields);
}

} // namespace brevane
