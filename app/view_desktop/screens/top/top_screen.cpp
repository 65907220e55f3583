/*
 * Drives the till's shift from one page. State changes of the POS and sign-in holders rebuild the
 * body under the version line, and the buttons in that body send events back to the holders, push
 * routes or open dialogs. onPosState is the hub: it closes a read, restarts the countdown, reacts
 * to recall and close results, and redraws when what is on the screen no longer matches. Settling
 * and closing are coroutines that run a check first and ask the user second. Callbacks that can
 * outlive the screen hold it in a QPointer and test it before use.
 */
#include "app/view_desktop/screens/top/top_screen.h"

#include "app/application/authentication/authentication_bloc.h"
#include "app/application/pos/pos_bloc.h"
#include "app/application/pos/pos_checks.h"
#include "app/application/screen_resolution/screen_resolution_bloc.h"
#include "app/application/table/floor_refresh_countdown.h"
#include "app/core/common_color.h"
#include "app/core/file_reader.h"
#include "app/core/platform.h"
#include "app/core/translator.h"
#include "app/ui_kit/owned_task.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/screens/top/language_select.h"
#include "app/view_desktop/screens/top/pos_control_button.h"
#include "app/view_desktop/screens/top/version_widget.h"
#include "app/view_desktop/shell/app.h"
#include "app/view_desktop/shell/route_generator.h"
#include "app/view_desktop/view_desktop_log.h"
#include "app/widgets/authorization/authorization_dialogs.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/authorization/sign_in_watch.h"
#include "app/widgets/header/real_date_time.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace brevane {

namespace {

// A namespace-scope object, so the route is registered during static initialisation. The factory
// makes a new screen on each call and keeps no reference to it.
const RouteRegistration topScreenRoute(Routes::top,
                                       [](const RouteSettings &) { return new TopScreen; });

// The function-local static is built on first use, so a hook can be set however early that
// happens. The returned reference serves both for replacing the hook and for calling it.
std::function<void()> &topScreenExitHook()
{
    static std::function<void()> hook;
    return hook;
}

// A station control of the second row: a framed button with a label, as tall as a finger
// needs whatever holds it.
class TopStationButton : public QPushButton
{
public:
    using QPushButton::QPushButton;
    // The width follows the label but has a floor, and the height ignores the label. At a scale of
    // 1, a natural width of 90 becomes 150 and one of 210 stays 210, both 56 high.
    QSize sizeHint() const override
    {
        const QSize natural = QPushButton::sizeHint();
        return {std::max(natural.width(), WindowHelper::adaptiveSize(150)),
                WindowHelper::adaptiveSize(56)};
    }
    // Layouts respect the minimum hint, so a crowded row cannot squeeze the button below its label
    // or its height.
    QSize minimumSizeHint() const override { return sizeHint(); }
};

// The button is returned without a parent; the layout or wrapper it is put into takes it over. An
// empty `action` gives a button that does nothing by itself, which suits one whose taps an
// AuthorizeWrapper handles.
QPushButton *stationButton(const QString &key, const QString &label, std::function<void()> action)
{
    auto *button = new TopStationButton(label);
    button->setObjectName(key);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(16), 700));
    // Each arg() call fills the lowest placeholders still open. The three single calls take %1 to
    // %3 (border, radius, padding), and the call with three strings fills %4 to %6 in order: text,
    // background, border colour. Reordering the calls would mix up the values.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %5; border: %1px solid %6; "
                                         "border-radius: %2px; padding: 0 %3px; color: %4; }"
                                         "QPushButton:hover { background: transparent; }")
                              .arg(WindowHelper::adaptiveSize(2))
                              .arg(WindowHelper::adaptiveSize(10))
                              .arg(WindowHelper::adaptiveSize(16))
                              .arg(QColor::fromRgba(CommonColor::textColor).name(),
                                   QColor(CommonColor::white).name(),
                                   QColor(CommonColor::black).name()));
    // Calling an empty std::function throws, so the click is connected just when there is
    // something to run.
    if (action)
        QObject::connect(button, &QPushButton::clicked, button, [action] { action(); });
    return button;
}

// A currency record without an origin counts as no currency, and onPosState raises the alert for
// it too.
bool topScreenHasCurrency(const Pos &pos)
{
    return pos.currency && pos.currency->origin.has_value();
}

} // namespace

// The body layout and the countdown are made before the signals are connected, because rebuild and
// onPosState use them without a null test. The closing rebuild() draws the first body from
// whatever state the holders are already in.
TopScreen::TopScreen(QWidget *parent)
    : QWidget(parent), m_pos(&App::instance().posBloc()), m_authentication(authentication())
{
    setObjectName(QStringLiteral("TopScreen"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(CommonColor::greyLight));
    setPalette(palette);

    auto *column = new QVBoxLayout(this);
    const int margin = WindowHelper::adaptiveSize(24);
    column->setContentsMargins(margin, WindowHelper::adaptiveSize(8), margin, margin);
    // The version line sits outside the body, so it survives each rebuild and the pointer stays
    // valid.
    m_version = new VersionWidget(m_authentication);
    column->addWidget(m_version);
    m_bodyLayout = new QVBoxLayout;
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_bodyLayout, 1);

    m_readCountdown = new FloorRefreshCountdown([this] { readPosAgain(); }, {}, this);
    connect(m_pos, &BlocBase::stateChanged, this, &TopScreen::onPosState);
    connect(m_authentication, &BlocBase::stateChanged, this, &TopScreen::rebuild);
    // A sign-in in front of the screen: the POS is read as it stands now.
    watchSignIns(*m_authentication, this, [this] {
        // A hidden screen skips this read; once it has been shown before, showEvent asks for one
        // on its return.
        if (isVisible())
            readPosAgain();
    });
    rebuild();
}

void TopScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Back in front (a page above it closed): the POS may have changed meanwhile. Shown for the
    // first time, the screen reads it again a countdown later, or once the read running now
    // (the shell's first) has ended.
    if (std::exchange(m_shownBefore, true)) {
        // After the page that closed has handed back its result: a read its opener asks for
        // then (after an open or a settle) is the one the screen waits for.
        QTimer::singleShot(0, this, [this] {
            // The timer fires on a later pass of the event loop, and the screen may have been
            // hidden again by then.
            if (isVisible())
                readPosAgain();
        });
    } else if (m_pos && !holds_alternative<PosFetching>(m_pos->state()) && !m_readRunning) {
        m_readCountdown->restart();
    }
}

void TopScreen::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Another page is in front: that page reads what it needs.
    m_readCountdown->stop();
}

void TopScreen::readPosAgain()
{
    if (!m_pos || m_readRunning || holds_alternative<PosFetching>(m_pos->state()))
        return;
    // A read already on its way (another screen's) is skipped by the holder; its end restarts
    // the countdown here all the same.
    m_readCountdown->stop();
    // Set before the event is added, so that even a result arriving during add() finds the flag
    // and clears it. It stays set until onPosState sees a fetch success or failure, and further
    // calls return early until then. The PosFetching test alone is not enough, since a quiet read
    // is meant to leave the screen uncovered.
    m_readRunning = true;
    m_pos->add(GetPosInfo{.quiet = true});
}

void TopScreen::setExitHook(std::function<void()> hook)
{
    topScreenExitHook() = std::move(hook);
}

void TopScreen::exitApplication()
{
    if (topScreenExitHook())
        topScreenExitHook()();
    else
        WindowHelper::closeAppInDesktop();
}

// The holder used by the authorization dialogs comes first, so the staff name shown here and the
// role checks follow the same sign-in. The application's own holder is the fallback when there is
// none.
AuthenticationBloc *TopScreen::authentication()
{
    if (AuthenticationBloc *shared = AuthorizationDialogs::appAuthenticationBloc())
        return shared;
    return &App::instance().authenticationBloc();
}

// A Closed record enables start alone. Opened with neither settle flag enables all but start and
// recallSettle. Opened with isSettle leaves recallSettle and close. Opened with just
// isPrimaryPosSettle leaves close alone, as that flag stops trading but offers no recall.
TopScreen::ShiftButtons TopScreen::enabledButtons(const Pos &pos, bool fetched)
{
    ShiftButtons b;
    if (!fetched)
        return b;
    const bool opened = pos.status == PosStatus::Opened;
    const bool closed = pos.status == PosStatus::Closed;
    const bool trading = opened && !pos.isSettle && !pos.isPrimaryPosSettle;
    b.start = closed;
    b.cashInOut = b.order = b.settle = b.soldOut = b.dailyReport = trading;
    // Tests for not closed rather than for opened, so a leftover isSettle on a closed record does
    // not offer a recall.
    b.recallSettle = pos.isSettle && !closed;
    b.close = opened;
    return b;
}

// Searches the current body at any depth. A body that rebuild has retired is no longer m_body, so
// its controls are not found even before they are deleted. While the progress bar is shown, the
// button keys give null.
QWidget *TopScreen::control(const QString &key) const
{
    return m_body ? m_body->findChild<QWidget *>(key) : nullptr;
}

// Matches by type as well as by name, so it finds the shift commands and "settingButton", which
// are wrapped. A plain station button such as "exitButton" gives null here and has to be looked up
// with control().
AuthorizeWrapper *TopScreen::shiftButton(const QString &key) const
{
    return m_body ? m_body->findChild<AuthorizeWrapper *>(key) : nullptr;
}

// Runs for each state change of the POS holder, whoever caused it. The read bookkeeping comes
// first, so that it happens even when the redraw test at the end returns early.
void TopScreen::onPosState()
{
    if (!m_pos)
        return;
    const PosState &state = m_pos->state();
    if (holds_alternative<PosFetchSuccess>(state) || holds_alternative<PosFetchFailure>(state)) {
        // A read ended, whoever asked for it: the next one comes after a full countdown, and
        // only while the screen is in front.
        m_readRunning = false;
        if (isVisible())
            m_readCountdown->restart();
    }
    if (holds_alternative<PosRecallSettleSuccess>(state)) {
        DialogService::showNotificationDialog(
            brevane::tr(QStringLiteral("clientNotification.recallSettleSuccess")), this);
        // The shift is no longer settled on the server: the screen shows the POS as it is now.
        m_pos->add(GetPosInfo{});
    } else if (holds_alternative<PosRecallSettleFailure>(state)) {
        // After a failed recall the record is read again too, so the buttons follow the server's
        // state and not the record the recall was sent with.
        m_pos->add(GetPosInfo{});
    } else if (holds_alternative<PosCloseSuccess>(state)) {
        // The return skips the redraw. If an exit hook is set that does not quit, the body stays
        // as it was before the close.
        exitApplication();
        return;
    } else if (const auto *fetched = get_if<PosFetchSuccess>(&state);
               fetched && !topScreenHasCurrency(fetched->pos) && !m_currencyAlert) {
        QPointer<TopScreen> self(this);
        // The QPointer turns null when the dialog is destroyed. Until then, further reads without
        // a currency do not stack a second alert; afterwards the next such read shows it again.
        m_currencyAlert = DialogService::showAlertDialog(
            brevane::tr(QStringLiteral("apiError.currencyNotFound")), this, [self] {
                // Without a main currency nothing can be priced: the settings offer no way back
                // until one is chosen.
                if (Navigator *navigator = self ? Navigator::of(self) : Navigator::instance())
                    navigator->pushReplacementNamed(
                        Routes::advancedSetting, QVariantMap{{QStringLiteral("canBack"), false}});
            });
    }
    // A read that brought the record already drawn changes nothing on the screen.
    const bool progress = holds_alternative<PosFetching>(state);
    // Entering or leaving PosFetching changes `progress` and so redraws. A quiet read that returns
    // an equal record passes all three tests and stops here. The fetched flag is compared
    // separately because the record could be equal before and after the first fetch while the
    // buttons go from disabled to enabled.
    if (progress == m_showingProgress && m_drawnPos == m_pos->pos() &&
        m_drawnFetched == m_pos->hasFetchedPos())
        return;
    rebuild();
}

void TopScreen::rebuild()
{
    // rebuild can be running inside a signal of a widget in the old body, for instance the click
    // that signs the staff member out, so deletion waits for the event loop. Hiding it at once
    // keeps the old and new bodies from being laid out together in the meantime.
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = new QWidget;
    m_bodyLayout->addWidget(m_body);
    auto *layout = new QVBoxLayout(m_body);
    layout->setContentsMargins(0, 0, 0, 0);
    m_showingProgress = m_pos && holds_alternative<PosFetching>(m_pos->state());
    // Stays empty while the bar is shown, so no record counts as drawn and the next fetched one is
    // sure to be laid out.
    m_drawnPos.reset();
    if (m_showingProgress) {
        auto *progress = new QProgressBar;
        progress->setObjectName(QStringLiteral("topScreenProgress"));
        // An equal minimum and maximum of 0 makes Qt show a busy indicator without a percentage.
        progress->setRange(0, 0);
        progress->setTextVisible(false);
        progress->setFixedWidth(WindowHelper::adaptiveSize(240));
        layout->addStretch(1);
        layout->addWidget(progress, 0, Qt::AlignCenter);
        layout->addStretch(1);
        return;
    }
    // If the holder is gone, a default record is drawn and m_drawnFetched becomes false, so the
    // shift buttons come out disabled.
    const Pos pos = m_pos ? m_pos->pos() : Pos{};
    m_drawnPos = pos;
    m_drawnFetched = m_pos && m_pos->hasFetchedPos();
    layout->addWidget(buildHeader(pos));
    layout->addStretch(1);
    layout->addWidget(buildShiftButtons(pos));
    layout->addStretch(1);
    layout->addWidget(buildStationRow());
}

QWidget *TopScreen::buildHeader(const Pos &pos)
{
    auto *header = new QWidget;
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    TextElement *store = NotoSansText::createBoldText(
        pos.storeName, WindowHelper::adaptiveSizePro(44), {.textAlign = Qt::AlignHCenter});
    store->setObjectName(QStringLiteral("storeName"));
    column->addWidget(store);

    auto *row = new QHBoxLayout;
    row->setSpacing(WindowHelper::adaptiveSize(24));
    row->addStretch(1);
    row->addWidget(new RealDateTime(26.0, false, true));
    // The conditional yields a temporary, and binding it to a const reference extends its life to
    // the end of the method. `user` is thus a snapshot and not a view into the holder.
    const std::optional<User> &user =
        m_authentication ? m_authentication->state().user : std::optional<User>{};
    // When signed out, the divider and the staff column are left out altogether. The sign-in
    // holder's signal triggers a rebuild, which brings them back.
    if (user) {
        auto *divider = new QFrame;
        divider->setFrameShape(QFrame::VLine);
        divider->setFixedWidth(WindowHelper::adaptiveSize(2));
        divider->setProperty("look", QStringLiteral("staffDivider"));
        row->addWidget(divider);
        auto *staff = new QVBoxLayout;
        TextElement *name =
            NotoSansText::createBoldText(user->displayName, WindowHelper::adaptiveSizePro(24));
        name->setObjectName(QStringLiteral("staffName"));
        staff->addWidget(name);
        TextElement *role = NotoSansText::createNormalText(user->getUserRoleName(),
                                                           WindowHelper::adaptiveSizePro(18));
        role->setObjectName(QStringLiteral("staffRole"));
        staff->addWidget(role);
        row->addLayout(staff);
    }
    row->addStretch(1);
    column->addLayout(row);
    return header;
}

// Turns a table of commands into a grid of guarded buttons. Enabling is decided once, from the
// record passed in, so a changed record needs a new body and not an update of these buttons.
QWidget *TopScreen::buildShiftButtons(const Pos &pos)
{
    const ShiftButtons enabled = enabledButtons(pos, m_pos && m_pos->hasFetchedPos());
    QPointer<TopScreen> self(this);
    struct Entry
    {
        const char *key;
        const char *label;
        ScreenRoleRequiredName role;
        bool enabled;
        std::function<void()> action;
    };
    // The order of the entries is their order on the screen, since the grid position comes from
    // the index.
    const std::vector<Entry> entries = {
        {"startButton", "action.start", ScreenRoleRequiredName::open, enabled.start,
         [self] {
             if (self)
                 self->startFlow();
         }},
        {"cashInOutButton", "title.cashInOutScreen", ScreenRoleRequiredName::cashInOut,
         enabled.cashInOut,
         [self] {
             if (self)
                 self->pushRoute(Routes::cashInOut);
         }},
        {"order_button", "title.orderScreen", ScreenRoleRequiredName::orderTable, enabled.order,
         [self] {
             // The setting is read at the tap, so the first page for orders follows its value at
             // that moment.
             if (self)
                 self->pushRoute(FileReader::settings()->isOrderListFirst ? Routes::orderList
                                                                          : Routes::table);
         }},
        {"settleButton", "title.settleScreen", ScreenRoleRequiredName::settle, enabled.settle,
         [self] {
             if (self)
                 keepWhileAlive(self, self->settleFlow());
         }},
        {"soldOutButton", "title.setSoldOutScreen", ScreenRoleRequiredName::setSoldOut,
         enabled.soldOut,
         [self] {
             if (self)
                 self->pushRoute(Routes::soldOut);
         }},
        {"recallSettleButton", "action.recallSettle", ScreenRoleRequiredName::recallSettle,
         enabled.recallSettle,
         [self] {
             if (!self)
                 return;
             DialogService::showConfirmDialog(
                 brevane::tr(QStringLiteral("clientNotification.recallSettleConfirmation")), self,
                 [self] {
                     // The record is taken when the user confirms, not when the dialog opened, so
                     // a quiet read that ended in between is taken into account.
                     if (self && self->m_pos)
                         self->m_pos->add(RecallSettlePos{self->m_pos->pos()});
                 });
         }},
        // The daily report screen guards its own actions with dailyReport; reaching it takes
        // the settle level.
        {"dailyReportButton", "title.dailyReportScreen", ScreenRoleRequiredName::settle,
         enabled.dailyReport,
         [self] {
             if (self)
                 self->pushRoute(Routes::dailyReport);
         }},
        {"closeButton", "action.close", ScreenRoleRequiredName::close, enabled.close,
         [self] {
             if (self)
                 keepWhileAlive(self, self->closeFlow());
         }},
    };
    auto *panel = new QWidget;
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    const int gap = WindowHelper::adaptiveSize(24);
    grid->setHorizontalSpacing(gap);
    grid->setVerticalSpacing(gap);
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry &entry = entries[i];
        auto *button =
            new PosControlButton(brevane::tr(QString::fromLatin1(entry.label)), !entry.enabled);
        // The disabled flag goes to both: the button uses it for its colours and enabled state,
        // the wrapper for its tap options. They have to agree, or a grey button could still act.
        auto *wrapper = new AuthorizeWrapper(
            button, entry.role, AuthorizeWrapper::Options::tap(entry.action, !entry.enabled));
        // The key belongs on the wrapper, because shiftButton() searches for an AuthorizeWrapper
        // of that name.
        wrapper->setObjectName(QString::fromLatin1(entry.key));
        // Four to a row: index 3 (settle) ends the first row at column 3, and index 5 (recall)
        // lands in row 1, column 1.
        grid->addWidget(wrapper, int(i / 4), int(i % 4));
    }
    // Equal stretch shares the spare width evenly among the columns instead of favouring those
    // with long labels.
    for (int c = 0; c < 4; ++c)
        grid->setColumnStretch(c, 1);
    return panel;
}

QWidget *TopScreen::buildStationRow()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(WindowHelper::adaptiveSize(16));
    QPointer<TopScreen> self(this);
    layout->addWidget(
        stationButton(QStringLiteral("exitButton"), QStringLiteral("Exit Pos"), [self] {
            if (!self)
                return;
            // The confirmation captures nothing, because exitApplication is static; it works even
            // if the screen has gone by then.
            DialogService::showConfirmDialog(brevane::tr(QStringLiteral("title.exitPosDialog")),
                                             self, [] { TopScreen::exitApplication(); });
        }));
    // Login and logout are alternatives, chosen when the row is built. The rebuild that follows a
    // sign-in change swaps them.
    const bool signedIn = m_authentication && m_authentication->state().user.has_value();
    if (!signedIn) {
        layout->addWidget(stationButton(
            QStringLiteral("loginButton"), brevane::tr(QStringLiteral("action.logIn")), [self] {
                if (self && self->m_authentication)
                    AuthorizationDialogs::showSwitchStaffDialog(self->m_authentication, self);
            }));
    } else {
        layout->addWidget(stationButton(
            QStringLiteral("logoutButton"), brevane::tr(QStringLiteral("action.logOut")), [self] {
                if (self && self->m_authentication)
                    self->m_authentication->add(AuthenticationLogoutRequested{false});
            }));
    }
    layout->addStretch(1);
    auto *language = new LanguageSelect(FileReader::settings()->languageSupport);
    // The signal comes from a widget inside the body that rebuild replaces. Queuing lets the
    // drop-down finish its own handling first. The rebuild is what puts the new language on the
    // labels, as they are translated while being built.
    connect(language, &LanguageSelect::languageChanged, this, &TopScreen::rebuild,
            Qt::QueuedConnection);
    layout->addWidget(language);
    if (VersionWidget::isAdministrator(m_authentication)) {
        layout->addWidget(stationButton(QStringLiteral("advancedSettingButton"),
                                        brevane::tr(QStringLiteral("action.advancedSetting")),
                                        [self] {
                                            if (self)
                                                self->pushRoute(Routes::advancedSetting);
                                        }));
    }
    if (Platform::isWindows()) {
        // The empty action leaves the click to the wrapper, which checks the role first. The
        // wrapper carries the key "settingButton", and the inner button has a name of its own so
        // the two lookups do not clash.
        auto *setting = stationButton(QStringLiteral("settingButtonLabel"),
                                      brevane::tr(QStringLiteral("action.setting")), {});
        auto *wrapper = new AuthorizeWrapper(setting, ScreenRoleRequiredName::settingWindowSize,
                                             AuthorizeWrapper::Options::tap([self] {
                                                 if (self)
                                                     self->openWindowSizeDialog();
                                             }));
        wrapper->setObjectName(QStringLiteral("settingButton"));
        layout->addWidget(wrapper);
    }
    return row;
}

void TopScreen::pushRoute(const QString &route)
{
    if (Navigator *navigator = Navigator::of(this))
        navigator->pushNamed(route);
}

// For pages that can change the POS record and report that through their result.
void TopScreen::pushThenRefresh(const QString &route)
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    // The POS record changed under the shift screen: fetch it again through the app-wide holder.
    navigator->pushNamed(route, {}, [](const QVariant &result) {
        // A page closed without a result hands back an invalid QVariant, which converts to false,
        // so nothing is fetched. The callback goes through App and not through `this`, so it does
        // not depend on the screen still existing.
        if (result.toBool())
            App::instance().posBloc().add(GetPosInfo{});
    });
}

void TopScreen::startFlow()
{
    pushThenRefresh(Routes::openPos);
}

// Asks for the check, then for confirmation, then opens the cash count route. m_flowRunning is
// shared with closeFlow, so a second tap on either button returns at once while a check is
// running. The flag covers the check alone and is cleared before the dialog opens.
QCoro::Task<> TopScreen::settleFlow()
{
    if (m_flowRunning)
        co_return;
    m_flowRunning = true;
    QPointer<TopScreen> self(this);
    // Records the outcome so that success and refusal both pass through the lines below, which
    // clear m_flowRunning. Returning from the handler would leave both buttons without effect.
    bool valid = false;
    try {
        co_await PosChecks::validateForSettle();
        valid = true;
    } catch (const std::exception &e) {
        // The server's reason has been shown by the error channel.
        qCInfo(lcViewDesktop).noquote() << "top: the settle was refused:" << e.what();
    }
    // The screen can be destroyed while the check is awaited. No member may be touched after the
    // await until this test has passed.
    if (!self)
        co_return;
    m_flowRunning = false;
    if (!valid)
        co_return;
    DialogService::showConfirmDialog(
        brevane::tr(QStringLiteral("clientNotification.settlePosNotification")), this, [self] {
            if (self)
                self->pushThenRefresh(Routes::settlePosCash);
        });
}

QCoro::Task<> TopScreen::closeFlow()
{
    if (m_flowRunning)
        co_return;
    m_flowRunning = true;
    QPointer<TopScreen> self(this);
    // Three outcomes: no value when the check throws, and the flow ends; an empty text, and the
    // closing question comes at once; a text, and it is shown as a warning first, so the user
    // confirms twice.
    std::optional<QString> warning;
    try {
        warning = co_await PosChecks::validateForClose();
    } catch (const std::exception &e) {
        qCInfo(lcViewDesktop).noquote() << "top: the close was refused:" << e.what();
    }
    if (!self)
        co_return;
    m_flowRunning = false;
    if (!warning)
        co_return;
    // Captures the QPointer by value and not `this`, because it may run from a dialog long after
    // this coroutine has finished.
    auto confirmClose = [self] {
        if (!self)
            return;
        DialogService::showConfirmDialog(
            brevane::tr(QStringLiteral("clientNotification.closePosConfirmation")), self, [self] {
                // The flow ends here. The resulting PosCloseSuccess reaches onPosState, which
                // exits the application.
                if (self && self->m_pos)
                    self->m_pos->add(ClosePos{self->m_pos->pos()});
            });
    };
    if (warning->isEmpty()) {
        confirmClose();
        co_return;
    }
    DialogService::ConfirmOptions options;
    options.dialogWidth = 600;
    DialogService::showConfirmDialog(
        brevane::tr(QStringLiteral("clientError.closePrimaryPos"), {*warning}), this, confirmClose,
        options);
}

// Builds the dialog's content by hand and gathers the user's picks in a separate record. Nothing
// is applied until OK, so cancelling needs no undo.
void TopScreen::openWindowSizeDialog()
{
    ScreenResolutionBloc &bloc = App::instance().screenResolutionBloc();
    const QList<ScreenResolution> resolutions = FileReader::settings()->screenResolution;
    std::optional<ScreenResolution> selected = fieldsOf(bloc.state()).screenResolution;
    // Without a current size the first configured one is preselected. If the list is empty too,
    // `selected` stays empty and OK sends the full-screen flag alone.
    if (!selected && !resolutions.isEmpty())
        selected = resolutions.first();

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("windowSizeContent"));
    auto *column = new QVBoxLayout(content);
    column->addWidget(NotoSansText::createBoldText(
        brevane::tr(QStringLiteral("title.settingScreen")), WindowHelper::adaptiveSizePro(20)));
    auto *group = new QButtonGroup(content);
    QList<QRadioButton *> radios;
    for (int i = 0; i < resolutions.size(); ++i) {
        const ScreenResolution &r = resolutions[i];
        auto *radio = new QRadioButton(QStringLiteral("%1 x %2").arg(r.width).arg(r.height));
        radio->setObjectName(QStringLiteral("resolution_%1").arg(i));
        radio->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(16)));
        radio->setMinimumHeight(WindowHelper::adaptiveSize(40));
        // A current size that is not in the list leaves all radios unchecked, yet it remains the
        // choice, and OK sends it again.
        radio->setChecked(selected && *selected == r);
        // The button's id is its index in `resolutions`; the handlers below rely on that to get
        // from a button to a size and back.
        group->addButton(radio, i);
        column->addWidget(radio);
        radios.append(radio);
    }
    auto *fullScreen = new QCheckBox(brevane::tr(QStringLiteral("fullscreen")));
    fullScreen->setObjectName(QStringLiteral("fullscreenCheck"));
    fullScreen->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(16)));
    fullScreen->setMinimumHeight(WindowHelper::adaptiveSize(40));
    fullScreen->setChecked(fieldsOf(bloc.state()).isFullScreen);
    column->addWidget(fullScreen);
    const auto lockChoices = [radios](bool locked) {
        for (QRadioButton *radio : radios)
            radio->setEnabled(!locked);
    };
    // The box was set before the signal is connected, so its initial state has to be applied by
    // hand.
    lockChoices(fullScreen->isChecked());
    QObject::connect(fullScreen, &QCheckBox::toggled, content, lockChoices);
    // The selection follows a size applied elsewhere while the dialog is open.
    QObject::connect(&bloc, &BlocBase::stateChanged, content, [radios, group, &bloc] {
        const auto *changed = get_if<ScreenResolutionChangedState>(&bloc.state());
        if (!changed || !changed->screenResolution)
            return;
        const int index =
            int(FileReader::settings()->screenResolution.indexOf(*changed->screenResolution));
        // indexOf gives -1 for a size that is not configured, and the selection then stays as it
        // is.
        if (index >= 0 && group->button(index))
            group->button(index)->setChecked(true);
    });
    // The choice lives apart from the dialog, which is gone by the time OK is handled.
    struct WindowSizeChoice
    {
        std::optional<ScreenResolution> resolution;
        bool fullScreen = false;
    };
    auto choice =
        std::make_shared<WindowSizeChoice>(WindowSizeChoice{selected, fullScreen->isChecked()});
    // Holds its own copy of the list, as the handler runs after this method has returned. Id 1,
    // for example, picks the second size.
    QObject::connect(group, &QButtonGroup::idClicked, content, [choice, resolutions](int id) {
        if (id >= 0 && id < resolutions.size())
            choice->resolution = resolutions[id];
    });
    // Checking a radio from code does not emit idClicked, so a size applied elsewhere has to be
    // copied into the choice separately. Otherwise OK would send the older one.
    QObject::connect(&bloc, &BlocBase::stateChanged, content, [choice, &bloc] {
        if (const auto *changed = get_if<ScreenResolutionChangedState>(&bloc.state());
            changed && changed->screenResolution)
            choice->resolution = changed->screenResolution;
    });
    QObject::connect(fullScreen, &QCheckBox::toggled, content,
                     [choice](bool checked) { choice->fullScreen = checked; });
    DialogService::showConfirmDialog(content, this, [choice] {
        ScreenResolutionBloc &holder = App::instance().screenResolutionBloc();
        // The size is added before the full-screen flag, so the holder receives the flag last.
        // Both are sent even when the user changed neither.
        if (choice->resolution)
            holder.add(ScreenResolutionChangedEvent{*choice->resolution});
        holder.add(ScreenResolutionFullScreenChangedEvent{choice->fullScreen});
    });
}

} // namespace brevane
