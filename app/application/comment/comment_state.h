#pragma once

#include "app/bloc/one_of.h"
#include "app/domain/catalog/comment.h"
#include "app/domain/catalog/comment_category.h"
#include "app/domain/catalog/sub_comment_category.h"

#include <QList>
#include <QString>

#include <optional>

namespace brevane {

// What every comment state shows: the catalogue, the open category with its sub-categories, the
// sub-category whose grid is shown and that grid. States compare over these five fields (an
// absent selection as the blank record) and their class, so a state equal to the current one
// never reaches the picker twice.
struct CommentView
{
    QList<CommentCategory> commentCategories;
    std::optional<CommentCategory> selectedCommentCategory;
    QList<SubCommentCategory> subCommentCategories;
    std::optional<SubCommentCategory> selectedSubCommentCategory;
    QList<Comment> comments;

    bool sameView(const CommentView &other) const
    {
        return commentCategories == other.commentCategories &&
               selectedCommentCategory.value_or(CommentCategory{}) ==
                   other.selectedCommentCategory.value_or(CommentCategory{}) &&
               subCommentCategories == other.subCommentCategories &&
               selectedSubCommentCategory.value_or(SubCommentCategory{}) ==
                   other.selectedSubCommentCategory.value_or(SubCommentCategory{}) &&
               comments == other.comments;
    }
};

#define BREVANE_COMMENT_STATE(Name, Text)                                                          \
    static constexpr const char *kName = Text;                                                     \
    bool operator==(const Name &other) const                                                       \
    {                                                                                              \
        return sameView(other);                                                                    \
    }

struct CommentInitial : CommentView
{
    BREVANE_COMMENT_STATE(CommentInitial, "CommentInitial")
};
// A handler is working; carries the fields of the state it started from.
struct CommentLoading : CommentView
{
    BREVANE_COMMENT_STATE(CommentLoading, "CommentLoading")
};
struct CommentLoaded : CommentView
{
    BREVANE_COMMENT_STATE(CommentLoaded, "CommentLoaded")
};
// The chosen comments were written into the line; the picker closes.
struct ApplyCommentsSuccess : CommentView
{
    BREVANE_COMMENT_STATE(ApplyCommentsSuccess, "ApplyCommentsSuccess")
};
// The catalogue could not be loaded (or the store has none). Its text form is "RequestFailure",
// the name the second-display observers know it by; the C++ name keeps it apart from the
// sold-out screen's failure state.
struct CommentRequestFailure : CommentView
{
    BREVANE_COMMENT_STATE(CommentRequestFailure, "RequestFailure")
};

#undef BREVANE_COMMENT_STATE

using CommentState = OneOf<CommentInitial, CommentLoading, CommentLoaded, ApplyCommentsSuccess,
                           CommentRequestFailure>;

inline const CommentView &viewOf(const CommentState &state)
{
    return visit([](const auto &s) -> const CommentView & { return s; }, state);
}

// The state's text form: its class name.
inline QString stateText(const CommentState &state)
{
    return visit(
        [](const auto &s) { return QString::fromLatin1(std::decay_t<decltype(s)>::kName); }, state);
}

} // namespace brevane
