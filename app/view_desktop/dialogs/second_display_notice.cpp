/*
 * Sends an order to the second display in the background and opens an alert when the service says
 * the user should be told.
 */
#include "app/view_desktop/dialogs/second_display_notice.h"

#include "app/application/second_display/second_display_service.h"
#include "app/core/translator.h"
#include "app/ui_kit/owned_task.h"
#include "app/view_desktop/dialogs/dialog_service.h"

#include <QPointer>
#include <QWidget>

namespace brevane {

void mirrorOrderOnSecondDisplay(QWidget *context, DataRequest payload)
{
    // Both values are parameters, not captures: a coroutine keeps its parameters across co_await,
    // whereas the temporary lambda's captures would be gone. The QPointer is null if the widget
    // died meanwhile.
    keepWhileAlive(context, [](QPointer<QWidget> context, DataRequest payload) -> QCoro::Task<> {
        const bool tell = co_await SecondDisplayService::mirrorOrderTellingOnce(std::move(payload));
        if (tell && context)
            DialogService::showAlertDialog(brevane::tr(QStringLiteral("apiError.connectFailed")),
                                           context);
    }(QPointer<QWidget>(context), std::move(payload)));
}

} // namespace brevane
