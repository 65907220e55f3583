/*
 * Shows or hides a fixed-width box according to the state of the CommentBloc. Each stateChanged
 * runs the refresh, which looks for an expanded selected category, and painting draws just the
 * dashed frame.
 */
#include "app/view_desktop/screens/comment/sub_comment_category_panel.h"

#include "app/application/comment/comment_bloc.h"
#include "app/core/common_color.h"
#include "app/widgets/window_helper.h"

#include <QPainter>

namespace brevane {

SubCommentCategoryPanel::SubCommentCategoryPanel(CommentBloc *commentBloc, QWidget *parent)
    : QWidget(parent), m_bloc(commentBloc)
{
    setObjectName(QStringLiteral("subCommentCategoryPanel"));
    setFixedWidth(WindowHelper::adaptiveSize(kWidth));
    if (m_bloc)
        connect(m_bloc.data(), &BlocBase::stateChanged, this, &SubCommentCategoryPanel::refresh);
    refresh();
}

void SubCommentCategoryPanel::refresh()
{
    // Null without a holder or in a state other than CommentLoaded; unless that state is
    // CommentLoading, the panel is then hidden.
    const auto *loaded = m_bloc ? get_if<CommentLoaded>(&m_bloc->state()) : nullptr;
    // Shown or not only on a loaded state; the holder's working states keep what is there.
    if (m_bloc && holds_alternative<CommentLoading>(m_bloc->state()))
        return;
    setVisible(loaded && loaded->selectedCommentCategory &&
               loaded->selectedCommentCategory->isExpanded);
}

void SubCommentCategoryPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QPen pen(QColor(CommonColor::greyBorder), 1);
    // Dash lengths count in pen widths, so at width 1 this is 4 pixels drawn and 4 left out.
    pen.setDashPattern({4, 4});
    painter.setPen(pen);
    // The half-pixel inset keeps the 1-pixel line inside the widget: at width 160 it runs from 0.5
    // to 159.5 and covers 0 to 160.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace brevane
