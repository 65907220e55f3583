#pragma once

#include "app/core/json_support.h"
#include "app/domain/catalog/base_category.h"
#include "app/domain/catalog/sub_comment_category.h"

#include <QHashFunctions>
#include <QList>

namespace brevane {

// A category of kitchen comments with its comment sub-categories. Unlike a product category it
// carries a grid size of its own.
struct CommentCategory : BaseCategory
{
    QList<SubCommentCategory> subCommentCategories;

    static CommentCategory fromJson(const Json &j);
    Json toJson() const;

    bool operator==(const CommentCategory &other) const;
};

size_t qHash(const CommentCategory &r, size_t seed = 0);

} // namespace brevane
