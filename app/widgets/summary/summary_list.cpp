/*
 * Stacks summary rows in a scroll area of fixed height, lines plain rows up with expandable ones
 * and can restore an earlier scroll position. An offset the bar cannot reach yet waits in
 * m_pendingOffset, and the rangeChanged handler tries it again as the layout grows.
 */
#include "app/widgets/summary/summary_list.h"

#include "app/widgets/app_style.h"
#include "app/widgets/expansion_tile.h"
#include "app/widgets/summary/summary_item.h"
#include "app/widgets/window_helper.h"

#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace brevane {

SummaryList::SummaryList(QList<SummaryItem *> items, double itemHeight, double width,
                         QWidget *parent)
    : QScrollArea(parent), m_items(std::move(items))
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AppStyle::styleScrollBar(*verticalScrollBar());
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const int rowHeight = WindowHelper::adaptiveSize(itemHeight);
    // Among rows that open, the others are lined up with them: the title inset like theirs and
    // the value before the place of their arrow.
    const auto expandable = std::find_if(m_items.cbegin(), m_items.cend(),
                                         [](const SummaryItem *i) { return i->isExpandable(); });
    // The first expandable row stands for all of them; with none the inset is 0 and the plain rows
    // keep their margins.
    const int trailing = expandable != m_items.cend() ? (*expandable)->tile()->trailingInset() : 0;
    for (SummaryItem *item : m_items) {
        if (trailing > 0 && !item->isExpandable())
            item->layout()->setContentsMargins(WindowHelper::adaptiveSize(16), 0, trailing, 0);
        // A row that opens needs room to grow, so only its minimum height is set.
        if (!item->isExpandable())
            item->setFixedHeight(rowHeight);
        else
            item->setMinimumHeight(rowHeight);
        layout->addWidget(item);
    }
    layout->addStretch(1);
    setWidget(content);
    // Five rows of 28 pixels give a box of 168.
    setFixedHeight(int(m_items.size() + 1) * rowHeight);
    if (width > 0)
        setFixedWidth(WindowHelper::adaptiveSize(width));
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int maximum) {
        if (m_pendingOffset <= 0)
            return;
        // With 120 pending and a maximum of 80 the bar goes to 80 and keeps waiting; at a maximum
        // of 200 it reaches 120 and the wait ends, so later range changes leave the reader's
        // position alone.
        verticalScrollBar()->setValue(std::min(m_pendingOffset, maximum));
        if (maximum >= m_pendingOffset)
            m_pendingOffset = 0;
    });
}

void SummaryList::scrollWhenLaidOut(int offset)
{
    QScrollBar *bar = verticalScrollBar();
    bar->setValue(offset);
    // setValue() clamps to the current range, so reading the value back tells whether the offset
    // was reached.
    m_pendingOffset = bar->value() == offset ? 0 : offset;
}

} // namespace brevane
