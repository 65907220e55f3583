#include "app/domain/settlement/deleted_order_item.h"

#include "app/core/json_support.h"

namespace brevane::settle_report {

DeletedOrderItem DeletedOrderItem::fromJson(const Json &j)
{
    DeletedOrderItem r;
    r.readBase(j);
    r.orderSequence = json::reqInt(j, "order_sequence");
    r.menuName = json::optString(j, "menu_name");
    r.subQuantity = json::optInt(j, "sub_quantity");
    r.menuType = json::optString(j, "menu_type", QStringLiteral("0"));
    r.hasLevel2 = json::optBool(j, "has_level_2");
    r.toppings = json::optObjectList<DeletedOrderItem>(j, "toppings", DeletedOrderItem::fromJson);
    return r;
}

Json DeletedOrderItem::toJson() const
{
    Json j = Json::object();
    writeBase(j);
    j["order_sequence"] = orderSequence;
    j["menu_name"] = json::str(menuName);
    j["sub_quantity"] = subQuantity;
    j["menu_type"] = json::str(menuType);
    j["has_level_2"] = hasLevel2;
    j["toppings"] = json::list(toppings, [](const DeletedOrderItem &t) { return t.toJson(); });
    return j;
}

} // namespace brevane::settle_report
