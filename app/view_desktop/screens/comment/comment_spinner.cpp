/*
 * Builds the two widgets shared by the comment panels: the busy bar and the white scroll area
 * around a grid.
 */
#include "app/view_desktop/screens/comment/comment_spinner.h"

#include "app/widgets/window_helper.h"

#include <QFrame>
#include <QProgressBar>
#include <QScrollArea>

namespace brevane {

QWidget *createCommentSpinner(QWidget *parent)
{
    auto *spinner = new QProgressBar(parent);
    spinner->setObjectName(QStringLiteral("commentSpinner"));
    // An empty range puts QProgressBar into its busy mode, with no percentage.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedWidth(WindowHelper::adaptiveSize(200));
    return spinner;
}

QScrollArea *createCommentScroll(const QString &name, QWidget *grid, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(name);
    // Lets the grid follow the viewport's width, from which it works out its cells; it then never
    // needs sideways scrolling.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership of the grid, so deleting the scroll area deletes the grid
    // and its cells.
    scroll->setWidget(grid);
    for (QWidget *ground : {scroll->viewport(), grid}) {
        QPalette palette = ground->palette();
        palette.setColor(QPalette::Window, Qt::white);
        ground->setPalette(palette);
        ground->setAutoFillBackground(true);
    }
    return scroll;
}

} // namespace brevane
