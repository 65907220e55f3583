#include "app/view_desktop/screens/table/tables_screen.h"

#include "app/application/pos/pos_bloc.h"
#include "app/application/second_display/second_display_service.h"
#include "app/application/table/table_bloc.h"
#include "app/application/table_action_button/table_action_button_bloc.h"
#include "app/core/common_color.h"
#include "app/core/file_reader.h"
#include "app/core/translator.h"
#include "app/domain/data_request.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/dialogs/second_display_notice.h"
#include "app/view_desktop/screens/check_bill_screen/check_bill_screen.h"
#include "app/view_desktop/screens/table/drawer_group_widget.h"
#include "app/view_desktop/screens/table/footer_group_widget.h"
#include "app/view_desktop/screens/table/header_group_widget.h"
#include "app/view_desktop/screens/table/tables_screen_refresh.h"
#include "app/view_desktop/screens/table/tables_widget.h"
#include "app/view_desktop/shell/app.h"
#include "app/view_desktop/shell/route_generator.h"
#include "app/view_desktop/view_desktop_log.h"
#include "app/widgets/authorization/authorization_dialogs.h"
#include "app/widgets/authorization/screen_role_required.h"
#include "app/widgets/buttons/dialog_button.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include "app/application/authentication/authentication_bloc.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevane {

namespace {
const RouteRegistration tablesRoute(Routes::table,
                                    [](const RouteSettings &) { return new TablesScreen; });

bool signedInStaffHasLevel(int level)
{
    AuthenticationBloc *bloc = AuthorizationDialogs::appAuthenticationBloc();
    return bloc && bloc->state().status == AuthenticationStatus::authenticated &&
           bloc->state().user && bloc->state().user->isHavePermission(level);
}

// The order screen's arguments for the tables to open. The tables go as the floor holds them,
// order included: whether the first one has an open order decides how the order screen loads.
QVariantMap orderScreenArguments(const QString &currentArea, const TableList &tables)
{
    QStringList records;
    for (const TableRef &t : tables)
        records << QString::fromStdString(t->toJson().dump());
    return {
        {QStringLiteral("currentArea"), currentArea}, {QStringLiteral("tables"), records},
        {QStringLiteral("backRoute"), Routes::table}, {QStringLiteral("isFromOrderList"), false},
        {QStringLiteral("openDate"), QString()},      {QStringLiteral("orderCode"), 0}};
}
} // namespace

TablesScreen::TablesScreen(QWidget *parent)
    : QWidget(parent), m_actions(makeBloc<TableActionButtonBloc>()),
      m_floor(makeBloc<TableBloc>(App::instance().httpErrorBloc())),
      m_outletMode(FileReader::settings()->tableIsOutletMode)
{
    setObjectName(QStringLiteral("tablesScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_header = new HeaderGroupWidget(*m_actions, this);
    column->addWidget(m_header, 2);

    auto *modeRow = new QWidget(this);
    auto *modeLayout = new QHBoxLayout(modeRow);
    modeLayout->setContentsMargins(WindowHelper::adaptiveSize(8), 0, 0, 0);
    // The switch changes the layout for this page only; the setting is not written.
    m_modeSwitch = new QCheckBox(brevane::tr(QStringLiteral("tableMode")) + QStringLiteral(": "));
    m_modeSwitch->setObjectName(QStringLiteral("tableModeSwitch"));
    m_modeSwitch->setLayoutDirection(Qt::RightToLeft);
    m_modeSwitch->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(16)));
    m_modeSwitch->setChecked(m_outletMode);
    m_modeSwitch->setEnabled(
        signedInStaffHasLevel(requiredLevel(ScreenRoleRequiredName::tableMode)));
    connect(m_modeSwitch, &QCheckBox::toggled, this, &TablesScreen::setOutletMode);
    modeLayout->addWidget(m_modeSwitch);
    modeLayout->addStretch();
    // Signed out, the floor is not read again: it says so instead of showing old statuses as
    // the present ones.
    m_signedOutNotice = NotoSansText::createNormalText(
        brevane::tr(QStringLiteral("clientNotification.floorSignedOut")),
        WindowHelper::adaptiveSizePro(16), {.color = QColor(CommonColor::bittersweet)});
    m_signedOutNotice->setParent(modeRow);
    m_signedOutNotice->setObjectName(QStringLiteral("floorSignedOutNotice"));
    modeLayout->addWidget(m_signedOutNotice, 0, Qt::AlignVCenter);
    m_refresh = new TablesScreenRefresh([this] { return isActionPending(); },
                                        [this] { onCountdownRefresh(); }, modeRow,
                                        [this] { onRefreshPressed(); });
    modeLayout->addWidget(m_refresh);
    column->addWidget(modeRow, 1);

    m_authentication = AuthorizationDialogs::appAuthenticationBloc();
    if (m_authentication)
        connect(m_authentication.data(), &BlocBase::stateChanged, this,
                &TablesScreen::onAuthentication);
    m_signedIn = isSignedIn();
    m_signedOutNotice->setVisible(!m_signedIn);

    // Listeners are connected before the content asks for the first load.
    connect(m_floor.get(), &BlocBase::stateChanged, this, &TablesScreen::onFloorState);
    connect(m_actions.get(), &BlocBase::stateChanged, this, &TablesScreen::onActionState);
    m_content = new TablesWidget(
        *m_floor, [this](const TableRef &table) { onTableTapped(table); }, m_outletMode, this);
    column->addWidget(m_content, 10);

    m_drawer = new DrawerGroupWidget(
        {.onCashInOutClosed =
             [this] {
                 m_actions->add(GoToAnotherPageRequest{false});
                 refreshCurrentArea();
             },
         .onOrderListClosed = [this] { m_floor->add(RefreshStateTableForDesktop{}); }},
        this);
    m_footer = new FooterGroupWidget(
        *m_floor, [this] { m_drawer->open(); },
        [this](const QString &key) { setCurrentAreaKey(key); }, this);
    column->addWidget(m_footer, 1);
}

TablesScreen::~TablesScreen() = default;

void TablesScreen::setOutletMode(bool outletMode)
{
    m_outletMode = outletMode;
    m_content->setOutletMode(outletMode);
    if (m_modeSwitch->isChecked() != outletMode)
        m_modeSwitch->setChecked(outletMode);
}

bool TablesScreen::isActionPending() const
{
    const auto &state = m_actions->state();
    if (holds_alternative<MergeButtonPressed>(state) || holds_alternative<KeepButtonPressed>(state))
        return true;
    const auto *page = get_if<GoToAnotherPage>(&state);
    return page && page->isGoToAnotherPage;
}

void TablesScreen::refreshCurrentArea()
{
    m_floor->add(RefreshStateTableForDesktop{m_currentAreaKey});
}

bool TablesScreen::isSignedIn() const
{
    // Without a sign-in holder there is no sign-in to wait for.
    return !m_authentication ||
           m_authentication->state().status == AuthenticationStatus::authenticated;
}

void TablesScreen::onCountdownRefresh()
{
    // A read without a sign-in is refused: the refresh waits for the next sign-in instead.
    if (!isSignedIn()) {
        m_refreshOnSignIn = true;
        return;
    }
    m_floor->add(RefreshStateTableForDesktop{});
}

void TablesScreen::onRefreshPressed()
{
    if (isSignedIn()) {
        m_floor->add(RefreshStateTableForDesktop{});
        return;
    }
    // Asked for by hand while nobody is signed in: the staff sign-in first, then the refresh.
    m_refreshOnSignIn = true;
    if (!m_signInDialog)
        m_signInDialog = AuthorizationDialogs::showSwitchStaffDialog(m_authentication, this);
}

void TablesScreen::onAuthentication()
{
    const bool signedIn = isSignedIn();
    if (signedIn == m_signedIn)
        return;
    m_signedIn = signedIn;
    m_signedOutNotice->setVisible(!signedIn);
    if (!signedIn)
        return;
    m_refreshOnSignIn = false;
    // Signed in again (after a refused sign-in, say): the floor is read at once, not a refresh
    // period later; while a page or mode holds the floor, the countdown brings it when that
    // ends.
    if (isActionPending())
        m_refresh->restart();
    else
        m_floor->add(RefreshStateTableForDesktop{});
}

void TablesScreen::onFloorState()
{
    const TableState &state = m_floor->state();
    // The page's own reactions, in order: the second display, then the merge and clean results.
    if (SecondDisplayService::isSwitchedOn() && holds_alternative<TableLoadingSuccess>(state))
        sendEmptyOrderToSecondDisplay();
    if (const auto *merged = get_if<MergeTableRequestSuccess>(&state)) {
        openOrderScreen(merged->tables, false);
        return;
    }
    if (holds_alternative<CleanTableRequestSuccess>(state)) {
        refreshCurrentArea();
        return;
    }
    if (const auto *finished = get_if<PendingSettlementFinished>(&state)) {
        // The payment the server recorded is finished (its receipt printing): the tap goes on
        // and offers the table for cleaning; otherwise the floor shows the table as it is now.
        if (finished->goOn && finished->table->status == TableStatus::Check)
            cleaningNotifyDialog(finished->table);
        else
            refreshCurrentArea();
        return;
    }
    // The content's reactions.
    if (const auto *failure = get_if<TableLoadingFailure>(&state)) {
        if (!failure->reported)
            DialogService::showAlertDialog(
                brevane::tr(QStringLiteral("clientError.tableLoadFailed")), this);
        else
            // The server did not answer as it should (or refused the sign-in): the countdown
            // asks again, so the floor comes back by itself once it does.
            m_refresh->restart();
    } else if (const auto *first = get_if<TableInitialBottomButton>(&state)) {
        if (!first->areaKeys.isEmpty())
            m_floor->add(FetchingTableByAreaRequested{first->areaKeys.first()});
    } else if (holds_alternative<TableLoadingSuccess>(state)) {
        m_refresh->restart();
    } else if (const auto *created = get_if<TableCreatedOrder>(&state)) {
        m_actions->add(GoToAnotherPageRequest{true});
        openOrderScreen({created->table}, true);
    }
}

void TablesScreen::onActionState()
{
    const auto &state = m_actions->state();
    if (holds_alternative<ConfirmTableMergeSuccess>(state)) {
        m_floor->add(MergeTableRequest{});
    } else if (holds_alternative<ConfirmTableKeepSuccess>(state)) {
        m_floor->add(KeepAndUnkeepRequest{App::instance().posBloc().pos().currentOpenDate});
    } else if (holds_alternative<KeepButtonUnPressed>(state)) {
        m_floor->add(ResetStatusTableKeepUnKeepRequest{});
    } else if (holds_alternative<MergeButtonUnPressed>(state)) {
        m_floor->add(ClearListTableMerging{});
    }
}

void TablesScreen::openOrderScreen(const TableList &tables, bool fromTap)
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    QPointer<TablesScreen> self(this);
    navigator->pushNamed(Routes::order, orderScreenArguments(m_currentAreaKey, tables),
                         [self, fromTap](const QVariant &) {
                             if (!self)
                                 return;
                             if (fromTap)
                                 self->m_actions->add(GoToAnotherPageRequest{false});
                             self->refreshCurrentArea();
                         });
}

void TablesScreen::onTableTapped(const TableRef &table)
{
    if (m_actions->isMergeMode()) {
        m_floor->add(ChangeStatusTableToMerging{table});
        return;
    }
    if (m_actions->isKeepMode()) {
        m_floor->add(AddTableToKeepOrUnkeepRequest{table});
        return;
    }
    if (table->status == TableStatus::Check) {
        // A payment of this order whose outcome the till never learned is finished as the
        // server recorded it before the table is offered for cleaning; one the till cannot see
        // yet (its local store unread) keeps the table from being offered. Decided once the
        // notices the tap raised are closed, and offered only while the server still holds the
        // table checked: otherwise the floor shows what it holds now.
        QPointer<TablesScreen> self(this);
        m_floor->tapChecked(table, this, [self, table](TableBloc::CheckedTap tap) {
            if (!self)
                return;
            if (tap == TableBloc::CheckedTap::FinishSettlement)
                self->m_floor->add(FinishPendingSettlement{table, App::instance().posBloc().pos()});
            else if (tap == TableBloc::CheckedTap::OfferCleaning)
                self->cleaningNotifyDialog(table);
            else if (tap == TableBloc::CheckedTap::NoLongerChecked)
                self->refreshCurrentArea();
        });
        return;
    }
    if (table->status == TableStatus::CheckBill) {
        // The check-bill screen needs the table's order: without one the floor is only
        // reloaded, which brings the table's current state.
        if (!table->order) {
            refreshCurrentArea();
            return;
        }
        Navigator *navigator = Navigator::of(this);
        if (!navigator)
            return;
        QPointer<TablesScreen> self(this);
        navigator->pushNamed(Routes::checkBill,
                             QVariant::fromValue(CheckBillArguments{*table, {*table->order}}),
                             [self](const QVariant &) {
                                 if (!self)
                                     return;
                                 self->m_actions->add(GoToAnotherPageRequest{false});
                                 self->refreshCurrentArea();
                             });
        return;
    }
    QPointer<TablesScreen> self(this);
    AuthorizationDialogs::showRequestManagerAuthorizeDialog(
        nullptr, this, false, {},
        [self, table] {
            if (!self || table->status == TableStatus::Keep)
                return;
            self->m_floor->add(CreateOrder{table});
        },
        {}, {}, requiredLevel(ScreenRoleRequiredName::orderDetail));
}

QDialog *TablesScreen::cleaningNotifyDialog(const TableRef &table)
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("cleanDialog"));
    content->setFixedSize(WindowHelper::adaptiveSize(350), WindowHelper::adaptiveSize(150));
    auto *column = new QVBoxLayout(content);
    column->addWidget(NotoSansText::createBoldText(
        brevane::tr(QStringLiteral("title.clearTableDialog")), WindowHelper::adaptiveSizePro(20)));
    column->addWidget(
        NotoSansText::createNormalText(table->name, WindowHelper::adaptiveSizePro(18)));
    column->addStretch();
    QPointer<TablesScreen> self(this);
    QDialog *dialog = nullptr;
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // The buttons of every other dialog.
    auto *cancel = new DialogButton(brevane::tr(QStringLiteral("action.cancel")),
                                    DialogButton::Kind::Secondary);
    cancel->setObjectName(QStringLiteral("cleanCancel"));
    auto *ok =
        new DialogButton(brevane::tr(QStringLiteral("action.ok")), DialogButton::Kind::Primary);
    ok->setObjectName(QStringLiteral("cleanOk"));
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    column->addLayout(buttons);
    dialog = DialogService::showDialogWithoutButtons(content, this);
    QPointer<QDialog> guard(dialog);
    connect(cancel, &QPushButton::clicked, content, [guard] {
        if (guard)
            guard->reject();
    });
    connect(ok, &QPushButton::clicked, content, [self, guard, table, ok] {
        AuthorizationDialogs::showRequestManagerAuthorizeDialog(
            nullptr, ok, false, {},
            [self, guard, table] {
                if (self)
                    self->m_floor->add(CleanTableRequest{table});
                if (guard)
                    guard->accept();
            },
            {}, {}, requiredLevel(ScreenRoleRequiredName::orderTable));
    });
    return dialog;
}

void TablesScreen::sendEmptyOrderToSecondDisplay()
{
    if (!SecondDisplayService::isConfigured())
        return;
    mirrorOrderOnSecondDisplay(this, DataRequest{});
}

} // namespace brevane
