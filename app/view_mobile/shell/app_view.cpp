#include "app/view_mobile/shell/app_view.h"

#include "app/application/http_error/http_error_bloc.h"
#include "app/application/push_reception/push_reception.h"
#include "app/core/app_data.h"
#include "app/core/app_lifecycle.h"
#include "app/core/file_reader.h"
#include "app/core/local_notifications.h"
#include "app/core/preference_keys.h"
#include "app/core/push_messaging.h"
#include "app/core/shared_preferences_data.h"
#include "app/core/translator.h"
#include "app/ui_kit/owned_task.h"
#include "app/view_mobile/common/app_bar.h"
#include "app/view_mobile/dialogs/dialog_service.h"
#include "app/view_mobile/drawer/app_drawer.h"
#include "app/view_mobile/login/user_login_screen.h"
#include "app/view_mobile/routes/mobile_routes.h"
#include "app/view_mobile/screens/config/config_screen.h"
#include "app/view_mobile/screens/setting/setting_screen.h"
#include "app/view_mobile/screens/top/top_screen.h"
#include "app/view_mobile/shell/app.h"
#include "app/view_mobile/view_mobile_log.h"
#include "app/widgets/authorization/authorization_dialogs.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/navigation/tap_burst_guard.h"
#include "app/widgets/noto_sans_text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevane::mobile {

namespace {

// The origin currency of the POS request when no main currency is stored.
const QString kDefaultOriginCurrency = QStringLiteral("USD");

bool isPresent(const std::optional<QString> &value)
{
    return value.has_value();
}

// Whether a press on `target` lands on something that acts on a press itself (a button, a field,
// anything that takes the focus by a click), looking up through its parents.
bool hasTapAction(QWidget *target)
{
    for (QWidget *w = target; w && !w->isWindow(); w = w->parentWidget()) {
        if (qobject_cast<QAbstractButton *>(w) || (w->focusPolicy() & Qt::ClickFocus))
            return true;
    }
    return false;
}

} // namespace

AppView::AppView(QWidget *parent) : QWidget(parent), m_navigator(new Navigator(routeTable(), this))
{
    setObjectName(QStringLiteral("MobileAppView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_navigator);

    // The holders the shell follows and starts with, first looked up here in the registry's
    // order; the push holder follows with the push set-up, the others with their screens.
    App &app = App::instance();
    AuthenticationBloc &authentication = app.authenticationBloc();
    // Guarded actions (a manager settling a bill here) ask this holder who is signed in.
    AuthorizationDialogs::setAppAuthenticationBloc(&authentication);
    HttpErrorBloc &httpError = app.httpErrorBloc();
    PosBloc &pos = app.posBloc();
    app.appFeatureBloc();
    app.systemVariableBloc();

    connect(&httpError, &BlocBase::stateChanged, this, &AppView::onHttpError);
    connect(&pos, &BlocBase::stateChanged, this, &AppView::onPos);
    connect(&authentication, &BlocBase::stateChanged, this, &AppView::onAuthentication);
    QPointer<AppView> self(this);
    HttpErrorBloc::listenToRefusedTokens([self](const std::optional<QString> &token) {
        if (self)
            self->onTokenRefused(token);
    });
    // The holder may know the sign-in already (restored before the shell listened): the routing
    // then runs once as soon as the splash page has shown, as for a first state.
    if (authentication.state().status != AuthenticationStatus::unknown)
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_previous.status == AuthenticationStatus::unknown)
                    onAuthentication();
            },
            Qt::QueuedConnection);
    qApp->installEventFilter(this);
    new TapBurstGuard(this);

    // No route of the table is named "/": the splash page shows until the sign-in routing runs.
    m_navigator->pushNamed(QStringLiteral("/"));

    m_isFirstLoad = true;
    keepWhileAlive(this, startUp(this));
}

AppView::~AppView()
{
    AuthorizationDialogs::setAppAuthenticationBloc(nullptr);
    HttpErrorBloc::listenToRefusedTokens({});
    qApp->removeEventFilter(this);
}

QCoro::Task<> AppView::startUp(QPointer<AppView> self)
{
    co_await AppData::instance().loadFromPreferences();
    if (!self)
        co_return;
    self->getPosInfo();
    self->getSystemVariable();
    self->getAppFeature();
    connect(&AppLifecycle::instance(), &AppLifecycle::stateChanged, self.data(),
            &AppView::didChangeAppLifecycleState);
    self->setupFCM();
    self->m_started = true;
    Q_EMIT self->started();
}

void AppView::getPosInfo()
{
    const AppData &data = AppData::instance();
    if (!isPresent(data.posNo) || !isPresent(data.storeNo))
        return;
    App::instance().posBloc().add(GetPosInfoForMb{
        *data.posNo, *data.storeNo, data.mainCurrency.value_or(kDefaultOriginCurrency)});
}

void AppView::getSystemVariable()
{
    if (!isPresent(AppData::instance().posNo))
        return;
    App::instance().systemVariableBloc().add(FetchSystemVariable{});
}

void AppView::getAppFeature()
{
    // An absent address is no empty address: the configured server still answers.
    const std::optional<QString> &host = AppData::instance().host;
    if (host && host->isEmpty())
        return;
    App::instance().appFeatureBloc().add(FetchAppFeature{});
}

void AppView::readWhatTheStartMissed()
{
    App &app = App::instance();
    const bool featuresRead = app.appFeatureBloc().hasFetched();
    // Not before the start-up has asked, nor while a read of the POS is on its way.
    if (!m_started || (app.posBloc().hasFetchedPos() && featuresRead) ||
        holds_alternative<PosFetching>(app.posBloc().state()))
        return;
    // A record the server answers brings a new read of the features (onPos).
    getPosInfo();
}

void AppView::setupFCM()
{
    PushMessaging *messaging = PushMessaging::instance();
    LocalNotifications *notifications = LocalNotifications::instance();
    if (!messaging || !notifications) {
        qCInfo(lcViewMobile) << "push reception is not set up: no push service on this device";
        return;
    }
    m_pushReception = std::make_unique<PushReception>(*messaging, *notifications,
                                                      App::instance().pushFcmCookingStatusBloc());
    keepWhileAlive(this, m_pushReception->setupFCM());
}

void AppView::didChangeAppLifecycleState(Qt::ApplicationState state)
{
    // Leaving the foreground: the next authenticated state starts again from the top screen.
    if (state != Qt::ApplicationActive)
        m_isFirstLoad = true;
    else
        readWhatTheStartMissed();
}

void AppView::onHttpError()
{
    const auto *display = get_if<HttpDialogDisplayState>(&App::instance().httpErrorBloc().state());
    if (!display)
        return;
    showMessage(display->message.isEmpty() ? brevane::tr(QStringLiteral("apiError.common"))
                                           : brevane::tr(display->message, display->args));
}

void AppView::showMessage(const QString &text)
{
    if (m_httpErrorDialog && m_httpErrorDialog->isVisible() && m_httpErrorText == text)
        return;
    auto *title = NotoSansText::createNormalText(
        text, 15, {.maxLines = 0, .showFullText = true, .textAlign = Qt::AlignHCenter});
    title->setObjectName(QStringLiteral("httpErrorTitle"));
    // A message only: its OK closes it and nothing is reported back.
    m_httpErrorDialog =
        DialogService::showConfirmDialog(this, {}, {.onlyShowMessage = true, .title = title});
    m_httpErrorText = text;
}

void AppView::onPos()
{
    const auto *fetched = get_if<PosFetchSuccess>(&App::instance().posBloc().state());
    if (!fetched)
        return;
    keepWhileAlive(this, SharedPreferencesData::saveMap(
                             {{PreferenceKeys::BRAND_NO, QVariant(fetched->pos.brandId)}}));
    // Asked once every listener of this state has run: the set-up screen stores the connection
    // the record belongs to, which the request reads.
    QMetaObject::invokeMethod(
        this, [] { App::instance().appFeatureBloc().add(FetchAppFeature{}); },
        Qt::QueuedConnection);
}

void AppView::onAuthentication()
{
    const AuthenticationState current = App::instance().authenticationBloc().state();
    const AuthenticationState previous = std::exchange(m_previous, current);
    const bool authenticated = current.status == AuthenticationStatus::authenticated;
    // A staff member signed in: the store may answer by now.
    if (authenticated && previous.status == AuthenticationStatus::unauthenticated)
        readWhatTheStartMissed();
    if (!current.notKept.isEmpty() && current.notKeptCount != previous.notKeptCount) {
        // Accepted by the server but not kept on this machine: nobody is signed in, the page
        // stays as it is and the message says why.
        showMessage(brevane::tr(current.notKept));
        return;
    }
    switch (m_signInAgain) {
    case SignInAgain::none:
        break;
    case SignInAgain::signingOut:
        if (current.status != AuthenticationStatus::unauthenticated)
            return;
        m_signInAgain = SignInAgain::asking;
        askToSignInAgain();
        return;
    case SignInAgain::asking:
        if (!authenticated)
            return;
        // Signed in again over the page: it goes on where it was.
        m_signInAgain = SignInAgain::none;
        m_isFirstLoad = false;
        return;
    }
    if (previous.status == current.status && authenticated && !m_isFirstLoad)
        return; // another staff member, signed in while in the foreground: the stack stays
    m_isFirstLoad = false;
    routeFor(current.status);
}

void AppView::routeFor(AuthenticationStatus status)
{
    switch (status) {
    case AuthenticationStatus::authenticated:
        resetTo(new TopScreen, QString());
        return;
    case AuthenticationStatus::unauthenticated: {
        const std::optional<QString> &posNo = AppData::instance().posNo;
        if (!posNo || posNo->isEmpty())
            resetTo(settingScreen(), QString());
        else
            resetTo(new UserLoginScreen(FileReader::settings()->languageSupport,
                                        &App::instance().authenticationBloc()),
                    QString());
        return;
    }
    case AuthenticationStatus::unknown:
        return;
    }
}

void AppView::onTokenRefused(const std::optional<QString> &token)
{
    AuthenticationBloc &authentication = App::instance().authenticationBloc();
    const AuthenticationState &state = authentication.state();
    // Only the token of the staff member signed in now counts: a refusal of an earlier sign-in's
    // request, or of one sent while nobody was signed in, says nothing of this one.
    if (!token || token->isEmpty() || state.status != AuthenticationStatus::authenticated ||
        state.token != *token)
        return;
    // Several requests refused together are told once.
    if (m_signInAgain != SignInAgain::none)
        return;
    m_signInAgain = SignInAgain::signingOut;
    authentication.add(AuthenticationLogoutRequested{false});
}

void AppView::askToSignInAgain()
{
    QPointer<AppView> self(this);
    // Cancelled, the staff member stays signed out: the staff sign-in takes the pages' place.
    DialogService::showRequestManagerAuthorizeDialog(
        &App::instance().authenticationBloc(), this,
        [self] {
            if (!self || self->m_signInAgain != SignInAgain::asking)
                return;
            self->m_signInAgain = SignInAgain::none;
            self->routeFor(App::instance().authenticationBloc().state().status);
        },
        {}, {}, {}, 0, brevane::tr(QStringLiteral("clientError.signInNoLongerAccepted")));
}

void AppView::resetTo(QWidget *page, const QString &name)
{
    // Only the shell's own pages go: dialogs lie above them and stay.
    m_navigator->pushAndRemoveUntil(page, RouteSettings{name, {}},
                                    [](const RouteSettings &) { return false; });
    followDrawer(page);
}

void AppView::followDrawer(QWidget *page)
{
    const auto push = [this](const QString &route) { m_navigator->pushNamed(route); };
    const auto configure = [this] { m_navigator->push(configScreen()); };
    if (auto *top = qobject_cast<TopScreen *>(page)) {
        connect(top, &TopScreen::routeRequested, this, push);
        connect(top, &TopScreen::configurationRequested, this, configure);
    } else if (auto *setting = qobject_cast<SettingScreen *>(page)) {
        // The connection is applied: the staff sign-in takes the set-up's place.
        connect(setting, &SettingScreen::finished, this, [this] {
            resetTo(new UserLoginScreen(FileReader::settings()->languageSupport,
                                        &App::instance().authenticationBloc()),
                    QString());
        });
    } else if (auto *login = qobject_cast<UserLoginScreen *>(page)) {
        // A member signed in: the routing follows the authentication holder from here.
        connect(login, &UserLoginScreen::routeRequested, this, push);
        connect(login, &UserLoginScreen::configurationRequested, this, configure);
    }
}

QWidget *AppView::settingScreen()
{
    return new SettingScreen;
}

QWidget *AppView::configScreen()
{
    return new ConfigScreen;
}

bool AppView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        auto *target = static_cast<QWidget *>(watched);
        QWidget *focused = QApplication::focusWidget();
        // A tap on a place without a tap action of its own takes the focus away from the field
        // that holds it, and so closes the on-screen keyboard. The shell keeps the focus, so the
        // back key still reaches it.
        if (focused && target->window() == window() && focused->window() == window() &&
            isAncestorOf(target) && !hasTapAction(target))
            setFocus(Qt::OtherFocusReason);
    }
    return QWidget::eventFilter(watched, event);
}

bool AppView::pressBack()
{
    QWidget *page = m_navigator->currentPage();
    if (!page)
        return false;
    // An open side drawer closes first.
    for (AppDrawer *drawer : page->findChildren<AppDrawer *>()) {
        if (drawer->isVisible()) {
            Q_EMIT drawer->closeRequested();
            return true;
        }
    }
    const QList<AppBar *> bars = page->findChildren<AppBar *>();
    for (AppBar *bar : bars) {
        QToolButton *back = bar->backButton();
        if (back && back->isVisibleTo(page) && back->isEnabled()) {
            back->click();
            return true;
        }
    }
    return false;
}

void AppView::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) && pressBack()) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace brevane::mobile
