/*
 * Lays out one framed tile per reason in a scrolling grid whose column count follows the width. A
 * change of the catalog's state leads to rebuild(), and so does a resize that calls for another
 * number of columns. rebuild() asks the callback for the reasons afresh, builds a complete new
 * body and swaps it for the old one, so no tile is updated in place.
 */
#include "app/widgets/reason_grid.h"

#include "app/bloc/bloc.h"
#include "app/widgets/window_helper.h"

#include <QFrame>
#include <QGridLayout>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace brevane {

ReasonGrid::ReasonGrid(BlocBase *catalog, ReasonsOf reasons, ReasonItemBuilder itemBuilder,
                       QWidget *parent)
    : ReasonGrid(catalog, std::move(reasons), std::move(itemBuilder), Tiles{}, parent)
{
}

ReasonGrid::ReasonGrid(BlocBase *catalog, ReasonsOf reasons, ReasonItemBuilder itemBuilder,
                       Tiles tiles, QWidget *parent)
    : QScrollArea(parent), m_reasons(std::move(reasons)), m_itemBuilder(std::move(itemBuilder)),
      m_tileShape(tiles)
{
    setObjectName(QStringLiteral("reasonGrid"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setProperty("look", QStringLiteral("reasonGridPage"));
    // The catalog may be null: the grid is then still built below, but no state change refreshes
    // it.
    if (catalog)
        connect(catalog, &BlocBase::stateChanged, this, &ReasonGrid::rebuild);
    rebuild();
}

void ReasonGrid::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    const double tile = WindowHelper::adaptiveSizePro(m_tileShape.maxTileWidth);
    const int columns = std::max(1, int(std::ceil(viewport()->width() / tile)));
    if (columns != m_columns)
        rebuild();
}

void ReasonGrid::rebuild()
{
    const QList<ReasonMessage> reasons = m_reasons ? m_reasons() : QList<ReasonMessage>{};
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("reasonGridBody"));
    auto *outer = new QVBoxLayout(body);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *grid = new QGridLayout;
    const int gap = WindowHelper::adaptiveSize(8);
    grid->setSpacing(gap);
    outer->addLayout(grid);
    outer->addStretch(1);

    const double maxTile = WindowHelper::adaptiveSizePro(m_tileShape.maxTileWidth);
    // The scroll bar's width is taken off whether or not it shows, so tiles still fit across once
    // it appears.
    const int available =
        std::max(1, viewport()->width() - verticalScrollBar()->sizeHint().width());
    // n tiles have n - 1 gaps, so one gap is added to both sides of the division. With 780
    // available, a gap of 8 and a maximum of 180, 788 / 188 rounds up to 5 columns; each tile is
    // then (780 - 32) / 5 = 149 wide and, at a ratio of 3, 49 high.
    m_columns = std::max(1, int(std::ceil((available + gap) / (maxTile + gap))));
    const int tileWidth = std::max(1, (available - gap * (m_columns - 1)) / m_columns);
    const int tileHeight = int(tileWidth / m_tileShape.widthToHeight);

    m_tiles = 0;
    if (m_itemBuilder) {
        for (const ReasonMessage &reason : reasons) {
            QWidget *item = m_itemBuilder(reason);
            // A null element is skipped before it is counted, so it leaves no hole in the grid.
            if (!item)
                continue;
            auto *frame = new QFrame(body);
            frame->setObjectName(QStringLiteral("reasonTile"));
            frame->setFixedSize(tileWidth, tileHeight);
            auto *frameLayout = new QVBoxLayout(frame);
            frameLayout->setContentsMargins(1, 1, 1, 1);
            item->setParent(frame);
            frameLayout->addWidget(item);
            grid->addWidget(frame, m_tiles / m_columns, m_tiles % m_columns);
            ++m_tiles;
        }
    }
    // takeWidget() hands the old body back to the caller, who must delete it; on the first build
    // it is null.
    delete takeWidget();
    setWidget(body);
    m_body = body;
}

} // namespace brevane
