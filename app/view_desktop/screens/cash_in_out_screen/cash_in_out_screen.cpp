/*
 * Lets staff enter cash put into or taken out of the drawer and posts all of it in one request.
 * States of the payment masters lead through followCashCountMasters to changeScreenStatus, which
 * swaps the centre, while each change of the count lines refreshes the panel's total and the
 * summary. post() hands the lines to the POS bloc, which is the application's and not the screen's
 * own, and onPosState waits for the outcome. m_posting links the two: it marks that an answer is
 * due. After a success the lines are reset and everything is fetched again.
 */
#include "app/view_desktop/screens/cash_in_out_screen/cash_in_out_screen.h"

#include "app/application/authentication/authentication_bloc.h"
#include "app/application/pos/pos_bloc.h"
#include "app/application/pos/pos_checks.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/ui_kit/owned_task.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/screens/cash_count/cash_count_parts.h"
#include "app/view_desktop/screens/cash_in_out_screen/cash_in_out_summary.h"
#include "app/view_desktop/screens/top/top_screen.h"
#include "app/view_desktop/shell/app.h"
#include "app/view_desktop/shell/route_generator.h"
#include "app/view_desktop/view_desktop_log.h"
#include "app/widgets/asset_image.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/header/staff_info_with_time.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/summary/master_payment_widget.h"
#include "app/widgets/summary/payment_summary.h"
#include "app/widgets/summary/screen_status_button.h"
#include "app/widgets/window_helper.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyleHints>
#include <QVBoxLayout>

namespace brevane {

namespace {

// The route's settings are ignored: the screen takes nothing from whoever opens it.
const RouteRegistration cashInOutRoute(Routes::cashInOut,
                                       [](const RouteSettings &) { return new CashInOutScreen; });

} // namespace

// m_posInfo is a copy made when the screen opens, so a later GetPosInfo does not change the
// decimals used here. Its initialiser reads m_pos, which therefore has to stay declared before it.
CashInOutScreen::CashInOutScreen(QWidget *parent)
    : QWidget(parent), m_pos(&App::instance().posBloc()),
      m_paymentMaster(makeBloc<PaymentMasterBloc>()), m_cashInOut(makeBloc<CashInOutBloc>()),
      m_keyboard(makeBloc<KeyboardBloc>(qint64(0), 9)), m_posInfo(m_pos->pos())
{
    setObjectName(QStringLiteral("CashInOutScreen"));
    fillCashCountBackground(this);

    const auto px = [](double size) { return WindowHelper::adaptiveSize(size); };
    m_row = cashCountRow(this, m_statusColumn);
    // A first panel with no type and a total of 0, there to be replaced once the payment types
    // arrive.
    m_panel = new MasterPaymentWidget(
        m_screenStatus, 0.0, {m_paymentMaster.get(), m_cashInOut.get(), m_keyboard.get(), m_pos});
    m_row->addWidget(m_panel, 1);

    auto *right = new QWidget;
    right->setObjectName(QStringLiteral("cashInOutRight"));
    const QWidget *frame = WindowHelper::window();
    const int windowWidth = frame ? frame->width() : WindowHelper::displaySize(this).width();
    // A fifth of the window, but at least 150 scaled: 1920 gives 384, while at scale 1 a window of
    // 600 would give 120 and gets 150. The window is measured because the screen itself has no
    // final size during construction.
    right->setFixedWidth(std::max(windowWidth / 5, px(150)));
    auto *column = new QVBoxLayout(right);
    column->setContentsMargins(px(10), px(10), px(10), px(10));
    column->setSpacing(px(10));
    column->addWidget(new StaffInfoWithTime({}));
    column->addWidget(cashCountBackButton(this, 48), 0, Qt::AlignLeft);
    m_summaryHolder = new QVBoxLayout;
    column->addLayout(m_summaryHolder, 1);
    // The wrappers decide when the actions run, so each action checks first that the screen still
    // exists.
    QPointer<CashInOutScreen> self(this);
    column->addWidget(guardedCashCountAction(
        QStringLiteral("drawerButton"), brevane::tr(QStringLiteral("action.drawer")),
        QStringLiteral("tip.png"), ScreenRoleRequiredName::openCashDrawer, [self] {
            if (self && self->m_pos)
                self->m_pos->add(OpenCashDrawerRequest{});
        }));
    column->addWidget(guardedCashCountAction(
        QStringLiteral("cashInOutPostButton"), brevane::tr(QStringLiteral("payment.cashInOut")),
        QStringLiteral("payment.png"), ScreenRoleRequiredName::cashInOut, [self] {
            if (self)
                self->post();
        }));
    m_row->addWidget(right);

    // The connections come before fetchingData, so that no answer can be missed.
    connect(m_paymentMaster.get(), &BlocBase::stateChanged, this,
            &CashInOutScreen::onPaymentMaster);
    // Any change of the lines alters both the figure in the panel and the entered part of the
    // summary.
    connect(m_cashInOut.get(), &BlocBase::stateChanged, this, [this] {
        if (m_panel)
            m_panel->setTotal(shownTotal());
        rebuild();
    });
    connect(m_pos, &BlocBase::stateChanged, this, &CashInOutScreen::onPosState);
    rebuild();
    fetchingData();
}

CashInOutScreen::~CashInOutScreen() = default;

const QStringList &CashInOutScreen::acceptedTypes()
{
    // onPosState and CashInOutSummary write out the same two names, so a type added here has to be
    // added there as well.
    static const QStringList types{QStringLiteral("CashIn"), QStringLiteral("CashOut")};
    return types;
}

double CashInOutScreen::shownTotal() const
{
    // Counts only lines of the type on show; the other type's lines stay entered but are left out.
    return CashInOutBloc::totalOfType(m_cashInOut->lines(), m_screenStatus);
}

void CashInOutScreen::fetchingData()
{
    // Two independent requests: the types rebuild the centre, the recorded movements only the
    // summary, in whichever order they arrive.
    m_paymentMaster->add(FetchPaymentTabList{});
    keepWhileAlive(this, fetchRecorded());
}

QCoro::Task<> CashInOutScreen::fetchRecorded()
{
    // The screen may be closed while the request is awaited, so no member is touched afterwards
    // until `self` has been checked.
    QPointer<CashInOutScreen> self(this);
    QList<CashInOut> recorded;
    try {
        recorded = co_await PosChecks::recordedCashInOut();
    } catch (const std::exception &e) {
        // Reported by the error channel; the summary then shows the amounts being entered.
        qCInfo(lcViewDesktop).noquote()
            << "cash in/out: the recorded movements failed:" << e.what();
        // m_recorded stays as it was: empty after a failed first fetch, the earlier list after a
        // failed later one.
        co_return;
    }
    if (!self)
        co_return;
    m_recorded = recorded;
    rebuild();
}

void CashInOutScreen::onPaymentMaster()
{
    // With false the lines are built anew whenever masters arrive, also after a post. m_tabs and
    // m_screenStatus are updated through their references before the lambda runs, so it already
    // reads the new type.
    followCashCountMasters(*m_paymentMaster, m_cashInOut.get(), m_posInfo, acceptedTypes(), false,
                           m_tabs, m_screenStatus, [this] { changeScreenStatus(m_screenStatus); });
}

void CashInOutScreen::changeScreenStatus(const QString &type)
{
    // Stored first, because shownTotal() reads it. With 5000 entered as CashIn and 2000 as
    // CashOut, switching to CashOut builds the new panel with 2000.
    m_screenStatus = type;
    // The type column and the panel stand in the same row, hence m_row for both layouts.
    replaceCashCountCentre(m_statusColumn, m_row, m_panel, m_row, m_tabs, m_screenStatus,
                           shownTotal(),
                           {m_paymentMaster.get(), m_cashInOut.get(), m_keyboard.get(), m_pos},
                           [this](const QString &t) { changeScreenStatus(t); });
}

void CashInOutScreen::rebuild()
{
    // A summary works out its amounts once, in its constructor, so new figures need a new one.
    auto *summary =
        new CashInOutSummary(m_recorded, m_cashInOut->lines(), cashCountDecimalDigits(m_posInfo));
    if (m_summaries) {
        m_summaryHolder->replaceWidget(m_summaries, summary);
        m_summaries->hide();
        m_summaries->deleteLater();
    } else {
        // First call only, from the constructor. The PaymentSummary below is added once and stays,
        // while the tiles above it are replaced on later calls.
        m_summaryHolder->addWidget(summary);
        QPointer<CashInOutScreen> self(this);
        m_summaryHolder->addWidget(new PaymentSummary(m_cashInOut.get(), m_paymentMaster.get(),
                                                      m_pos,
                                                      [self](const QString &type) {
                                                          if (self)
                                                              self->changeScreenStatus(type);
                                                      }),
                                   1);
    }
    m_summaries = summary;
}

void CashInOutScreen::post()
{
    // One post at a time: a second tap, or one while the POS holder is still busy with the
    // first, would record the same movements twice.
    if (m_posting || !m_pos || holds_alternative<PosCashInOutLoading>(m_pos->state()))
        return;
    // Lines of both types go out together, whichever is on show, and those without an amount are
    // dropped: 5000, 0 and 2000 become two lines.
    QList<CashInOut> lines;
    for (const CashInOut &line : m_cashInOut->lines()) {
        if (line.totalAmountByPrice > 0)
            lines.append(line);
    }
    if (lines.isEmpty()) {
        // The second tap of a double tap whose first posted the lines: they are recorded, and
        // nothing was left to enter.
        if (m_sincePostingTap.isValid() &&
            m_sincePostingTap.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval())
            return;
        DialogService::showAlertDialog(brevane::tr(QStringLiteral("clientError.cashInOutEmpty")),
                                       this);
        return;
    }
    // Started only when there are lines to post, so tapping on empty lines does not prolong the
    // time in which such a tap is ignored.
    m_sincePostingTap.start();
    AuthenticationBloc *authentication = TopScreen::authentication();
    const std::optional<User> user =
        authentication ? authentication->state().user : std::optional<User>{};
    // Set before the event goes out, since onPosState ignores whatever arrives while it is false.
    m_posting = true;
    // Without a signed-in user a default User is sent.
    m_pos->add(OpenCashChanged{lines, user.value_or(User{})});
}

void CashInOutScreen::onPosState()
{
    // The POS bloc also changes state for other requests, such as opening the drawer; without a
    // post under way those are not for this screen.
    if (!m_pos || !m_posting)
        return;
    const PosState &state = m_pos->state();
    if (holds_alternative<PosCashInOutSuccess>(state)) {
        // Recorded: the entered amounts go at once, before anything is fetched again.
        m_posting = false;
        // Both types are reset because post() sent both.
        m_cashInOut->add(ResetCashInOutListEvent{QStringLiteral("CashIn")});
        m_cashInOut->add(ResetCashInOutListEvent{QStringLiteral("CashOut")});
        m_pos->add(GetPosInfo{});
        // Brings the movements just posted back as recorded ones, so that the summary counts them
        // again after the reset.
        fetchingData();
    } else if (holds_alternative<PosCashInOutFailed>(state)) {
        // The lines are kept, so the same amounts can be posted again. States other than success
        // and failure leave the post open.
        m_posting = false;
    }
}

} // namespace brevane
