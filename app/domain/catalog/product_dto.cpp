/*
 * Builds and edits the rows of the sold-out list and maps them to the server's JSON. The check
 * type drives both the color and the caption of a row, and a value other than "today" is shown as
 * "everyday".
 */
#include "app/domain/catalog/product_dto.h"

#include "app/core/common_color.h"
#include "app/core/record_fields.h"
#include "app/domain/catalog/product.h"

namespace brevane {

namespace {
const QString kToday = QStringLiteral("today");
}

// Check type and quantity take no part in equality, so a row still equals its former self after
// toggleCheckType() or copyWith().
BREVANE_RECORD(ProductDTO, field(&ProductDTO::checkType, "check_type"),
               field(&ProductDTO::openDate, "open_date", Compared | NullIsEmpty),
               field(&ProductDTO::quantity, "remaining_quantity"),
               field(&ProductDTO::storeCode, "store_code", Compared),
               field(&ProductDTO::menuCode, "menu_code", Compared),
               field(&ProductDTO::menuName, "menu_name"),
               custom<ProductDTO>("insert_or_delete", nullptr, [](const ProductDTO &row) {
                   // The deletion mark is written as an action word.
                   return Json(row.markedForDelete ? "delete" : "insert");
               }))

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
    // Two calls return to the start only from "today" or "everyday"; another text turns into
    // "today" first.
    checkType = checkType == kToday ? QStringLiteral("everyday") : kToday;
}

void ProductDTO::copyWith(const ProductDTO &other)
{
    // The store and menu codes stay, so the row goes on naming the same product.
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
