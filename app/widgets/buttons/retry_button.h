#pragma once

#include <QPushButton>

namespace brevane {

// "Retry", offered by a settling screen in place of a bill it could not read (or whose standing
// receipts it could not tell): one large button the cashier taps to have the screen read the
// order again. `name` is the button's object name; the screen connects `clicked` to its read.
class RetryButton : public QPushButton
{
    Q_OBJECT
public:
    explicit RetryButton(const QString &name, QWidget *parent = nullptr);
};

} // namespace brevane
