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

    bool operator==(const SubCommentCategory &other) const;
};

size_t qHash(const SubCommentCategory &r, size_t seed = 0);

} // namespace brevane
