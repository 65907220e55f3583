/*
 * Turns colour texts into QColor values, with a fixed fallback for blank ones.
 */
#include "app/domain/catalog/base_child_category.h"

#include "app/core/common_color.h"
#include "app/core/hex_color.h"

namespace brevane {

QColor BaseChildCategory::buttonColor(const std::optional<QString> &color)
{
    const QColor white(Qt::white);
    // Text of spaces only counts as empty; the fallback is also handed to hexColor().
    if (!color || color->trimmed().isEmpty())
        return white;
    return hexColor(*color, white);
}

QColor BaseChildCategory::textColor(const QString &txtColor)
{
    const QColor fallback = CommonColor::textColor;
    if (txtColor.trimmed().isEmpty())
        return fallback;
    return hexColor(txtColor, fallback);
}

} // namespace brevane
