#include "app/domain/cooking/fcm_cooking_status.h"

#include "app/core/json_support.h"

namespace brevane {

FCMCookingStatus FCMCookingStatus::fromJson(const Json &j)
{
    FCMCookingStatus s;
    s.storeCode = json::optString(j, "store_code");
    s.tableCode = json::optString(j, "table_code");
    s.menuList =
        json::optObjectList<MenuStatusCooking>(j, "menu_list", MenuStatusCooking::fromJson);
    return s;
}

Json FCMCookingStatus::toJson() const
{
    Json j = Json::object();
    j["store_code"] = json::str(storeCode);
    j["table_code"] = json::str(tableCode);
    j["menu_list"] = json::list(menuList, [](const MenuStatusCooking &m) { return m.toJson(); });
    return j;
}

size_t qHash(const FCMCookingStatus &s, size_t seed)
{
    seed = qHashMulti(seed, s.storeCode, s.tableCode);
    for (const MenuStatusCooking &m : s.menuList)
        seed = qHash(m, seed);
    return seed;
}

} // namespace brevane
