#pragma once

#include "app/core/record_fields.h"
#include "app/domain/catalog/base_sub_category.h"

namespace brevane {

// The first keys of both kinds of sub-category; the name, rows and columns are compared.
inline constexpr auto kBaseSubCategoryFields = record::fields(
    record::field(&BaseSubCategory::name, "class_name", record::Compared | record::NullIsEmpty),
    record::field(&BaseSubCategory::totalRows, "total_rows", record::Required | record::Compared),
    record::field(&BaseSubCategory::totalColumns, "total_columns",
                  record::Required | record::Compared),
    record::field(&BaseSubCategory::color, "color"),
    record::field(&BaseSubCategory::txtColor, "text_color"));

} // namespace brevane
