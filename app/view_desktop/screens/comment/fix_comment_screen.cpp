/*
 * Lays out one tab from three widgets that all receive the same CommentBloc, so they meet through
 * that holder and this screen wires no signals between them. The bordered area takes the spare
 * height and the category bar sits below it. Qt parenting owns the widgets, and the getters hand
 * out plain pointers that live as long as the screen.
 */
#include "app/view_desktop/screens/comment/fix_comment_screen.h"

#include "app/core/common_color.h"
#include "app/view_desktop/screens/comment/comment_category_group.h"
#include "app/view_desktop/screens/comment/comment_group.h"
#include "app/view_desktop/screens/comment/sub_comment_category_panel.h"
#include "app/widgets/window_helper.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace brevane {

FixCommentScreen::FixCommentScreen(CommentBloc *commentBloc, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fixCommentScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(WindowHelper::adaptiveSize(8));

    auto *area = new QFrame(this);
    area->setObjectName(QStringLiteral("commentArea"));
    area->setFrameShape(QFrame::Box);
    // A plain box frame is drawn in the WindowText colour, so the palette sets the border grey.
    QPalette palette = area->palette();
    palette.setColor(QPalette::WindowText, QColor(CommonColor::greyBorder));
    area->setPalette(palette);
    auto *row = new QHBoxLayout(area);
    const int pad = WindowHelper::adaptiveSize(6);
    row->setContentsMargins(pad, pad, pad, pad);
    row->setSpacing(pad);
    m_subCategories = new SubCommentCategoryPanel(commentBloc, area);
    row->addWidget(m_subCategories);
    m_comments = new CommentGroup(commentBloc, area);
    // Only the grid stretches, so it also fills the column's width when the sub-category panel
    // hides itself.
    row->addWidget(m_comments, 1);
    column->addWidget(area, 1);

    m_categories = new CommentCategoryGroup(commentBloc, this);
    column->addWidget(m_categories);
}

} // namespace brevane
