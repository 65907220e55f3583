#include "app/domain/catalog/sub_comment_category.h"

#include "app/core/record_fields.h"
#include "app/domain/catalog/base_sub_category_fields.h"
#include "app/domain/catalog/cell_grid.h"

namespace brevane {

BREVANE_RECORD_FIELDS(kSubCommentCategoryFields, kBaseSubCategoryFields,
                      field(&SubCommentCategory::comments, "items", Compared))

SubCommentCategory SubCommentCategory::fromJson(const Json &j)
{
    SubCommentCategory s = record::decode<SubCommentCategory>(j, kSubCommentCategoryFields);
    if (s.comments.isEmpty())
        return s;
    // A comment without a column has no cell to go to and is dropped with those outside the grid.
    s.comments = layoutCellGrid(
        s.comments, s.totalRows, s.totalColumns,
        [](const Comment &c) {
            return std::pair<std::optional<qint64>, std::optional<qint64>>(c.row, c.column);
        },
        &Comment::placeholder);
    return s;
}

Json SubCommentCategory::toJson() const
{
    return record::encode(*this, kSubCommentCategoryFields);
}

BREVANE_RECORD_EQUALITY(SubCommentCategory, kSubCommentCategoryFields)

} // namespace brevane
