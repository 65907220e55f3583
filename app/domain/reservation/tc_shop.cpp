#include "app/domain/reservation/tc_shop.h"

namespace brevane {

TCShop TCShop::fromJson(const Json &j)
{
    TCShop s;
    s.id = json::reqString(j, "id");
    s.slug = json::optString(j, "slug");
    s.country = json::optString(j, "country");
    s.currency = json::optString(j, "currency");
    s.timeZone = json::optString(j, "time_zone");
    s.nameTranslations =
        json::optRecord<TCTranslations>(j, "name_translations", TCTranslations::fromJson);
    s.internalNameTranslations =
        json::optRecord<TCTranslations>(j, "internal_name_translations", TCTranslations::fromJson);
    return s;
}

Json TCShop::toJson() const
{
    Json j = Json::object();
    j["id"] = json::str(id);
    j["slug"] = json::str(slug);
    j["country"] = json::str(country);
    j["currency"] = json::str(currency);
    j["time_zone"] = json::str(timeZone);
    j["name_translations"] = nameTranslations ? nameTranslations->toJson() : Json(nullptr);
    j["internal_name_translations"] =
        internalNameTranslations ? internalNameTranslations->toJson() : Json(nullptr);
    return j;
}

} // namespace brevane
