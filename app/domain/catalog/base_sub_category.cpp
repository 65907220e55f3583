/*
 * Resolves a sub-category's colours through the rules that BaseChildCategory holds for grid cells.
 */
#include "app/domain/catalog/base_sub_category.h"

#include "app/domain/catalog/base_child_category.h"

namespace brevane {

QColor BaseSubCategory::buttonColor() const
{
    return BaseChildCategory::buttonColor(color);
}

QColor BaseSubCategory::textColor() const
{
    return BaseChildCategory::textColor(txtColor);
}

} // namespace brevane
