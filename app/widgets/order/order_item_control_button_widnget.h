#pragma once

#include "app/core/shared_enums.h"
#include "app/widgets/order/control_button_stretch.h"

#include <QWidget>

#include <functional>

namespace brevane {

// The two buttons of a split-bill row that move its line between bills: the top one moves the
// whole line, the bottom one the number typed on the keypad. `forward` points them right (from the
// main receipt to a sub-receipt), `reverse` left. A button without its action is disabled, and
// both arrows turn grey while the one-step move is not possible.
class OrderItemControlButtonWidnget : public QWidget
{
    Q_OBJECT
public:
    OrderItemControlButtonWidnget(std::function<void()> oneStep, std::function<void()> moveAll,
                                  OrderItemControlButtonType type, QWidget *parent = nullptr);

    ControlButtonStretch *moveAllButton() const { return m_top; }
    ControlButtonStretch *oneStepButton() const { return m_bottom; }

private:
    ControlButtonStretch *m_top;
    ControlButtonStretch *m_bottom;
};

} // namespace brevane
