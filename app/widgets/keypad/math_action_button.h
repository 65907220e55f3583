#pragma once

#include "app/widgets/keypad/key_button.h"

namespace brevane {

// A flat picture key of the order screen's own keypads ("plus.png", "minus.png", ...).
class MathActionButton : public KeyButton
{
    Q_OBJECT
public:
    // `imageName` is a file under images/.
    MathActionButton(const QString &imageName, std::function<void()> onPressed,
                     QWidget *parent = nullptr);
};

} // namespace brevane
