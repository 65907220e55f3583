#include "app/view_mobile/shell/mobile_notifier.h"

#include "app/view_mobile/dialogs/dialog_service.h"
#include "app/widgets/busy_overlay.h"
#include "app/widgets/noto_sans_text.h"

#include <qcoro/qcorosignal.h>

#include <QDialog>
#include <QPointer>

namespace brevane::mobile {

MobileNotifier::~MobileNotifier()
{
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
    if (dialog && dialog->isVisible())
        co_await qCoro(dialog.data(), &QDialog::finished);
}

} // namespace brevane::mobile
