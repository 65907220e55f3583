#include "app/core/navigation.h"

#include <QDebug>

namespace brevane {

namespace {

class LoggingNavigation : public Navigation
{
public:
    void pop(const QVariant &result) override
    {
        qInfo().noquote() << "navigation: no navigator to close the top route with" << result;
    }
};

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
