#include "app/domain/catalog/product_dto.h"

#include "app/core/common_color.h"
#include "app/domain/catalog/product.h"

namespace brevane {

namespace {
const QString kToday = QStringLiteral("today");
}

ProductDTO ProductDTO::fromJson(const Json &j)
{
    ProductDTO row;
    row.checkType = json::optString(j, "check_type", kToday);
    row.openDate = json::nullableString(j, "open_date");
    row.quantity = json::optInt(j, "remaining_quantity");
    row.storeCode = json::optString(j, "store_code");
    row.menuCode = json::optString(j, "menu_code");
    row.menuName = json::optString(j, "menu_name");
    return row;
}

Json ProductDTO::toJson() const
{
    Json j = Json::object();
    j["check_type"] = json::str(checkType);
    j["open_date"] = json::nullable(openDate);
    j["remaining_quantity"] = quantity;
    j["store_code"] = json::str(storeCode);
    j["menu_code"] = json::str(menuCode);
    j["menu_name"] = json::str(menuName);
    j["insert_or_delete"] = markedForDelete ? "delete" : "insert";
    return j;
}

ProductDTO ProductDTO::forProduct(const Product &product, const QString &storeCode)
{
    ProductDTO row;
    row.checkType = kToday;
    row.quantity = 1;
    row.storeCode = storeCode;
    row.menuCode = product.code;
    row.menuName = product.name;
    return row;
}

void ProductDTO::toggleCheckType()
{
    checkType = checkType == kToday ? QStringLiteral("everyday") : kToday;
}

void ProductDTO::copyWith(const ProductDTO &other)
{
    checkType = other.checkType;
    quantity = other.quantity;
}

QColor ProductDTO::color() const
{
    return checkType == kToday ? QColor(CommonColor::yellowOrange)
                               : QColor(CommonColor::pictonBlue);
}

QString ProductDTO::displayCheckType() const
{
    return checkType == kToday ? QStringLiteral("Today") : QStringLiteral("Everyday");
}

} // namespace brevane
