#pragma once

#include "app/view_mobile/screens/comment/comment_screen.h"

#include "app/domain/catalog/product_option_item.h"

#include <QPointer>

namespace brevane {
class PurchaseProductBloc;
}

namespace brevane::mobile {

// The comments of one chosen option item of the basket's topping screen: the tabs of the comment
// screen over its own comment holder, seeded with the item's comments. OK on either tab hands the
// chosen fixed comments and the key-in comment (a blank one when nothing is typed) to the basket
// and closes the page at once; back sends nothing.
class CommentToppingScreen : public CommentPage
{
    Q_OBJECT
public:
    CommentToppingScreen(qsizetype groupIndex, qsizetype itemIndex, ProductOptionItem item,
                         PurchaseProductBloc &basket, QWidget *parent = nullptr);
    ~CommentToppingScreen() override;

    CommentBloc &commentBloc() const { return *m_commentBloc; }

    // The key-in comment sent when nothing is typed: no name, an empty code, row and column -1.
    static Comment placeholderKeyinComment();

private:
    CommentToppingScreen(BlocPtr<CommentBloc> bloc, qsizetype groupIndex, qsizetype itemIndex,
                         ProductOptionItem item, PurchaseProductBloc &basket, QWidget *parent);
    void confirm();

    BlocPtr<CommentBloc> m_commentBloc;
    qsizetype m_groupIndex;
    qsizetype m_itemIndex;
    ProductOptionItem m_item;
    QPointer<PurchaseProductBloc> m_basket;
};

} // namespace brevane::mobile
