#include "app/view_desktop/shell/app_view.h"

#include "app/application/http_error/http_error_bloc.h"
#include "app/bloc/my_bloc_observer.h"
#include "app/core/translator.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/shell/app.h"
#include "app/view_desktop/shell/desktop_bloc_observer.h"
#include "app/view_desktop/shell/route_generator.h"
#include "app/widgets/authorization/authorization_dialogs.h"
#include "app/widgets/authorization/sign_in_watch.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/window_helper.h"

#include <QApplication>
#include <QEvent>
#include <QVBoxLayout>

#include <utility>

namespace brevane {

AppView::AppView(QWidget *parent)
    : QWidget(parent), m_navigator(new Navigator(RouteGenerator::table(), this)),
      m_observer(nullptr)
{
    setObjectName(QStringLiteral("AppView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_navigator);

    App &app = App::instance();
    m_observer = new DesktopBlocObserver(app.authenticationBloc(), this);
    BlocObserver::setInstance(m_observer);
    connect(&app.posBloc(), &BlocBase::stateChanged, this, &AppView::onPos);
    getPosInfo();

    connect(&app.authenticationBloc(), &BlocBase::stateChanged, this, &AppView::onAuthentication);
    connect(&app.httpErrorBloc(), &BlocBase::stateChanged, this, &AppView::onHttpError);
    connect(&app.screenResolutionBloc(), &BlocBase::stateChanged, this,
            &AppView::onScreenResolution);
    qApp->installEventFilter(this);
    QPointer<AppView> self(this);
    HttpErrorBloc::listenToRefusedTokens([self](const std::optional<QString> &token) {
        if (self)
            self->onTokenRefused(token);
    });
    m_navigator->pushNamed(QStringLiteral("/"));
}

AppView::~AppView()
{
    HttpErrorBloc::listenToRefusedTokens({});
    qApp->removeEventFilter(this);
    if (BlocObserver::instance() == m_observer)
        BlocObserver::setInstance(&MyBlocObserver::shared());
}

void AppView::getPosInfo()
{
    m_startReadPending = true;
    App::instance().posBloc().add(GetPosInfo{});
    App::instance().appFeatureBloc().add(FetchAppFeature{});
}

void AppView::onPos()
{
    const PosState &state = App::instance().posBloc().state();
    const bool success = holds_alternative<PosFetchSuccess>(state);
    if (!success && !holds_alternative<PosFetchFailure>(state))
        return;
    // The start-up's read came with its own read of the features.
    if (std::exchange(m_startReadPending, false) || !success)
        return;
    // Any later read of the POS that the server answered: the store may have switched features
    // on or off since, or the earlier read of them failed (a till started before its server).
    App::instance().appFeatureBloc().add(FetchAppFeature{});
}

bool AppView::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
    case QEvent::KeyPress:
        // Someone is at the terminal: the idle count starts again, signed in or not.
        App::instance().authenticationBloc().setIdleCounter(0);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void AppView::onAuthentication()
{
    if (!App::instance().authenticationBloc().state().isIdleLogout)
        return;
    // Whatever page or dialog was open, the next person starts on a fresh top screen.
    m_navigator->pushNamedAndRemoveUntil(QStringLiteral("/"),
                                         Navigator::withName(QStringLiteral("/")));
}

void AppView::onTokenRefused(const std::optional<QString> &token)
{
    // The holder the screens and guarded controls follow.
    AuthenticationBloc *authentication = AuthorizationDialogs::appAuthenticationBloc();
    if (!authentication)
        authentication = &App::instance().authenticationBloc();
    const AuthenticationState &state = authentication->state();
    // Only the token of the staff member signed in now counts: a refusal of an earlier sign-in's
    // request, or of one sent while nobody was signed in, says nothing of this one.
    if (!token || token->isEmpty() || state.status != AuthenticationStatus::authenticated ||
        state.token != *token)
        return;
    // Several requests refused together are told once.
    if (m_signInAgainPending || m_signInAgain)
        return;
    m_signInAgainPending = true;
    QPointer<AuthenticationBloc> holder(authentication);
    m_signedOut = connect(authentication, &BlocBase::stateChanged, this, [this, holder] {
        if (!holder || holder->state().status != AuthenticationStatus::unauthenticated)
            return;
        disconnect(m_signedOut);
        m_signInAgainPending = false;
        // Over the page the staff member is on: an order keeps its unsent lines, a payment or a
        // count its figures, and the same action goes through once signed in again.
        m_signInAgain = AuthorizationDialogs::showSwitchStaffDialog(
            holder.data(), this, {}, {},
            brevane::tr(QStringLiteral("clientError.signInNoLongerAccepted")));
        // Closed without a sign-in: a page holding back its action for it drops the action.
        if (m_signInAgain)
            connect(m_signInAgain.data(), &QDialog::finished, this, [holder] {
                if (!holder || holder->state().status != AuthenticationStatus::authenticated)
                    announceSignInAgainCancelled();
            });
    });
    authentication->add(AuthenticationLogoutRequested{false});
}

void AppView::onHttpError()
{
    HttpErrorBloc &bloc = App::instance().httpErrorBloc();
    const auto *display = get_if<HttpDialogDisplayState>(&bloc.state());
    if (!display)
        return;
    const QString text = display->message.isEmpty() ? brevane::tr(QStringLiteral("apiError.common"))
                                                    : brevane::tr(display->message, display->args);
    const auto type = display->type;
    DialogService::showAlertDialog(
        text, this, [type] { App::instance().httpErrorBloc().add(HttpDialogDismissEvent{type}); });
}

void AppView::onScreenResolution()
{
    const auto &state = App::instance().screenResolutionBloc().state();
    if (const auto *changed = get_if<ScreenResolutionChangedState>(&state))
        WindowHelper::updateWindowSize(*changed);
}

} // namespace brevane
