#pragma once

#include <QColor>
#include <QPainter>
#include <QWidget>

namespace brevane {

// A plain area that paints one colour: the panels take their payment's colours.
class EPaymentPanel : public QWidget
{
public:
    EPaymentPanel(const QColor &fill, QWidget *parent = nullptr) : QWidget(parent), m_fill(fill) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_fill);
    }

private:
    QColor m_fill;
};

} // namespace brevane
