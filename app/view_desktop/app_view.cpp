/*
 * Hosts the navigator and turns app-wide bloc states into visible effects. A display state of the
 * error bloc opens an alert, whose callback sends a dismiss event back to that bloc; a changed
 * resolution state resizes the window. Other states are ignored.
 */
#include "app/view_desktop/app_view.h"

#include "app/core/translator.h"
#include "app/view_desktop/app.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/navigator.h"
#include "app/widgets/window_helper.h"

#include <QVBoxLayout>

namespace brevane {

AppView::AppView(QWidget *parent) : QWidget(parent), m_navigator(new Navigator(this))
{
    setObjectName(QStringLiteral("AppView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_navigator);

    App &app = App::instance();
    connect(&app.httpErrorBloc(), &BlocBase::stateChanged, this, &AppView::onHttpError);
    connect(&app.screenResolutionBloc(), &BlocBase::stateChanged, this,
            &AppView::onScreenResolution);
    // Pushed after the connections, so a state change raised while the first page is built already
    // reaches this view.
    m_navigator->pushNamed(QStringLiteral("/"));
}

AppView::~AppView() = default;

void AppView::onHttpError()
{
    HttpErrorBloc &bloc = App::instance().httpErrorBloc();
    const auto *display = std::get_if<HttpDialogDisplayState>(&bloc.state());
    if (!display)
        return;
    // The message is a translation key; an empty one falls back to the common error text.
    const QString text = display->message.isEmpty() ? brevane::tr(QStringLiteral("apiError.common"))
                                                    : brevane::tr(display->message, display->args);
    // Copied because `display` points into the bloc's state, which may have changed by the time
    // the callback runs.
    const auto type = display->type;
    DialogService::showAlertDialog(
        text, this, [type] { App::instance().httpErrorBloc().add(HttpDialogDismissEvent{type}); });
}

void AppView::onScreenResolution()
{
    const auto &state = App::instance().screenResolutionBloc().state();
    if (const auto *changed = std::get_if<ScreenResolutionChangedState>(&state))
        WindowHelper::updateWindowSize(*changed);
}

} // namespace brevane
