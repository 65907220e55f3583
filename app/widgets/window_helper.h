#pragma once

#include "app/application/screen_resolution/screen_resolution_state.h"

#include <QSize>
#include <QString>

#include <functional>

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
    // The top-level window that holds it: the host program's window when the frame is its
    // content, else the main window itself. Sizes, titles and the maximised state belong to it.
    static QWidget *topLevelWindow();

    // True only on a handheld (Android or iOS) whose view's shortest side is under 500 logical
    // pixels.
    static bool isMobile();

    // The handheld's view: the window the application is shown in, that is the top-level window
    // of the main window when one is set, else the program's open window (the one window of the
    // application that is no dialog); null when there is none yet.
    static QWidget *view();

    // The display area of `widget` in logical pixels: the size of the window `widget` is in (the
    // application's view when null or not yet in a shown window), the screen's (the primary
    // screen when null) only while there is no window. A desktop window of a chosen size on a
    // larger screen is the display, as the handheld's view is.
    static QSize displaySize(const QWidget *widget = nullptr);
    static double parsePercentToWidth(const QWidget *widget, double percent);
    static double parsePercentToHeight(const QWidget *widget, double percent);

    // Leaves the maximised state and gives the top-level window this size, which also becomes its
    // minimum size: the user may enlarge the window but not make it smaller than the choice.
    static void setWindowSize(int width, int height);
    // Applies a window-size change: maximised when full screen, else the chosen size (nothing
    // when there is none); then brings the window to the front.
    static void updateWindowSize(const ScreenResolutionChangedState &state);

    // Starts the system's on-screen keyboard when IS_SHOW_ON_SCREEN_KEYBOARD is true; does not
    // wait for it. Returns whether a program was started.
    static bool openOnScreenKeyboard();
    // The on-screen keyboard program: "osk" on Windows; elsewhere BREVANE_OSK_PROGRAM or
    // "onboard".
    static QString onScreenKeyboardProgram();
    // Replaces the way programs are started (tests); null restores the system's.
    static void setProgramStarter(std::function<bool(const QString &program)> starter);

    // Ends the application at once with exit status 0.
    static void closeAppInDesktop();
};

} // namespace brevane
