#pragma once

class QWidget;

namespace brevane {

// The white rounded card with a light border behind each row of the customer's histories.
void paintHistoryCard(QWidget *widget);

} // namespace brevane
