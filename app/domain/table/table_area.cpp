#include "app/domain/table/table_area.h"

#include "app/core/record_fields.h"

namespace brevane {

constexpr auto kTableAreaFields = [] {
    using namespace record;
    return fields(field(&TableArea::tagNumber, "tag_number", Compared),
                  field(&TableArea::tagName, "tag_name", Compared),
                  field(&TableArea::areaWidth, "area_width", Compared),
                  field(&TableArea::areaHeight, "area_height", Compared),
                  field(&TableArea::groundImage, "ground_image", Compared),
                  field(&TableArea::layoutImage, "layout_image", Compared));
}();

TableArea TableArea::fromJson(const Json &j)
{
    return record::decode<TableArea>(j, kTableAreaFields);
}

Json TableArea::toJson() const
{
    return record::encode(*this, kTableAreaFields);
}

bool TableArea::operator==(const TableArea &other) const
{
    return record::equal(*this, other, kTableAreaFields);
}

size_t qHash(const TableArea &r, size_t seed)
{
    return record::hash(r, seed, kTableAreaFields);
}

} // namespace brevane
