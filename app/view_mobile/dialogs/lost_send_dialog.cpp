#include "app/view_mobile/dialogs/lost_send_dialog.h"

#include "app/core/translator.h"
#include "app/view_mobile/dialogs/dialog_service.h"
#include "app/widgets/noto_sans_text.h"

namespace brevane::mobile {

QDialog *askAboutLostSend(QWidget *context, const QStringList &lines,
                          std::function<void(bool sendAgain)> answer)
{
    auto *title = NotoSansText::createNormalText(
        brevane::tr(QStringLiteral("clientNotification.lastSendUnknown"),
                    {lines.join(QStringLiteral("; "))}),
        14, {.maxLines = 0, .showFullText = true, .textAlign = Qt::AlignHCenter});
    title->setObjectName(QStringLiteral("lastSendUnknown"));
    // The answer in the OK place, the default, sends nothing: a hurried tap never puts the dish
    // in the kitchen twice. Sending again is the other button.
    return DialogService::showConfirmDialog(context, [answer] { answer(false); },
                                            {.enableIcon = true,
                                             .title = title,
                                             .onCancel = [answer] { answer(true); },
                                             .okKey = QStringLiteral("action.sendNothing"),
                                             .cancelKey = QStringLiteral("action.sendAgain")});
}

} // namespace brevane::mobile
