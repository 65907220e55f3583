#include "app/widgets/summary/summary_list.h"

#include "app/widgets/summary/summary_item.h"
#include "app/widgets/window_helper.h"

#include <QVBoxLayout>

namespace brevane {

SummaryList::SummaryList(QList<SummaryItem *> items, double itemHeight, double width,
                         QWidget *parent)
    : QScrollArea(parent), m_items(std::move(items))
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const int rowHeight = WindowHelper::adaptiveSize(itemHeight);
    for (SummaryItem *item : m_items) {
        if (!item->isExpandable())
            item->setFixedHeight(rowHeight);
        else
            item->setMinimumHeight(rowHeight);
        layout->addWidget(item);
    }
    layout->addStretch(1);
    setWidget(content);
    setFixedHeight(int(m_items.size() + 1) * rowHeight);
    if (width > 0)
        setFixedWidth(WindowHelper::adaptiveSize(width));
}

} // namespace brevane
