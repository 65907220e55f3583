#pragma once

#include "app/core/user_notifier.h"

#include <QString>
#include <QStringList>

namespace brevane::test {

// Records what would have been shown to the person at the terminal, in order: "busy:<text>",
// "done:<text>" and "alert:<text>". Installed for its lifetime.
class RecordingNotifier : public UserNotifier
{
public:
    RecordingNotifier() { UserNotifier::setInstance(this); }
    ~RecordingNotifier() override { UserNotifier::setInstance(nullptr); }

    void showBusy(const QString &text) override { events << QStringLiteral("busy:") + text; }
    void hideBusy(const QString &text) override { events << QStringLiteral("done:") + text; }
    QCoro::Task<> showAlert(const QString &text) override
    {
        events << QStringLiteral("alert:") + text;
        co_return;
    }
    QStringList alerts() const { return events.filter(QStringLiteral("alert:")); }

    QStringList events;
};

} // namespace brevane::test
