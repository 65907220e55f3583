/*
 * Runs the comment page over a holder it makes itself and sends the outcome to the basket as one
 * event. The public constructor makes the holder, the private one builds the page over it and
 * requests the categories, and both OK buttons end in confirm(). The two indexes go into the event
 * unchanged, to tell the basket which option item is meant.
 */
#include "app/view_mobile/screens/comment/comment_topping_screen.h"

#include "app/application/purchase_product/purchase_product_bloc.h"
#include "app/widgets/navigation/navigator.h"

namespace brevane::mobile {

CommentToppingScreen::CommentToppingScreen(qsizetype groupIndex, qsizetype itemIndex,
                                           ProductOptionItem item, PurchaseProductBloc &basket,
                                           QWidget *parent)
    : CommentToppingScreen(makeBloc<CommentBloc>(), groupIndex, itemIndex, std::move(item), basket,
                           parent)
{
}

// CommentPage needs the holder before m_commentBloc is initialised, so the pointer comes in as a
// parameter: the base reads *bloc first, then the member takes it over.
CommentToppingScreen::CommentToppingScreen(BlocPtr<CommentBloc> bloc, qsizetype groupIndex,
                                           qsizetype itemIndex, ProductOptionItem item,
                                           PurchaseProductBloc &basket, QWidget *parent)
    : CommentPage(
          *bloc, [this] { confirm(); }, parent),
      m_commentBloc(std::move(bloc)), m_groupIndex(groupIndex), m_itemIndex(itemIndex),
      m_item(std::move(item)), m_basket(&basket)
{
    setObjectName(QStringLiteral("CommentToppingScreen"));
    m_commentBloc->add(FetchAllCommentCategoryRequest{m_item.comments});
}

CommentToppingScreen::~CommentToppingScreen() = default;

Comment CommentToppingScreen::placeholderKeyinComment()
{
    Comment comment;
    comment.name = std::nullopt;
    comment.code = QString();
    comment.row = -1;
    comment.column = -1;
    comment.aboveShortName = QString();
    comment.belowShortName = QString();
    return comment;
}

void CommentToppingScreen::confirm()
{
    // Null once the basket is destroyed; the page then only closes.
    if (m_basket) {
        purchase_product::AddCommentToppingProduct event;
        event.groupIndex = m_groupIndex;
        event.itemIndex = m_itemIndex;
        event.comments = m_commentBloc->comments();
        event.keyInComment = m_commentBloc->keyinComment().value_or(placeholderKeyinComment());
        m_basket->add(std::move(event));
    }
    back();
}

} // namespace brevane::mobile
