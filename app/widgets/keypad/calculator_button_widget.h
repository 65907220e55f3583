#pragma once

#include "app/widgets/keypad/key_button.h"

namespace brevane {

// A framed white key of the money and quantity keypads: the label in black, or the backspace
// picture when the label is empty. Its owner decides what a tap sends.
class CalculatorButtonWidget : public KeyButton
{
    Q_OBJECT
public:
    // `height` and `width` are design sizes.
    CalculatorButtonWidget(const QString &label, double height, double width,
                           std::function<void()> onPressed, QWidget *parent = nullptr);
};

} // namespace brevane
