/*
 * Maps a kitchen comment to and from JSON and supplies what its grid cell shows, the label and the
 * colors. The field table leaves out zIndex and display, so a decoded comment keeps their defaults
 * and counts as displayed.
 */
#include "app/domain/catalog/comment.h"

#include "app/core/record_fields.h"
#include "app/domain/catalog/base_child_category.h"

namespace brevane {

BREVANE_RECORD(Comment, field(&Comment::name, "menu_name"),
               field(&Comment::code, "menu_code", Required | Compared), field(&Comment::row, "row"),
               field(&Comment::column, "column"), field(&Comment::color, "color"),
               field(&Comment::aboveShortName, "above_short_name"),
               field(&Comment::belowShortName, "below_short_name"),
               field(&Comment::txtColor, "text_color"))

Comment Comment::placeholder(qint64 row, qint64 column)
{
    Comment c;
    const QString key = QString::number(row) + QString::number(column);
    c.name = key;
    c.code = key;
    c.row = row;
    c.column = column;
    // Both label lines are present but empty, so displayName() of a filler cell gives an empty
    // text.
    c.aboveShortName = QString();
    c.belowShortName = QString();
    c.display = false;
    return c;
}

QColor Comment::buttonColor() const
{
    return BaseChildCategory::buttonColor(color);
}

QColor Comment::textColor() const
{
    return BaseChildCategory::textColor(txtColor);
}

QString Comment::displayName() const
{
    QString text = aboveShortName.value_or(QString());
    // An absent and an empty second line are treated alike, so neither leaves a trailing blank.
    if (belowShortName && !belowShortName->isEmpty())
        text += QLatin1Char(' ') + *belowShortName;
    return text;
}

} // namespace brevane
