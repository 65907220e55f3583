#include "app/domain/cooking/fcm_cooking_status.h"

#include "app/core/record_fields.h"

namespace brevane {

constexpr auto kFCMCookingStatusFields = [] {
    using namespace record;
    return fields(field(&FCMCookingStatus::storeCode, "store_code", Compared),
                  field(&FCMCookingStatus::tableCode, "table_code", Compared),
                  field(&FCMCookingStatus::menuList, "menu_list", Compared));
}();

FCMCookingStatus FCMCookingStatus::fromJson(const Json &j)
{
    return record::decode<FCMCookingStatus>(j, kFCMCookingStatusFields);
}

Json FCMCookingStatus::toJson() const
{
    return record::encode(*this, kFCMCookingStatusFields);
}

bool FCMCookingStatus::operator==(const FCMCookingStatus &other) const
{
    return record::equal(*this, other, kFCMCookingStatusFields);
}

size_t qHash(const FCMCookingStatus &r, size_t seed)
{
    return record::hash(r, seed, kFCMCookingStatusFields);
}

} // namespace brevane
