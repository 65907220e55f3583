/*
 * Maps a floor area between JSON and record. Size and both pictures count in equality, so an area
 * whose plan was merely resized differs from its earlier reading.
 */
#include "app/domain/table/table_area.h"

#include "app/core/record_fields.h"

namespace brevane {

BREVANE_RECORD(TableArea, field(&TableArea::tagNumber, "tag_number", Compared),
               field(&TableArea::tagName, "tag_name", Compared),
               field(&TableArea::areaWidth, "area_width", Compared),
               field(&TableArea::areaHeight, "area_height", Compared),
               field(&TableArea::groundImage, "ground_image", Compared),
               field(&TableArea::layoutImage, "layout_image", Compared))

} // namespace brevane
