#pragma once

#include "app/view_desktop/shell/route_generator.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/window_helper.h"
#include "tests/support/test_env.h"

#include <QMainWindow>

namespace brevane::test {

// Shows `window` at 1280x720 with a navigator as its central widget, as the desktop shell does,
// and makes it the window the size helpers measure. With `pushTop` the top screen is the first
// page, so the screen under test can be popped back to it.
inline Navigator *showNavigatorWindow(QMainWindow &window, bool pushTop = true)
{
    window.resize(1280, 720);
    auto *navigator = new Navigator(RouteGenerator::table(), &window);
    window.setCentralWidget(navigator);
    WindowHelper::setWindow(&window);
    window.show();
    if (pushTop)
        navigator->pushNamed(Routes::top);
    return navigator;
}

// Goes back to the top screen, lets the closed pages finish and stops measuring the window.
inline void closeNavigatorWindow(Navigator *navigator)
{
    navigator->popUntil(Navigator::withName(Routes::top));
    pumpEvents(20);
    WindowHelper::setWindow(nullptr);
}

} // namespace brevane::test
