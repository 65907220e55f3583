#pragma once

#include "app/application/comment/comment_event.h"
#include "app/application/comment/comment_state.h"
#include "app/bloc/bloc.h"
#include "app/repositories/comment_repository.h"

#include <QList>

#include <memory>
#include <optional>

namespace brevane {

// The state holder of a kitchen-comment picker; every picker creates its own. It loads the
// store's comment catalogue, keeps the open category and grid, and keeps the comments chosen for
// one line apart from the line until staff apply them: leaving without applying leaves the line
// as it was.
class CommentBloc : public Bloc<CommentEvent, CommentState>
{
public:
    explicit CommentBloc(
        std::unique_ptr<CommentRepository> repository = std::make_unique<CommentRepository>(),
        QObject *parent = nullptr);

    // The comments chosen for the line: the picker marks their cells, and the key-in field starts
    // with the first one without a code.
    const QList<Comment> &comments() const { return m_comments; }
    // The comment typed in the key-in field, if any; it goes last on the line when applied.
    const std::optional<Comment> &keyinComment() const { return m_keyinComment; }

    // The comment made from typed text: a comment without a code.
    static Comment makeKeyinComment(const QString &text);

private:
    QCoro::Task<> fetchAllCommentCategory(QList<Comment> comments, Emitter &emit);
    void openCategory(const CommentCategory &category, Emitter &emit);
    void toggleComment(const Comment &comment, Emitter &emit);
    void applyComments(const std::shared_ptr<OrderItem> &line, Emitter &emit);
    void changeKeyinComment(const QString &text, Emitter &emit);

    std::unique_ptr<CommentRepository> m_repository;
    QList<Comment> m_comments;
    std::optional<Comment> m_keyinComment;
};

} // namespace brevane
