#include "app/domain/catalog/comment_category.h"

#include "app/core/record_fields.h"

namespace brevane {

constexpr auto kCommentCategoryFields = [] {
    using namespace record;
    return fields(field(&CommentCategory::name, "category_name", Required | Compared),
                  field(&CommentCategory::totalRows, "total_rows", Required | Compared),
                  field(&CommentCategory::totalColumns, "total_columns", Required | Compared),
                  field(&CommentCategory::isExpanded, "is_expanded", Compared),
                  field(&CommentCategory::color, "color"),
                  field(&CommentCategory::txtColor, "text_color"),
                  field(&CommentCategory::subCommentCategories, "classes", Compared));
}();

CommentCategory CommentCategory::fromJson(const Json &j)
{
    return record::decode<CommentCategory>(j, kCommentCategoryFields);
}

Json CommentCategory::toJson() const
{
    return record::encode(*this, kCommentCategoryFields);
}

bool CommentCategory::operator==(const CommentCategory &other) const
{
    return record::equal(*this, other, kCommentCategoryFields);
}

size_t qHash(const CommentCategory &r, size_t seed)
{
    return record::hash(r, seed, kCommentCategoryFields);
}

} // namespace brevane
