#pragma once

#include <QMouseEvent>
#include <QWidget>

#include <functional>

namespace brevane {

// A control of the dialog that reacts to a tap (the back control).
class EPaymentTapArea : public QWidget
{
public:
    EPaymentTapArea(std::function<void()> onTap, QWidget *parent)
        : QWidget(parent), m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

} // namespace brevane
