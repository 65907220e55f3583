/*
 * Resolves a category's colours through BaseChildCategory, so that the fallback rules stay in one
 * place.
 */
#include "app/domain/catalog/base_category.h"

#include "app/domain/catalog/base_child_category.h"

namespace brevane {

QColor BaseCategory::buttonColor() const
{
    return BaseChildCategory::buttonColor(color);
}

QColor BaseCategory::textColor() const
{
    return BaseChildCategory::textColor(txtColor);
}

} // namespace brevane
