#pragma once

#include <QLabel>

namespace brevane {

// A short message at the foot of the main window: white text, size 15, shown for 1.5 seconds.
class SnackBar : public QLabel
{
    Q_OBJECT
public:
    static constexpr int kDurationMs = 1500;

    explicit SnackBar(const QString &text, QWidget *parent = nullptr);
    // Shows the snack bar at the foot of `window` (the main window when null); it removes itself
    // after `durationMs`.
    void showOn(QWidget *window = nullptr, int durationMs = kDurationMs);

    // Removes the snack bars shown on `window` (the main window when null) at once.
    static void hideCurrent(QWidget *window = nullptr);
};

// Makes the snack bars of the screens.
class SnackBarUtil
{
public:
    static SnackBar *createSnackBar(const QString &text);
};

} // namespace brevane
