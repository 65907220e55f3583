#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

namespace brevane {

// What code below the screens uses to tell the person at the terminal something: the busy
// overlay with its short text ("Checking printer...") and a modal alert. The desktop dialog
// service implements it and installs itself at start-up; until then, and in programs without
// screens, the messages go to the log.
class UserNotifier
{
public:
    UserNotifier() = default;
    virtual ~UserNotifier() = default;
    UserNotifier(const UserNotifier &) = delete;
    UserNotifier &operator=(const UserNotifier &) = delete;

    // Shows the busy overlay with `text`.
    virtual void showBusy(const QString &text) = 0;
    // Dismisses the busy overlay that shows `text`.
    virtual void hideBusy(const QString &text) = 0;
    // Shows an alert with an already translated text; completes when it has been closed.
    virtual QCoro::Task<> showAlert(const QString &text) = 0;

    // A question (its text already translated) with two answers (translation keys). `safeKey`
    // is the default: the one highlighted, the one Enter gives, and the answer of the back key,
    // Escape and a press outside; `otherKey` is taken only by a tap on it.
    struct Question
    {
        QString text;
        QString safeKey;
        QString otherKey;
    };
    // Asks `question`; completes with true when the other answer was chosen. Without screens the
    // safe answer is given (and logged).
    virtual QCoro::Task<bool> ask(const Question &question);

    static UserNotifier &instance();
    // Installs the notifier (not owned); null restores the logging one.
    static void setInstance(UserNotifier *notifier);

    // Expires when this notifier is destroyed: work that outlives a frame (a print still
    // checking its printer) finds out that the notifier it showed its text on has gone.
    std::weak_ptr<const void> lifetime() const { return m_lifetime; }

private:
    std::shared_ptr<const void> m_lifetime = std::make_shared<char>();
};

// Shows a busy text for as long as it lives, so the overlay goes on every way out of a
// coroutine: success, refusal, time-out and thrown error alike. The text is dismissed on the
// notifier it was shown on, also when another has been installed meanwhile (a new frame); a
// notifier that has gone took its texts with it.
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
    UserNotifier *m_notifier;
    std::weak_ptr<const void> m_notifierLifetime;
    bool m_shown = true;
};

} // namespace brevane
