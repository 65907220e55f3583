#include "app/view_desktop/dialogs/desktop_notifier.h"

#include "app/view_desktop/dialogs/busy_overlay.h"
#include "app/view_desktop/dialogs/dialog_service.h"

#include <QDialog>
#include <QPointer>

#include <qcoro/qcorosignal.h>

namespace brevane {

void DesktopNotifier::showBusy(const QString &text)
{
    BusyOverlay::instance().show(text);
}

void DesktopNotifier::hideBusy(const QString &text)
{
    BusyOverlay::instance().dismiss(text);
}

QCoro::Task<> DesktopNotifier::showAlert(const QString &text)
{
    QPointer<QDialog> dialog = DialogService::showAlertDialog(text, nullptr);
    if (dialog)
        co_await qCoro(dialog.data(), &QDialog::finished);
}

} // namespace brevane
