/*
 * Passes messages to the installed notifier, or to a process-wide logging one while none is set.
 * ScopedBusy pairs showBusy() with hideBusy() on the notifier it captured when constructed.
 */
#include "app/core/user_notifier.h"
#include "app/core/core_log.h"

#include <QDebug>

namespace brevane {

namespace {

class LoggingNotifier : public UserNotifier
{
public:
    void showBusy(const QString &text) override { qCInfo(lcCore).noquote() << "busy:" << text; }
    void hideBusy(const QString &text) override
    {
        qCInfo(lcCore).noquote() << "busy done:" << text;
    }
    QCoro::Task<> showAlert(const QString &text) override
    {
        qCWarning(lcCore).noquote() << "alert:" << text;
        co_return;
    }
};

UserNotifier *s_notifier = nullptr;

} // namespace

QCoro::Task<bool> UserNotifier::ask(const Question &question)
{
    qCWarning(lcCore).noquote() << "question:" << question.text << "answered:" << question.safeKey;
    co_return false;
}

UserNotifier &UserNotifier::instance()
{
    static LoggingNotifier fallback;
    return s_notifier ? *s_notifier : fallback;
}

void UserNotifier::setInstance(UserNotifier *notifier)
{
    s_notifier = notifier;
}

// m_notifier is declared ahead of m_notifierLifetime, so it is set by the time lifetime() is
// called on it.
ScopedBusy::ScopedBusy(QString text)
    : m_text(std::move(text)), m_notifier(&UserNotifier::instance()),
      m_notifierLifetime(m_notifier->lifetime())
{
    m_notifier->showBusy(m_text);
}

ScopedBusy::~ScopedBusy()
{
    dismiss();
}

void ScopedBusy::dismiss()
{
    // Clearing the flag keeps the destructor from hiding twice; the expiry check keeps a destroyed
    // notifier from being called.
    if (std::exchange(m_shown, false) && !m_notifierLifetime.expired())
        m_notifier->hideBusy(m_text);
}

} // namespace brevane
