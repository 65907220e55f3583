/*
 * Makes a flat picture key by handing KeyButton an empty label, a picture path and an adaptive
 * size, then setting a look with a tint for hover and no background at rest or when disabled.
 */
#include "app/widgets/keypad/math_action_button.h"

#include "app/core/common_color.h"
#include "app/widgets/window_helper.h"

namespace brevane {

MathActionButton::MathActionButton(const QString &imageName, std::function<void()> onPressed,
                                   QWidget *parent)
    : KeyButton(QString(), QStringLiteral(":/images/") + imageName,
                QSize(WindowHelper::adaptiveSize(45), WindowHelper::adaptiveSize(50)),
                std::move(onPressed), parent)
{
    Look look;
    look.background = Qt::transparent;
    look.hover = QColor::fromRgba(CommonColor::shade(16));
    look.disabled = Qt::transparent;
    setLook(look);
}

} // namespace brevane
