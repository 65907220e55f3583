#pragma once

#include "app/domain/customer/customer_point_history.h"
#include "app/domain/customer/payment_history.h"
#include "app/domain/pos.h"

#include <QColor>
#include <QString>
#include <QWidget>

namespace brevane {

class TextElement;

// One row of a customer's histories on a white rounded card with a light border: a bold title of
// up to two lines, then the amount in its colour on the left and the local time (or the raw text
// when it does not parse) on the right. The point and payment rows of both views are these cards.
class HistoryCard : public QWidget
{
    Q_OBJECT
public:
    struct Texts
    {
        QString title;
        QString amount;
        QColor amountColor;
        QString createdAt;
        qreal titleSize = 16;
        qreal amountSize = 16;
        qreal timeSize = 14;
    };

    explicit HistoryCard(const Texts &texts, QWidget *parent = nullptr);

    QString titleText() const;
    QString amountText() const;
    QColor amountColor() const { return m_amountColor; }
    QString timeText() const;

    // A point movement: "+ 1,500" earned, "- 1,500" spent, empty without a type.
    static QString pointsText(const CustomerPointHistory &entry);
    // Green for earned points, red for spent ones, the text colour otherwise.
    static QColor pointsColor(const CustomerPointHistory &entry);
    static QColor earningColor();
    static QColor spendingColor();
    // "paymentAtStore" with the store's name, with no argument when the bill names no store.
    static QString storeText(const PaymentHistory &entry);

protected:
    void paintEvent(QPaintEvent *event) override;
    TextElement *amountElement() const { return m_amount; }

private:
    TextElement *m_title = nullptr;
    TextElement *m_amount = nullptr;
    TextElement *m_time = nullptr;
    QColor m_amountColor;
};

// The decimal places of the POS's main currency (0 while it is unknown).
int posCurrencyDigits(const Pos &pos);

} // namespace brevane
