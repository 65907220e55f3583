#include "app/widgets/window_helper.h"

#include "app/core/platform.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace brevane {

namespace {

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

} // namespace

QWidget *WindowHelper::window()
{
    return mainWindow().data();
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
    const QSize size = displaySize(window());
    return std::min(size.width(), size.height()) < 500;
}

QSize WindowHelper::displaySize(const QWidget *widget)
{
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

} // namespace brevane
