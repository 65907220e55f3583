/*
 * Converts, compares and hashes a locale through one field table shared by all four functions, so
 * they cannot drift apart on keys or flags.
 */
#include "app/domain/reference/app_locale.h"

#include "app/core/record_fields.h"

namespace brevane {

// The lambda keeps the using directive away from the rest of the namespace.
constexpr auto kAppLocaleFields = [] {
    using namespace record;
    return fields(field(&AppLocale::languageCode, "languageCode", Required | Compared),
                  field(&AppLocale::flagImageName, "flagImageName", Compared),
                  field(&AppLocale::displayName, "displayName", Compared));
}();

AppLocale AppLocale::fromJson(const Json &j)
{
    return record::decode<AppLocale>(j, kAppLocaleFields);
}

Json AppLocale::toJson() const
{
    return record::encode(*this, kAppLocaleFields);
}

bool AppLocale::operator==(const AppLocale &other) const
{
    return record::equal(*this, other, kAppLocaleFields);
}

// Has to use the same table as operator==, since QHash needs equal values to hash alike.
size_t qHash(const AppLocale &r, size_t seed)
{
    return record::hash(r, seed, kAppLocaleFields);
}

} // namespace brevane
