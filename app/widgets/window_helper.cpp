/*
 * Answers size and window questions for the rest of the program from one shared pointer to the
 * main window, set through setWindow(). Sizes come from that window when there is one, then from
 * another open window, and last from a screen, so the size functions also work before the frame
 * exists. Resizing and raising act on the top-level window and do nothing without one. The
 * on-screen keyboard is started through a replaceable function.
 */
#include "app/widgets/window_helper.h"

#include "app/core/file_reader.h"
#include "app/core/platform.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace brevane {

namespace {

// The QPointer does not own the window and turns null by itself when the window is destroyed, so
// callers must expect null even after setWindow().
QPointer<QWidget> &mainWindow()
{
    static QPointer<QWidget> window;
    return window;
}

QScreen *screenOf(const QWidget *widget)
{
    if (widget && widget->screen())
        return widget->screen();
    return QGuiApplication::primaryScreen();
}

std::function<bool(const QString &)> &programStarter()
{
    static std::function<bool(const QString &)> starter;
    return starter;
}

} // namespace

QWidget *WindowHelper::window()
{
    return mainWindow().data();
}

QWidget *WindowHelper::topLevelWindow()
{
    QWidget *w = window();
    return w ? w->window() : nullptr;
}

void WindowHelper::setWindow(QWidget *window)
{
    mainWindow() = window;
}

double WindowHelper::adaptiveSizePro(double size)
{
    double ratio = 1.0;
    if (QWidget *w = window())
        ratio = w->devicePixelRatioF();
    else if (QScreen *screen = QGuiApplication::primaryScreen())
        ratio = screen->devicePixelRatio();
    // Written as a negation so that a NaN ratio is caught along with zero and negative ones. A
    // design size of 100 at ratio 1.25 gives 80.
    if (!(ratio > 0))
        ratio = 1.0;
    return size / ratio;
}

int WindowHelper::adaptiveSize(double size)
{
    return static_cast<int>(std::lround(adaptiveSizePro(size)));
}

bool WindowHelper::isMobile()
{
    if (!Platform::isHandheld())
        return false;
    return Platform::isMobileLayout(displaySize(view()));
}

QWidget *WindowHelper::view()
{
    if (QWidget *w = topLevelWindow())
        return w;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // A widget without a window handle has no native window yet. The cast also rules out a
        // dialog whose window flags were changed to a plain window.
        if (widget->windowType() == Qt::Window && widget->windowHandle() &&
            !qobject_cast<QDialog *>(widget))
            return widget;
    }
    return nullptr;
}

QSize WindowHelper::displaySize(const QWidget *widget)
{
    // The layout draws in the window, not on the whole screen: a desktop window of a chosen size
    // on a larger screen must hold what is sized by a share of the display. A widget not placed in
    // a shown window yet measures the view it will be shown in.
    const QWidget *shown = widget ? widget->window() : nullptr;
    if (!shown || !shown->windowHandle())
        shown = view();
    if (shown && !shown->size().isEmpty())
        return shown->size();
    if (QScreen *screen = screenOf(widget))
        return screen->size();
    return {};
}

double WindowHelper::parsePercentToWidth(const QWidget *widget, double percent)
{
    return displaySize(widget).width() * percent / 100.0;
}

double WindowHelper::parsePercentToHeight(const QWidget *widget, double percent)
{
    return displaySize(widget).height() * percent / 100.0;
}

void WindowHelper::setWindowSize(int width, int height)
{
    QWidget *w = topLevelWindow();
    if (!w)
        return;
    // Leaves the maximised or full-screen state first, since the size set below is meant for a
    // normal window.
    if (w->isMaximized() || w->isFullScreen())
        w->showNormal();
    w->setMinimumSize(width, height);
    w->resize(width, height);
}

void WindowHelper::updateWindowSize(const ScreenResolutionChangedState &state)
{
    QWidget *w = topLevelWindow();
    if (!w)
        return;
    // A full-screen choice wins over a resolution in the same state, and it maximises the window
    // rather than hiding its frame.
    if (state.isFullScreen)
        w->showMaximized();
    else if (state.screenResolution)
        setWindowSize(state.screenResolution->width, state.screenResolution->height);
    // Bring the window to the front where it is and redraw it.
    if (!w->isVisible())
        w->show();
    w->raise();
    w->activateWindow();
    w->update();
}

QString WindowHelper::onScreenKeyboardProgram()
{
#ifdef Q_OS_WIN
    return QStringLiteral("osk");
#else
    const QString configured = qEnvironmentVariable("BREVANE_OSK_PROGRAM");
    return configured.isEmpty() ? QStringLiteral("onboard") : configured;
#endif
}

void WindowHelper::setProgramStarter(std::function<bool(const QString &)> starter)
{
    programStarter() = std::move(starter);
}

bool WindowHelper::openOnScreenKeyboard()
{
    if (!FileReader::settings()->isShowOnScreenKeyboard)
        return false;
    const QString program = onScreenKeyboardProgram();
    // A set starter replaces the real process launch, and its result is passed on as it is.
    if (programStarter())
        return programStarter()(program);
    return QProcess::startDetached(program, {});
}

void WindowHelper::closeAppInDesktop()
{
    // exit() tells the event loop to return and then comes back here, so code after a call to this
    // method still runs.
    QCoreApplication::exit(0);
}

} // namespace brevane
