/*
 * Hands out the installed navigator, or one that merely logs the request, so callers need no null
 * check.
 */
#include "app/core/navigation.h"
#include "app/core/core_log.h"

#include <QDebug>

namespace brevane {

namespace {

class LoggingNavigation : public Navigation
{
public:
    void pop(const QVariant &result) override
    {
        qCInfo(lcCore).noquote() << "navigation: no navigator to close the top route with"
                                 << result;
    }
};

// Must be reset before the installed navigator is destroyed, because instance() dereferences it.
Navigation *s_navigation = nullptr;

} // namespace

Navigation &Navigation::instance()
{
    static LoggingNavigation fallback;
    return s_navigation ? *s_navigation : fallback;
}

void Navigation::setInstance(Navigation *navigation)
{
    s_navigation = navigation;
}

} // namespace brevane
