#pragma once

#include <QVariant>

namespace brevane {

// What code below the screens uses to move the application's navigator: closing the page or
// dialog on top with a result, as a screen would. The desktop frame implements it and installs
// itself at start-up; until then (and in programs without screens) a request is only logged.
class Navigation
{
public:
    virtual ~Navigation() = default;

    // Closes the route on top and hands `result` to the one that opened it.
    virtual void pop(const QVariant &result) = 0;

    static Navigation &instance();
    // Installs the navigator (not owned); null restores the logging one.
    static void setInstance(Navigation *navigation);
};

} // namespace brevane
