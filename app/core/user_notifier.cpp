#include "app/core/user_notifier.h"

#include <QDebug>

namespace brevane {

namespace {

class LoggingNotifier : public UserNotifier
{
public:
    void showBusy(const QString &text) override { qInfo().noquote() << "busy:" << text; }
    void hideBusy(const QString &text) override { qInfo().noquote() << "busy done:" << text; }
    QCoro::Task<> showAlert(const QString &text) override
    {
        qWarning().noquote() << "alert:" << text;
        co_return;
    }
};

UserNotifier *s_installed = nullptr;

} // namespace

UserNotifier &UserNotifier::instance()
{
    static LoggingNotifier fallback;
    return s_installed ? *s_installed : fallback;
}

void UserNotifier::setInstance(UserNotifier *notifier)
{
    s_installed = notifier;
}

} // namespace brevane
