/*
 * Stacks two arrow buttons and gives each its click action, or disables it when no action was
 * passed. The type picks the icons, and the presence of the one-step action picks the arrow colour
 * of both. All of this is settled in the constructor; nothing here updates it later.
 */
#include "app/widgets/order/order_item_control_button_widnget.h"

#include "app/core/common_color.h"
#include "app/widgets/window_helper.h"

#include <QVBoxLayout>

namespace brevane {

OrderItemControlButtonWidnget::OrderItemControlButtonWidnget(std::function<void()> oneStep,
                                                             std::function<void()> moveAll,
                                                             OrderItemControlButtonType type,
                                                             QWidget *parent)
    : QWidget(parent)
{
    setFixedWidth(WindowHelper::adaptiveSize(100));
    const bool forward = type == OrderItemControlButtonType::forward;
    // Must be read before oneStep is moved into follow() below. With only moveAll given, the top
    // button is enabled although its arrow is grey.
    const QColor arrows = oneStep ? QColor(Qt::black) : QColor(CommonColor::grey500);
    m_top = new ControlButtonStretch(forward ? VectorIconKind::DoubleArrowForward
                                             : VectorIconKind::DoubleArrowBack,
                                     25, QColor(CommonColor::cyan100), arrows, this);
    m_top->setObjectName(QStringLiteral("moveAllButton"));
    m_bottom =
        new ControlButtonStretch(forward ? VectorIconKind::ArrowForward : VectorIconKind::ArrowBack,
                                 25, QColor(CommonColor::amber100), arrows, this);
    // Without an action a button is shown disabled.
    const auto follow = [](ControlButtonStretch *button, std::function<void()> action) {
        // Tested before the action is moved into the connection. The button is also the
        // connection's context, so the connection ends with the button.
        button->setEnabled(static_cast<bool>(action));
        if (action)
            QObject::connect(button, &QAbstractButton::clicked, button, std::move(action));
    };
    follow(m_top, std::move(moveAll));
    follow(m_bottom, std::move(oneStep));
    m_bottom->setObjectName(QStringLiteral("oneStepButton"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);
    column->addWidget(m_top);
    column->addWidget(m_bottom);
}

} // namespace brevane
