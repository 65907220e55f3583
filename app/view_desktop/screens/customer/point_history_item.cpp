/*
 * Maps one points entry onto a HistoryCard: the detail becomes the title, and the base class
 * derives both the amount's text and its colour from the same entry.
 */
#include "app/view_desktop/screens/customer/point_history_item.h"

#include "app/ui_kit/text_element.h"

namespace brevane {

PointHistoryItem::PointHistoryItem(CustomerPointHistory entry, QWidget *parent)
    : HistoryCard({.title = entry.detail,
                   .amount = HistoryCard::pointsText(entry),
                   .amountColor = HistoryCard::pointsColor(entry),
                   .createdAt = entry.createdAt},
                  parent)
{
    setObjectName(QStringLiteral("pointHistoryItem"));
    amountElement()->setObjectName(QStringLiteral("pointHistoryPoints"));
}

} // namespace brevane
