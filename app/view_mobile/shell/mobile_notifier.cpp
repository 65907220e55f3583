/*
 * Puts busy texts, alerts and yes/no questions on screen by passing them to the shared busy
 * overlay and the dialog service. Busy texts carry this object as their owner, while alerts and
 * questions are coroutines that resume once their dialog has finished.
 */
#include "app/view_mobile/shell/mobile_notifier.h"

#include "app/view_mobile/dialogs/dialog_service.h"
#include "app/widgets/busy_overlay.h"
#include "app/widgets/noto_sans_text.h"

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>

#include <QDialog>
#include <QPointer>

#include <chrono>
#include <memory>

namespace brevane::mobile {

MobileNotifier::~MobileNotifier()
{
    // Busy texts are registered under this object's pointer, so those still showing must go before
    // the pointer dies.
    BusyOverlay::instance().dismissAllOf(this);
}

void MobileNotifier::showBusy(const QString &text)
{
    BusyOverlay::instance().show(text, this);
}

void MobileNotifier::hideBusy(const QString &text)
{
    BusyOverlay::instance().dismiss(text, this);
}

QCoro::Task<> MobileNotifier::showAlert(const QString &text)
{
    auto *content =
        NotoSansText::createNormalText(text, 15, {.maxLines = 0, .textAlign = Qt::AlignHCenter});
    QPointer<QDialog> dialog = DialogService::showAlertDialog(content, nullptr);
    // Waits only for a dialog that is still up: one already closed has sent its finished signal,
    // and the wait would not end.
    if (dialog && dialog->isVisible())
        co_await qCoro(dialog.data(), &QDialog::finished);
}

QCoro::Task<bool> MobileNotifier::ask(const Question &question)
{
    // Starts as the safe answer, so any close that does not run onCancel returns false. It is
    // shared because the dialog's callback keeps its own copy.
    auto other = std::make_shared<bool>(false);
    auto *title = NotoSansText::createNormalText(
        question.text, 14, {.maxLines = 0, .showFullText = true, .textAlign = Qt::AlignHCenter});
    title->setObjectName(QStringLiteral("questionText"));
    QPointer<QDialog> dialog =
        DialogService::showConfirmDialog(nullptr, {},
                                         {.enableIcon = true,
                                          .title = title,
                                          .onCancel = [other] { *other = true; },
                                          .okKey = question.safeKey,
                                          .cancelKey = question.otherKey});
    if (dialog && dialog->isVisible())
        co_await qCoro(dialog.data(), &QDialog::finished);
    // The other answer's button closes the dialog before it answers: its answer is read once the
    // click has been handled.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    co_return *other;
}

} // namespace brevane::mobile
