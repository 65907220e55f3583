#pragma once

#include <QColor>
#include <QString>

class QWidget;

namespace brevane {

class TextElement;

// The white rounded card with a light border behind each row of the customer's histories.
void paintHistoryCard(QWidget *widget);

// The texts of one history card, for the row's accessors.
struct HistoryCardTexts
{
    TextElement *title = nullptr;
    TextElement *amount = nullptr;
    TextElement *time = nullptr;
};

// Lays out one history row on `card`: a bold title of up to two lines, then the amount in its
// colour on the left and the local time (or the raw text when it does not parse) on the right.
HistoryCardTexts layOutHistoryCard(QWidget *card, const QString &title, const QString &amount,
                                   const QColor &amountColor, const QString &createdAt);

} // namespace brevane
