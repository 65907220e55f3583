#pragma once

#include <QSize>

class QWidget;

namespace brevane {

// Size functions of the screens. Desktop designs are drawn for a pixel ratio of 1: every design
// size goes through adaptiveSizePro so a screen scaled by the system keeps its proportions.
class WindowHelper
{
public:
    // `size` divided by the device pixel ratio of the application's main window (the primary
    // screen's until the main window exists).
    static double adaptiveSizePro(double size);
    // The same, rounded to whole pixels, for widget geometry.
    static int adaptiveSize(double size);

    // The main window the navigator lives in; set by the desktop frame (null in tests without one).
    static QWidget *window();
    static void setWindow(QWidget *window);

    // True only on a handheld (Android or iOS) whose shortest side is under 500 logical pixels.
    static bool isMobile();

    // The screen area of `widget` (the primary screen when null) in logical pixels.
    static QSize displaySize(const QWidget *widget = nullptr);
    static double parsePercentToWidth(const QWidget *widget, double percent);
    static double parsePercentToHeight(const QWidget *widget, double percent);
};

} // namespace brevane
