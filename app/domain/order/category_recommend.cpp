#include "app/domain/order/category_recommend.h"

namespace brevane {

CategoryRecommend CategoryRecommend::fromJson(const Json &j)
{
    CategoryRecommend c;
    c.name = json::reqString(j, "category_name");
    c.isExpanded = json::optBool(j, "is_expanded");
    c.color = json::optString(j, "color");
    c.txtColor = json::optString(j, "text_color");
    if (const Json *v = json::find(j, "category_code"))
        c.id = *v;
    c.products = json::optList<ProductRecommend>(j, "items", [](const Json &e) {
        if (!e.is_object())
            json::wrongKind("items", "object", e);
        return ProductRecommend::fromJson(e);
    });
    c.displayOrder = json::optInt(j, "display_order");
    return c;
}

Json CategoryRecommend::toJson() const
{
    Json j = Json::object();
    j["category_name"] = json::str(name);
    j["is_expanded"] = isExpanded;
    j["color"] = json::str(color);
    j["text_color"] = json::str(txtColor);
    j["category_code"] = id;
    j["items"] = json::list(products, [](const ProductRecommend &p) { return p.toJson(); });
    j["display_order"] = displayOrder;
    return j;
}

size_t qHash(const CategoryRecommend &c, size_t seed)
{
    return qHashMulti(seed, QString::fromStdString(c.id.dump()), c.name,
                      qHashRange(c.products.cbegin(), c.products.cend()));
}

} // namespace brevane
