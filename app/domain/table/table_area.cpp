#include "app/domain/table/table_area.h"

namespace brevane {

TableArea TableArea::fromJson(const Json &j)
{
    TableArea a;
    a.tagNumber = json::optString(j, "tag_number");
    a.tagName = json::optString(j, "tag_name");
    a.areaWidth = json::optInt(j, "area_width");
    a.areaHeight = json::optInt(j, "area_height");
    a.groundImage = json::optString(j, "ground_image");
    a.layoutImage = json::optString(j, "layout_image");
    return a;
}

Json TableArea::toJson() const
{
    Json j = Json::object();
    j["tag_number"] = json::str(tagNumber);
    j["tag_name"] = json::str(tagName);
    j["area_width"] = areaWidth;
    j["area_height"] = areaHeight;
    j["ground_image"] = json::str(groundImage);
    j["layout_image"] = json::str(layoutImage);
    return j;
}

size_t qHash(const TableArea &a, size_t seed)
{
    return qHashMulti(seed, a.tagNumber, a.tagName, a.areaWidth, a.areaHeight, a.groundImage,
                      a.layoutImage);
}

} // namespace brevane
