#pragma once

#include <QMouseEvent>
#include <QWidget>

#include <functional>
#include <utility>

namespace brevane {

// A widget of type `Base` (a label, a text element, a bare area) that runs an action on a tap: a
// press and a release of the primary button inside it (a touch reaches it as both). The press
// and the release stop here; a release outside, or of another button, does nothing, and the
// second press of a double click is a tap of its own.
template <class Base> class TapLabel : public Base
{
public:
    // The arguments after the action are those of `Base`'s constructor.
    template <class... Args>
    explicit TapLabel(std::function<void()> onTap, Args &&...args)
        : Base(std::forward<Args>(args)...), m_onTap(std::move(onTap))
    {
        this->setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        m_pressed = event->button() == Qt::LeftButton;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        const bool tapped = std::exchange(m_pressed, false) && event->button() == Qt::LeftButton &&
                            this->rect().contains(event->position().toPoint());
        event->accept();
        if (tapped && m_onTap)
            m_onTap();
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override { mousePressEvent(event); }

private:
    std::function<void()> m_onTap;
    bool m_pressed = false;
};

} // namespace brevane
