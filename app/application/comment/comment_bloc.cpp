#include "app/application/comment/comment_bloc.h"

#include "app/application/application_log.h"
#include "app/core/json_support.h"
#include "app/network/api_exception.h"

#include <QDebug>

namespace brevane {

namespace {

CommentLoading loadingFrom(const CommentState &state)
{
    CommentLoading loading;
    static_cast<CommentView &>(loading) = viewOf(state);
    return loading;
}

CommentLoaded loadedFrom(const CommentView &view)
{
    CommentLoaded loaded;
    static_cast<CommentView &>(loaded) = view;
    return loaded;
}

// `category` opened: its sub-categories, the first of them selected and its grid. With
// `emptyWhenExpanded` an expanded category shows no grid until a sub-category is picked (the first
// load shows it all the same). A category without sub-categories is shown with none selected.
CommentView viewWithCategory(QList<CommentCategory> catalogue, const CommentCategory &category,
                             bool emptyWhenExpanded)
{
    CommentView view;
    view.commentCategories = std::move(catalogue);
    view.selectedCommentCategory = category;
    view.subCommentCategories = category.subCommentCategories;
    if (!category.subCommentCategories.isEmpty()) {
        view.selectedSubCommentCategory = category.subCommentCategories.first();
        if (!(emptyWhenExpanded && category.isExpanded))
            view.comments = category.subCommentCategories.first().comments;
    }
    return view;
}

bool isKeyinComment(const Comment &comment)
{
    return comment.code.isEmpty();
}

} // namespace

CommentBloc::CommentBloc(std::unique_ptr<CommentRepository> repository, QObject *parent)
    : Bloc(CommentInitial{}, parent), m_repository(std::move(repository))
{
    on<FetchAllCommentCategoryRequest>(
        [this](const FetchAllCommentCategoryRequest &event, Emitter &emit) -> QCoro::Task<> {
            return fetchAllCommentCategory(event.comments, emit);
        });
    on<FetchAllSubCommentCategoryRequest>(
        [this](const FetchAllSubCommentCategoryRequest &event, Emitter &emit) -> QCoro::Task<> {
            openCategory(event.commentCategory, emit);
            co_return;
        });
    on<FetchAllCommentRequest>([](const FetchAllCommentRequest &, Emitter &emit) -> QCoro::Task<> {
        emit(loadingFrom(emit.state()));
        co_return;
    });
    on<AddCommentRequest>([this](const AddCommentRequest &event, Emitter &emit) -> QCoro::Task<> {
        toggleComment(event.comment, emit);
        co_return;
    });
    on<ApplyCommentsRequest>(
        [this](const ApplyCommentsRequest &event, Emitter &emit) -> QCoro::Task<> {
            applyComments(event.orderItem, emit);
            co_return;
        });
    on<ChangeKeyinCommentsRequest>(
        [this](const ChangeKeyinCommentsRequest &event, Emitter &emit) -> QCoro::Task<> {
            changeKeyinComment(event.text, emit);
            co_return;
        });
}

Comment CommentBloc::makeKeyinComment(const QString &text)
{
    Comment comment;
    comment.name = text;
    comment.row = 0;
    comment.column = 0;
    comment.aboveShortName = QString();
    comment.belowShortName = QString();
    comment.display = true;
    return comment;
}

QCoro::Task<> CommentBloc::fetchAllCommentCategory(QList<Comment> comments, Emitter &emit)
{
    emit(loadingFrom(emit.state()));
    m_comments = std::move(comments);
    m_keyinComment.reset();
    for (const Comment &comment : std::as_const(m_comments)) {
        if (isKeyinComment(comment)) {
            m_keyinComment = comment;
            break;
        }
    }

    // The holder is kept alive by the running handler, so `this` is safe after the wait.
    QList<CommentCategory> catalogue;
    try {
        catalogue = co_await m_repository->fetchAllComment();
    } catch (const ApiException &) {
        // The REST client has shown it; the picker must not stay in its working state.
        emit(CommentRequestFailure{});
        co_return;
    } catch (const DecodeError &e) {
        qCWarning(lcApplication).noquote()
            << QStringLiteral("comment catalogue unreadable: ") + QString::fromUtf8(e.what());
        emit(CommentRequestFailure{});
        co_return;
    }
    if (catalogue.isEmpty()) {
        emit(CommentRequestFailure{});
        co_return;
    }
    const CommentCategory first = catalogue.first();
    emit(loadedFrom(viewWithCategory(std::move(catalogue), first, false)));
}

void CommentBloc::openCategory(const CommentCategory &category, Emitter &emit)
{
    emit(loadingFrom(emit.state()));
    emit(loadedFrom(viewWithCategory(viewOf(emit.state()).commentCategories, category, true)));
}

void CommentBloc::toggleComment(const Comment &comment, Emitter &emit)
{
    const CommentView before = viewOf(emit.state());
    emit(loadingFrom(emit.state()));
    QList<Comment> chosen = m_comments;
    // Comments are equal by code, so a twin of the tapped comment counts as the same one.
    const qsizetype at = chosen.indexOf(comment);
    if (at >= 0)
        chosen.removeAt(at);
    else
        chosen.append(comment);
    m_comments = std::move(chosen);
    emit(loadedFrom(before));
}

void CommentBloc::changeKeyinComment(const QString &text, Emitter &emit)
{
    const CommentView before = viewOf(emit.state());
    emit(loadingFrom(emit.state()));
    if (text.isEmpty())
        m_keyinComment.reset();
    else
        m_keyinComment = makeKeyinComment(text);
    emit(loadedFrom(before));
}

void CommentBloc::applyComments(const std::shared_ptr<OrderItem> &line, Emitter &emit)
{
    emit(loadingFrom(emit.state()));
    // Typed comments are always dropped: the one pending key-in comment stands for them, so a line
    // never carries typed text twice and clearing the field removes it.
    QList<Comment> applied;
    for (const Comment &comment : std::as_const(m_comments)) {
        if (!isKeyinComment(comment))
            applied.append(comment);
    }
    if (m_keyinComment)
        applied.append(*m_keyinComment);
    m_comments = applied;
    if (line)
        line->comments = std::move(applied);
    emit(ApplyCommentsSuccess{});
}

} // namespace brevane
