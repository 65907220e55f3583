#include "app/domain/catalog/sub_comment_category.h"

#include "app/domain/catalog/cell_grid.h"

namespace brevane {

SubCommentCategory SubCommentCategory::fromJson(const Json &j)
{
    SubCommentCategory s;
    s.name = json::nullableString(j, "class_name");
    s.totalRows = json::reqInt(j, "total_rows");
    s.totalColumns = json::reqInt(j, "total_columns");
    s.color = json::optString(j, "color");
    s.txtColor = json::optString(j, "text_color");
    s.comments = json::optList<Comment>(j, "items", &Comment::fromJson);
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
    Json j = Json::object();
    j["class_name"] = json::nullable(name);
    j["total_rows"] = totalRows;
    j["total_columns"] = totalColumns;
    j["color"] = json::str(color);
    j["text_color"] = json::str(txtColor);
    j["items"] = json::list(comments, [](const Comment &c) { return c.toJson(); });
    return j;
}

} // namespace brevane
