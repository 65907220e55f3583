/*
 * Drives a cash count up to the settle or daily report command and on to the printed report.
 * Changes of the count, the totals or the cash movements lead to redrawSummaries, which works the
 * figures out afresh from the blocs and members. confirmCommand sends the command to the shared
 * POS bloc; onPosState then asks for the printable report, and onReport closes the page when that
 * has arrived or failed. m_commandSent tells both handlers whether a command of this screen is
 * under way, and m_closed lets close act once only.
 */
#include "app/view_desktop/screens/settle_pos_screen/settle_pos_screen.h"

#include "app/application/authentication/authentication_bloc.h"
#include "app/application/pos/pos_bloc.h"
#include "app/application/pos/pos_checks.h"
#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/core/platform.h"
#include "app/core/translator.h"
#include "app/ui_kit/owned_task.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/screens/cash_count/cash_count_parts.h"
#include "app/view_desktop/screens/payment/payment_display.h"
#include "app/view_desktop/screens/settle_pos_screen/settle_cash_formulas.h"
#include "app/view_desktop/screens/settle_pos_screen/settle_pos_summary.h"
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
#include "app/widgets/summary/pos_summary.h"
#include "app/widgets/summary/screen_status_button.h"
#include "app/widgets/summary/summary_list.h"
#include "app/widgets/window_helper.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace brevane {

namespace {

// The route builds the screen with the default mode, which is the settle; the daily report mode
// has to be passed in by whoever constructs the screen.
const RouteRegistration settlePosRoute(Routes::settlePosCash,
                                       [](const RouteSettings &) { return new SettlePosScreen; });

// An action of the right column behind the settle role; labelled on the desktop only.
QWidget *settleAction(const QString &key, const QString &label, const QString &image,
                      ScreenRoleRequiredName role, std::function<void()> action)
{
    return guardedCashCountAction(key, Platform::isDesktop() ? label : QString(), image, role,
                                  std::move(action));
}

} // namespace

// m_pos must stay declared before m_posInfo, which is read through it during initialisation.
// m_posInfo is a copy taken here and not renewed, so the opening cash and currency stay as they
// were when the screen opened, even if the POS bloc changes later. The body reads m_mode because
// the parameter has been moved from.
SettlePosScreen::SettlePosScreen(SettleScreenMode mode, QWidget *parent)
    : QWidget(parent), m_mode(std::move(mode)), m_pos(&App::instance().posBloc()),
      m_posInfo(m_pos->pos()), m_report(makeBloc<ReportBloc>()),
      m_paymentMaster(makeBloc<PaymentMasterBloc>()), m_cashInOut(makeBloc<CashInOutBloc>()),
      m_keyboard(makeBloc<KeyboardBloc>(qint64(0), 10))
{
    setObjectName(m_mode.dailyReport ? QStringLiteral("DailyReportPage")
                                     : QStringLiteral("SettlePosScreen"));
    fillCashCountBackground(this);

    const auto px = [](double size) { return WindowHelper::adaptiveSize(size); };
    m_row = cashCountRow(this, m_statusColumn);
    m_centre = new QVBoxLayout;
    m_centre->setContentsMargins(0, 0, 0, 0);
    // The screen status is still empty and the total 0 at this point; changeScreenStatus supplies
    // both once the payment masters are known.
    m_panel = new MasterPaymentWidget(
        m_screenStatus, 0.0, {m_paymentMaster.get(), m_cashInOut.get(), m_keyboard.get(), m_pos});
    m_centre->addWidget(m_panel, 1);
    m_posSummary = new QWidget;
    m_centre->addWidget(m_posSummary);
    m_row->addLayout(m_centre, 1);

    auto *right = new QWidget;
    right->setObjectName(QStringLiteral("settleRight"));
    right->setFixedWidth(px(320));
    auto *column = new QVBoxLayout(right);
    column->setContentsMargins(px(10), px(10), px(10), px(10));
    column->setSpacing(px(8));
    auto *top = new QHBoxLayout;
    top->addWidget(cashCountBackButton(this, 48));
    top->addWidget(new StaffInfoWithTime({}), 1);
    column->addLayout(top);
    m_rightSummary = new QVBoxLayout;
    column->addLayout(m_rightSummary, 1);
    // The button callbacks hold a guarded pointer, so one that runs after the screen has been
    // destroyed does nothing.
    QPointer<SettlePosScreen> self(this);
    const QString commandLabel = m_mode.dailyReport
                                     ? brevane::tr(QStringLiteral("action.printDailyReport"))
                                     : brevane::tr(QStringLiteral("action.settle"));
    // The same role guards each action of the right column, so a user has the whole column or none
    // of it for the mode.
    const ScreenRoleRequiredName role =
        m_mode.dailyReport ? ScreenRoleRequiredName::dailyReport : ScreenRoleRequiredName::settle;
    // The daily report offers no button for tomorrow's cash. Unless takeTomorrowCash is called
    // from elsewhere, the entry keeps its initial -1 there and the figure comes from the opening
    // cash or the count.
    if (!m_mode.dailyReport) {
        column->addWidget(settleAction(QStringLiteral("tomorrowCashButton"),
                                       brevane::tr(QStringLiteral("action.tomorrowCash")),
                                       QStringLiteral("print-check.png"), role, [self] {
                                           if (self)
                                               self->takeTomorrowCash();
                                       }));
    }
    column->addWidget(settleAction(QStringLiteral("drawerButton"),
                                   brevane::tr(QStringLiteral("action.drawer")),
                                   QStringLiteral("tip.png"), role, [self] {
                                       if (self && self->m_pos)
                                           self->m_pos->add(OpenCashDrawerRequest{});
                                   }));
    if (m_mode.dailyReport) {
        // Shown for its place among the actions; it does nothing.
        QWidget *printCash = settleAction(QStringLiteral("printCashButton"),
                                          brevane::tr(QStringLiteral("action.printCash")),
                                          QStringLiteral("printer.png"), role, {});
        // These casts are unchecked, so guardedCashCountAction has to go on returning an
        // AuthorizeWrapper.
        static_cast<AuthorizeWrapper *>(printCash)->setDisable(true);
        static_cast<AuthorizeWrapper *>(printCash)->child()->setEnabled(false);
        column->addWidget(printCash);
    }
    column->addWidget(settleAction(QStringLiteral("commandButton"), commandLabel,
                                   m_mode.dailyReport ? QStringLiteral("printer.png")
                                                      : QStringLiteral("payment.png"),
                                   role, [self] {
                                       if (self)
                                           self->confirmCommand();
                                   }));
    m_row->addWidget(right);

    // The handlers are connected before fetchingData sends its requests, so that no answer can
    // arrive unheard.
    connect(m_paymentMaster.get(), &BlocBase::stateChanged, this,
            &SettlePosScreen::onPaymentMaster);
    connect(m_cashInOut.get(), &BlocBase::stateChanged, this, [this] {
        // The panel stays in place and only gets its new total, while the summaries are rebuilt
        // around it.
        if (m_panel)
            m_panel->setTotal(countedCash());
        redrawSummaries();
    });
    connect(m_report.get(), &BlocBase::stateChanged, this, &SettlePosScreen::onReport);
    connect(m_pos, &BlocBase::stateChanged, this, &SettlePosScreen::onPosState);
    // Drawn once before the requests go out, so the right column has its busy bar while there are
    // no totals.
    redrawSummaries();
    fetchingData();
}

SettlePosScreen::~SettlePosScreen() = default;

// The count depends on m_screenStatus as well as on the lines: choosing another type gives another
// total, and tomorrow's cash, the deposit and the difference move with it.
double SettlePosScreen::countedCash() const
{
    return CashInOutBloc::totalOfType(m_cashInOut->lines(), m_screenStatus);
}

// The initial -1 of m_enteredTomorrow means that nothing was entered. An entry of 0 is treated the
// same way, since the formula accepts only amounts above 0.
double SettlePosScreen::tomorrowOpenCash() const
{
    return SettleCashFormulas::tomorrowOpenCash(m_enteredTomorrow, m_posInfo.openCash,
                                                countedCash());
}

// With 500 counted and 100 entered for tomorrow the deposit is 400. With 600 entered it is 0,
// because the entry is not capped by the count.
double SettlePosScreen::bankDeposit() const
{
    return SettleCashFormulas::bankDeposit(countedCash(), tomorrowOpenCash());
}

// The cash taken counts as 0 until the totals arrive. The balance is signed: 800 taken, 200
// opening cash and a balance of -50 make 950.
double SettlePosScreen::drawerMustHave() const
{
    const std::optional<Settle> &totals = m_report->totals();
    return SettleCashFormulas::drawerMustHave(totals ? totals->cash : 0.0, m_posInfo.openCash,
                                              m_balance);
}

void SettlePosScreen::fetchingData()
{
    m_paymentMaster->add(FetchPaymentTabList{});
    // The daily report waits for its time slot.
    if (m_mode.dailyReport)
        return;
    // The totals and the movements are fetched side by side. Either may arrive first, as each
    // leads to a redraw of its own.
    m_report->add(FetchReportForSettle{});
    keepWhileAlive(this, fetchBalance());
}

QCoro::Task<> SettlePosScreen::chooseSlot(std::optional<TimeTable> slot)
{
    // The slot is stored before anything is awaited, because fetchBalance reads the time code from
    // m_mode. confirmCommand and the daily print request take it from there later on.
    m_mode.timeTable = slot;
    m_mode.timeCode = slot ? std::optional<QString>(slot->timeno) : std::nullopt;
    QPointer<SettlePosScreen> self(this);
    co_await fetchBalance();
    // The screen may have been destroyed during the wait, so no member may be touched before this
    // test.
    if (!self)
        co_return;
    m_report->add(FetchReport{m_mode.timeCode, m_posInfo.currentOpenDate});
}

QCoro::Task<> SettlePosScreen::fetchBalance()
{
    QPointer<SettlePosScreen> self(this);
    QList<CashInOut> recorded;
    // Standard exceptions end here, so chooseSlot goes on to request the totals even when the
    // movements could not be fetched.
    try {
        recorded = co_await PosChecks::recordedCashInOut(m_mode.timeCode);
    } catch (const std::exception &e) {
        // Reported by the error channel; the balance stays 0.
        qCInfo(lcViewDesktop).noquote() << "settle: the cash movements failed:" << e.what();
        co_return;
    }
    if (!self || recorded.isEmpty())
        co_return;
    m_balance = SettleCashFormulas::cashInOutBalance(recorded);
    redrawSummaries();
}

// The tabs and the current status are handed over together with a callback, through which a chosen
// status rebuilds the centre. Only "Cash" is passed as the wanted type.
void SettlePosScreen::onPaymentMaster()
{
    followCashCountMasters(*m_paymentMaster, m_cashInOut.get(), m_posInfo, {QStringLiteral("Cash")},
                           false, m_tabs, m_screenStatus,
                           [this] { changeScreenStatus(m_screenStatus); });
}

void SettlePosScreen::changeScreenStatus(const QString &type)
{
    // The status is set first because countedCash reads it for the arguments below.
    // onPaymentMaster passes m_screenStatus itself, so the parameter can be the member under
    // another name.
    m_screenStatus = type;
    replaceCashCountCentre(m_statusColumn, m_row, m_panel, m_centre, m_tabs, m_screenStatus,
                           countedCash(),
                           {m_paymentMaster.get(), m_cashInOut.get(), m_keyboard.get(), m_pos},
                           [this](const QString &t) { changeScreenStatus(t); });
    redrawSummaries();
}

// Builds both summaries anew instead of updating them, so each caller must have changed its state
// beforehand. The strip under the count is drawn with or without totals; the right column shows a
// busy bar until there are some.
void SettlePosScreen::redrawSummaries()
{
    const int digits = cashCountDecimalDigits(m_posInfo);
    const std::optional<Settle> &totals = m_report->totals();
    auto *strip = new PosSummary(m_pos, totals, SettleCashFormulas::netSale(totals),
                                 tomorrowOpenCash(), bankDeposit());
    strip->setFixedHeight(int(WindowHelper::parsePercentToHeight(this, 15)));
    m_centre->replaceWidget(m_posSummary, strip);
    // Replacing a widget in a layout does not hide it, so the old strip is hidden at once.
    // Deleting it later keeps it valid for an event handler of its own that may still be running.
    m_posSummary->hide();
    m_posSummary->deleteLater();
    m_posSummary = strip;

    QWidget *summary = nullptr;
    if (totals) {
        // The old list's scroll position has to be read while that widget still exists. On the
        // first draw, or after the busy bar, the cast gives null and the new list is not scrolled.
        auto *rows =
            new SettlePosSummary(*totals, m_balance, countedCash(), drawerMustHave(), digits);
        // Redrawn on every tap of the count: the reader keeps the place in the list.
        if (auto *previous = qobject_cast<SettlePosSummary *>(m_settleSummary))
            rows->list()->scrollWhenLaidOut(previous->list()->verticalScrollBar()->value());
        summary = rows;
    } else {
        auto *progress = new QProgressBar;
        progress->setObjectName(QStringLiteral("settleSummaryProgress"));
        // An empty range makes Qt show a busy indicator instead of a percentage.
        progress->setRange(0, 0);
        progress->setTextVisible(false);
        summary = progress;
    }
    // Nothing is in the layout before the first call, so that one adds the widget and later ones
    // swap it.
    if (m_settleSummary) {
        m_rightSummary->replaceWidget(m_settleSummary, summary);
        m_settleSummary->hide();
        m_settleSummary->deleteLater();
    } else {
        m_rightSummary->addWidget(summary);
    }
    m_settleSummary = summary;
}

void SettlePosScreen::takeTomorrowCash()
{
    // Refused while the count is 0, in which case the keyboard keeps its value and an earlier
    // entry stands.
    if (countedCash() == 0) {
        DialogService::showAlertDialog(
            brevane::tr(QStringLiteral("clientNotification.selectCashOnHandFirst")), this);
        return;
    }
    // Taking a value of 0 withdraws an earlier entry, because tomorrowOpenCash then falls back to
    // the opening cash or the count.
    m_enteredTomorrow = double(keyboardWholeNumber(m_keyboard->value()));
    // The keyboard goes back to 0 so that the amount just taken is not left in it for the next
    // input.
    m_keyboard->add(SetValue{true, qint64(0)});
    redrawSummaries();
}

// Shows the figures for confirmation and sends the command only from the dialog's callback. The
// texts are fixed when the dialog is built, whereas the command reads the lines and tomorrow's
// cash again on confirmation.
void SettlePosScreen::confirmCommand()
{
    // While the command runs there is nothing more to send.
    if (m_commandSent || !m_pos || holds_alternative<PosSettleLoading>(m_pos->state()))
        return;
    const int digits = cashCountDecimalDigits(m_posInfo);
    const QString symbol = m_posInfo.currency && m_posInfo.currency->origin
                               ? m_posInfo.currency->origin->unit
                               : QString();
    const CurrencyPosition position = PaymentDisplay::currencyPosition();
    const auto money = [&](double v) {
        return Pipe::currencyFormat(v, digits, true, symbol, position);
    };
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("settleConfirmContent"));
    auto *column = new QVBoxLayout(content);
    const qreal size = WindowHelper::adaptiveSizePro(18);
    const double counted = countedCash();
    // The daily report prints the day so far; only the settle closes it.
    const QString question = m_mode.dailyReport ? QStringLiteral("reportByContentQuestion")
                                                : QStringLiteral("adjustByContentQuestion");
    const QStringList texts = {brevane::tr(question),
                               brevane::tr(QStringLiteral("cashOnHand")),
                               money(counted),
                               brevane::tr(QStringLiteral("tomorrowOpenCash")),
                               money(tomorrowOpenCash()),
                               brevane::tr(QStringLiteral("bankDeposit")),
                               money(bankDeposit())};
    for (int i = 0; i < texts.size(); ++i) {
        // Every line is shown whole: a question too long for the dialog's width wraps.
        TextElement *text = NotoSansText::createNormalText(
            texts[i], size, {.maxLines = 0, .textAlign = Qt::AlignHCenter});
        // The index follows the list above: 0 is the question, odd numbers are labels and the even
        // ones after 0 are amounts, so settleConfirmText_2 holds the counted cash.
        text->setObjectName(QStringLiteral("settleConfirmText_%1").arg(i));
        column->addWidget(text);
    }
    QPointer<SettlePosScreen> self(this);
    DialogService::showConfirmDialog(content, this, [self] {
        // Tested again because time has passed since the dialog opened: the screen or the bloc may
        // be gone, or another confirmation may already have sent the command.
        if (!self || self->m_commandSent || !self->m_pos)
            return;
        // Set before the command goes out, since onPosState ignores any state that comes while
        // this is false.
        self->m_commandSent = true;
        SettlePos command;
        command.command = self->m_mode.dailyReport ? PosCommand::Report : PosCommand::Settle;
        command.pos = self->m_posInfo;
        command.lines = self->m_cashInOut->lines();
        command.openCash = self->tomorrowOpenCash();
        // A daily report sends its slot's code, or no code for the whole day; a settle sends this
        // fixed word whatever m_mode.timeCode holds.
        command.timeCode =
            self->m_mode.dailyReport ? self->m_mode.timeCode : QStringLiteral("__all__");
        self->m_pos->add(command);
    });
}

void SettlePosScreen::onPosState()
{
    // The POS bloc is shared with the rest of the application, so its states matter here only
    // after this screen has sent its command.
    if (!m_pos || !m_commandSent)
        return;
    const PosState &state = m_pos->state();
    if (holds_alternative<PosSettleSuccess>(state)) {
        AuthenticationBloc *authentication = TopScreen::authentication();
        // Without a signed-in user the report is requested with a default User, so the printing
        // still goes ahead.
        const User user =
            authentication && authentication->state().user ? *authentication->state().user : User{};
        if (m_mode.dailyReport)
            m_report->add(FetchReportForDaily{m_mode.timeCode, m_posInfo, user, m_mode.timeTable});
        else
            m_report->add(FetchSettleReportForPrinter{m_posInfo, user});
        // Refreshes the shared bloc, not this screen's m_posInfo. m_commandSent stays true, which
        // makes onReport take the coming states as the answer to the print request.
        m_pos->add(GetPosInfo{});
    } else if (const auto *failure = get_if<PosSettleFailure>(&state)) {
        // The POS holder has closed this screen with true, or asks it to close itself (unless
        // the token was refused, when it stays with its count); no report follows a refused
        // command.
        m_commandSent = false;
        // When the page is already closed, m_closed records it so that a later close cannot pop
        // again. When it stays open, m_closed is false and the cleared m_commandSent allows
        // another try.
        if (failure->screenToClose)
            close(true);
        else
            m_closed = failure->screenClosed;
    }
}

void SettlePosScreen::onReport()
{
    const ReportState &state = m_report->state();
    // Applies only before a command is sent. The empty result tells the opener that nothing was
    // settled, unlike the true given further down.
    if (holds_alternative<ReportFetchFailed>(state) && !m_commandSent) {
        // Without the day's totals there is nothing to settle against.
        close(QVariant());
        return;
    }
    if (m_commandSent) {
        if (holds_alternative<ReportForPrintFetchSuccess>(state)) {
            // The primary POS prints the system report after its own and closes when that one is
            // answered; another POS is finished here.
            if (m_posInfo.id.value_or(QString()) == m_posInfo.primaryPosCode) {
                AuthenticationBloc *authentication = TopScreen::authentication();
                const User user = authentication && authentication->state().user
                                      ? *authentication->state().user
                                      : User{};
                m_report->add(FetchSystemSettleReportForPrinter{m_posInfo, user});
            } else {
                close(true);
            }
            return;
        }
        // A failed report closes the page with true just as a fetched one does, so the opener's
        // result does not depend on the printing.
        if (holds_alternative<SystemReportForPrintFetchSuccess>(state) ||
            holds_alternative<ReportForPrintFetchFailed>(state) ||
            holds_alternative<ReportForDailyFetchSuccess>(state) ||
            holds_alternative<ReportFetchFailed>(state)) {
            close(true);
            return;
        }
    }
    redrawSummaries();
}

// The first result wins. The flag is set before popping because the pop may have to wait for a
// dialog, and calls made meanwhile must not start a second one.
void SettlePosScreen::close(const QVariant &result)
{
    if (m_closed)
        return;
    m_closed = true;
    popWhenUncovered(result);
}

void SettlePosScreen::popWhenUncovered(const QVariant &result)
{
    // Only this page goes: when another page is on top by now, it is left alone.
    Navigator *navigator = Navigator::of(this);
    if (!navigator || navigator->currentPage() != this)
        return;
    const QList<QDialog *> dialogs = navigator->openDialogs();
    if (dialogs.isEmpty()) {
        navigator->pop(result);
        return;
    }
    // A dialog is over the screen (often the alert that tells why it closes): the screen goes
    // once the dialog has been closed, never with it.
    QPointer<SettlePosScreen> self(this);
    // Starts over from the top, so the current page and the open dialogs are looked up afresh.
    // With two dialogs stacked it waits for the upper one, then for the lower one.
    const auto again = [self, result] {
        if (self)
            self->popWhenUncovered(result);
    };
    // Queued, so the retry runs after the dialog has finished handling its own closing;
    // single-shot, so each connection fires at most once.
    const auto once =
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection);
    QDialog *top = dialogs.last();
    // A dialog can be destroyed without having finished, hence both signals. If both fire, the
    // retry simply runs twice: after the page has been popped, the guards stop the second run.
    connect(top, &QDialog::finished, this, again, once);
    connect(top, &QObject::destroyed, this, again, once);
}

} // namespace brevane
