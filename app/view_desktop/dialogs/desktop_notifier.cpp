#include "app/view_desktop/dialogs/desktop_notifier.h"

#include "app/core/translator.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/widgets/busy_overlay.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <coroutine>
#include <memory>

namespace brevane {

namespace {

// Resumes the awaiting coroutine once an alert has closed or gone. A queued wake-up aimed at
// the alert itself would be dropped, because the alert deletes itself as it closes; so the
// wake-up goes through the application object, on the next turn of the event loop, once.
class AlertClosedAwaiter
{
public:
    explicit AlertClosedAwaiter(QDialog *dialog) : m_dialog(dialog) {}

    bool await_ready() const noexcept { return !m_dialog || !m_dialog->isVisible(); }
    void await_suspend(std::coroutine_handle<> waiting)
    {
        auto resumed = std::make_shared<bool>(false);
        const auto wake = [waiting, resumed] {
            if (std::exchange(*resumed, true))
                return;
            QTimer::singleShot(0, QCoreApplication::instance(), [waiting] { waiting.resume(); });
        };
        QObject::connect(m_dialog, &QDialog::finished, QCoreApplication::instance(), wake);
        QObject::connect(m_dialog, &QObject::destroyed, QCoreApplication::instance(), wake);
    }
    void await_resume() const noexcept {}

private:
    QPointer<QDialog> m_dialog;
};

} // namespace

DesktopNotifier::~DesktopNotifier()
{
    BusyOverlay::instance().dismissAllOf(this);
}

void DesktopNotifier::showBusy(const QString &text)
{
    BusyOverlay::instance().show(text, this);
}

void DesktopNotifier::hideBusy(const QString &text)
{
    BusyOverlay::instance().dismiss(text, this);
}

QCoro::Task<> DesktopNotifier::showAlert(const QString &text)
{
    QDialog *dialog = DialogService::showAlertDialog(text, nullptr);
    co_await AlertClosedAwaiter(dialog);
}

QCoro::Task<bool> DesktopNotifier::ask(const Question &question)
{
    auto other = std::make_shared<bool>(false);
    DialogService::ConfirmOptions options;
    options.okText = brevane::tr(question.safeKey);
    options.cancelText = brevane::tr(question.otherKey);
    options.onDeclineCallback = [other] { *other = true; };
    QDialog *dialog =
        DialogService::showConfirmDialog(question.text, nullptr, {}, std::move(options));
    co_await AlertClosedAwaiter(dialog);
    co_return *other;
}

} // namespace brevane
