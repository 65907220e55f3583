#include "app/domain/catalog/comment_category.h"

namespace brevane {

CommentCategory CommentCategory::fromJson(const Json &j)
{
    CommentCategory c;
    c.name = json::reqString(j, "category_name");
    c.totalRows = json::reqInt(j, "total_rows");
    c.totalColumns = json::reqInt(j, "total_columns");
    c.isExpanded = json::optBool(j, "is_expanded");
    c.color = json::optString(j, "color");
    c.txtColor = json::optString(j, "text_color");
    c.subCommentCategories =
        json::optList<SubCommentCategory>(j, "classes", &SubCommentCategory::fromJson);
    return c;
}

Json CommentCategory::toJson() const
{
    Json j = Json::object();
    j["category_name"] = json::str(name);
    j["total_rows"] = totalRows;
    j["total_columns"] = totalColumns;
    j["is_expanded"] = isExpanded;
    j["color"] = json::str(color);
    j["text_color"] = json::str(txtColor);
    j["classes"] =
        json::list(subCommentCategories, [](const SubCommentCategory &s) { return s.toJson(); });
    return j;
}

} // namespace brevane
