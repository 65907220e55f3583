#include "app/domain/catalog/category.h"

namespace brevane {

Category Category::fromJson(const Json &j, CatalogLayout layout)
{
    Category c;
    c.name = json::reqString(j, "category_name");
    c.isExpanded = json::optBool(j, "is_expanded");
    c.color = json::optString(j, "color");
    c.txtColor = json::optString(j, "text_color");
    c.zIndex = json::optInt(j, "z_index");
    if (const Json *code = json::find(j, "category_code"))
        c.id = *code;
    c.subCategories = json::optList<SubCategory>(
        j, "classes", [layout](const Json &v) { return SubCategory::fromJson(v, layout); });
    c.displayOrder = json::optInt(j, "display_order");
    return c;
}

Json Category::toJson() const
{
    Json j = Json::object();
    j["category_name"] = json::str(name);
    j["is_expanded"] = isExpanded;
    j["color"] = json::str(color);
    j["text_color"] = json::str(txtColor);
    j["z_index"] = zIndex;
    j["category_code"] = id;
    j["classes"] = json::list(subCategories, [](const SubCategory &s) { return s.toJson(); });
    j["display_order"] = displayOrder;
    return j;
}

} // namespace brevane
