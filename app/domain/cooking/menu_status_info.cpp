#include "app/domain/cooking/menu_status_info.h"

#include "app/core/json_support.h"

namespace brevane {

MenuStatusInfo MenuStatusInfo::fromJson(const Json &j)
{
    MenuStatusInfo m;
    const Json *info = json::find(j, "info");
    if (!info)
        json::missing("info");
    if (!info->is_object())
        json::wrongKind("info", "object", *info);
    m.info = json::decodeNested("info", *info, MenuStatusCooking::fromJson);
    const Json *children = json::find(j, "children");
    if (!children)
        json::missing("children");
    if (children->is_null())
        json::wrongKind("children", "list", *children);
    m.children = json::optObjectList<MenuStatusCooking>(j, "children", MenuStatusCooking::fromJson);
    return m;
}

Json MenuStatusInfo::toJson() const
{
    Json j = Json::object();
    j["info"] = info.toJson();
    j["children"] = json::list(children, [](const MenuStatusCooking &c) { return c.toJson(); });
    return j;
}

size_t qHash(const MenuStatusInfo &m, size_t seed)
{
    seed = qHash(m.info, seed);
    for (const MenuStatusCooking &child : m.children)
        seed = qHash(child, seed);
    return seed;
}

} // namespace brevane
