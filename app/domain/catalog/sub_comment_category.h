#pragma once

#include "app/core/json_support.h"
#include "app/domain/catalog/base_sub_category.h"
#include "app/domain/catalog/comment.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

namespace brevane {

// A sub-category of kitchen comments: a grid of comment cells. Unlike the product grid it is laid
// out on every layout, handheld included, so `comments` is always the full row-major grid with
// placeholders in the empty cells (an empty list stays empty).
struct SubCommentCategory : BaseSubCategory
{
    QList<Comment> comments;

    static SubCommentCategory fromJson(const Json &j);
    Json toJson() const;

    bool operator==(const SubCommentCategory &other) const
    {
        return name.value_or(QString()) == other.name.value_or(QString()) &&
               totalRows == other.totalRows && totalColumns == other.totalColumns &&
               comments == other.comments;
    }
};

inline size_t qHash(const SubCommentCategory &s, size_t seed = 0)
{
    return qHashMulti(seed, s.name.value_or(QString()), s.totalRows, s.totalColumns,
                      qHashRange(s.comments.cbegin(), s.comments.cend()));
}

} // namespace brevane
