#include "app/domain/catalog/sub_category.h"

#include "app/domain/catalog/cell_grid.h"

namespace brevane {

SubCategory SubCategory::fromJson(const Json &j, CatalogLayout layout)
{
    SubCategory s;
    s.name = json::nullableString(j, "class_name");
    s.totalRows = json::reqInt(j, "total_rows");
    s.totalColumns = json::reqInt(j, "total_columns");
    s.color = json::optString(j, "color");
    s.txtColor = json::optString(j, "text_color");
    s.zIndex = json::optInt(j, "z_index");
    s.products = json::optList<Product>(j, "items", &Product::fromJson);
    if (layout == CatalogLayout::Handheld || s.products.isEmpty())
        return s;
    s.products = layoutCellGrid(
        s.products, s.totalRows, s.totalColumns,
        [](const Product &p) {
            return std::pair<std::optional<qint64>, std::optional<qint64>>(p.row, p.column);
        },
        &Product::placeholder);
    return s;
}

Json SubCategory::toJson() const
{
    Json j = Json::object();
    j["class_name"] = json::nullable(name);
    j["total_rows"] = totalRows;
    j["total_columns"] = totalColumns;
    j["color"] = json::str(color);
    j["text_color"] = json::str(txtColor);
    j["z_index"] = zIndex;
    j["items"] = json::list(products, [](const Product &p) { return p.toJson(); });
    return j;
}

QString SubCategory::toString() const
{
    return QString::fromStdString(toJson().dump());
}

} // namespace brevane
