#pragma once

#include "app/widgets/keypad/key_button.h"

namespace brevane {

// A key of the staff PIN pad: flat and white in every state, the label in black bold, or the
// backspace picture when the label is empty. Its sizes are fixed pixels: the pad computes them
// from the width it gets.
class NumpadButtonWidget : public KeyButton
{
    Q_OBJECT
public:
    NumpadButtonWidget(const QString &label, double keySize, double heightFactor = 1,
                       double fontSize = 32, std::function<void()> onPressed = {},
                       QWidget *parent = nullptr);

    void setKeySize(double keySize);
    double keySize() const { return m_keySize; }
    double heightFactor() const { return m_heightFactor; }

private:
    double m_keySize;
    double m_heightFactor;
};

} // namespace brevane
