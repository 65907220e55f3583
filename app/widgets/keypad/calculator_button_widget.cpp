/*
 * Configures a KeyButton with the keypads' size, border, hover colour and font, and leaves
 * painting and tap handling to that base class.
 */
#include "app/widgets/keypad/calculator_button_widget.h"

#include "app/core/common_color.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

namespace brevane {

// The height comes before the width here, while QSize takes the width first: 128, 64 makes a key
// twice as tall as it is wide.
CalculatorButtonWidget::CalculatorButtonWidget(const QString &label, double height, double width,
                                               std::function<void()> onPressed, QWidget *parent)
    : KeyButton(label, QStringLiteral(":/images/backspace.png"),
                QSize(WindowHelper::adaptiveSize(width), WindowHelper::adaptiveSize(height)),
                std::move(onPressed), parent)
{
    Look look;
    look.hover = QColor::fromRgba(CommonColor::hover);
    look.border = QColor(CommonColor::grey400);
    look.font = NotoSansText::font(WindowHelper::adaptiveSizePro(16), 600);
    setLook(look);
}

} // namespace brevane
