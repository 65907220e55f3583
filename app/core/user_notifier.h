#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace brevane {

// What code below the screens uses to tell the person at the terminal something: the busy
// overlay with its short text ("Checking printer...") and a modal alert. The desktop dialog
// service implements it and installs itself at start-up; until then, and in programs without
// screens, the messages go to the log.
class UserNotifier
{
public:
    virtual ~UserNotifier() = default;

    // Shows the busy overlay with `text`.
    virtual void showBusy(const QString &text) = 0;
    // Dismisses the busy overlay that shows `text`.
    virtual void hideBusy(const QString &text) = 0;
    // Shows an alert with an already translated text; completes when it has been closed.
    virtual QCoro::Task<> showAlert(const QString &text) = 0;

    static UserNotifier &instance();
    // Installs the notifier (not owned); null restores the logging one.
    static void setInstance(UserNotifier *notifier);
};

// Shows a busy text for as long as it lives, so the overlay goes on every way out of a
// coroutine: success, refusal, time-out and thrown error alike.
class ScopedBusy
{
public:
    explicit ScopedBusy(QString text);
    ~ScopedBusy();
    ScopedBusy(const ScopedBusy &) = delete;
    ScopedBusy &operator=(const ScopedBusy &) = delete;

    // Dismisses it before the end of the scope (before an alert, say); later calls do nothing.
    void dismiss();

private:
    QString m_text;
    bool m_shown = true;
};

} // namespace brevane
