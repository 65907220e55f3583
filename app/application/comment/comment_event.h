#pragma once

#include "app/bloc/one_of.h"
#include "app/domain/catalog/comment.h"
#include "app/domain/catalog/comment_category.h"
#include "app/domain/order/order_item.h"

#include <QList>
#include <QString>

#include <memory>

namespace brevane {

// The first load: the picker opens on a line that carries `comments`.
struct FetchAllCommentCategoryRequest
{
    QList<Comment> comments;
};
// A category was opened.
struct FetchAllSubCommentCategoryRequest
{
    CommentCategory commentCategory;
};
// Makes the panels rebuild.
struct FetchAllCommentRequest
{
};
// A fixed comment was tapped: chosen, or no longer chosen.
struct AddCommentRequest
{
    Comment comment;
};
// Staff confirm: the chosen comments go into `orderItem`.
struct ApplyCommentsRequest
{
    std::shared_ptr<OrderItem> orderItem;
};
// The whole text of the key-in field after a change.
struct ChangeKeyinCommentsRequest
{
    QString text;
};

using CommentEvent =
    OneOf<FetchAllCommentCategoryRequest, FetchAllSubCommentCategoryRequest, FetchAllCommentRequest,
          AddCommentRequest, ApplyCommentsRequest, ChangeKeyinCommentsRequest>;

} // namespace brevane
