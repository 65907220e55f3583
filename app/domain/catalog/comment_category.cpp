/*
 * Binds a comment category to its JSON keys, with the comment sub-categories nested under
 * "classes".
 */
#include "app/domain/catalog/comment_category.h"

#include "app/core/record_fields.h"

namespace brevane {

// Name, grid size, expansion and sub-categories decide equality; categories that differ just in
// their colors compare equal.
BREVANE_RECORD(CommentCategory, field(&CommentCategory::name, "category_name", Required | Compared),
               field(&CommentCategory::totalRows, "total_rows", Required | Compared),
               field(&CommentCategory::totalColumns, "total_columns", Required | Compared),
               field(&CommentCategory::isExpanded, "is_expanded", Compared),
               field(&CommentCategory::color, "color"),
               field(&CommentCategory::txtColor, "text_color"),
               field(&CommentCategory::subCommentCategories, "classes", Compared))

} // namespace brevane
