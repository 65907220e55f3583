#pragma once

#include "app/application/cash_in_out/cash_in_out_bloc.h"
#include "app/application/keyboard/keyboard_bloc.h"
#include "app/application/payment_master/payment_master_bloc.h"
#include "app/application/report/report_bloc.h"
#include "app/bloc/bloc.h"
#include "app/domain/pos.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QHBoxLayout;
class QVBoxLayout;

namespace brevane {

class MasterPaymentWidget;
class PosBloc;

// What a settle-like screen sends with its command: the settle of the shift, or the daily report
// of one time slot (none: the whole day).
struct SettleScreenMode
{
    bool dailyReport = false;
    std::optional<QString> timeCode;
    std::optional<TimeTable> timeTable;
};

// The settle screen ("/settle-pos-cash"), and in its daily report mode the daily report screen's
// page: the drawer counted by denomination beside the day's totals, tomorrow's opening cash and
// the bank deposit, and the command. After the server has run it the report prints and the
// screen closes with true (without a result when the totals could not be fetched).
class SettlePosScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SettlePosScreen(SettleScreenMode mode = {}, QWidget *parent = nullptr);
    ~SettlePosScreen() override;

    double countedCash() const;
    double cashInOutBalance() const { return m_balance; }
    double enteredTomorrowCash() const { return m_enteredTomorrow; }
    double tomorrowOpenCash() const;
    double bankDeposit() const;
    double drawerMustHave() const;
    CashInOutBloc *cashInOut() const { return m_cashInOut.get(); }
    ReportBloc *report() const { return m_report.get(); }
    KeyboardBloc *keyboard() const { return m_keyboard.get(); }
    QString screenStatus() const { return m_screenStatus; }

    // The actions of the buttons.
    void takeTomorrowCash();
    void confirmCommand();

protected:
    // Daily report mode: reports the slot (none: the whole day). Returns once the cash movements
    // of the slot have arrived (or failed); the totals follow through the report holder.
    QCoro::Task<> chooseSlot(std::optional<TimeTable> slot);
    void close(const QVariant &result);

private:
    void fetchingData();
    QCoro::Task<> fetchBalance();
    void onPaymentMaster();
    void onReport();
    void onPosState();
    void changeScreenStatus(const QString &type);
    void redrawSummaries();
    // Pops this page with `result` now, or once the dialogs over it have been closed.
    void popWhenUncovered(const QVariant &result);

    SettleScreenMode m_mode;
    QPointer<PosBloc> m_pos;
    Pos m_posInfo;
    BlocPtr<ReportBloc> m_report;
    BlocPtr<PaymentMasterBloc> m_paymentMaster;
    BlocPtr<CashInOutBloc> m_cashInOut;
    BlocPtr<KeyboardBloc> m_keyboard;
    QString m_screenStatus;
    QList<Promotion> m_tabs;
    double m_balance = 0.0;
    double m_enteredTomorrow = -1.0;
    bool m_commandSent = false;
    bool m_closed = false;
    QHBoxLayout *m_row = nullptr;
    QWidget *m_statusColumn = nullptr;
    QVBoxLayout *m_centre = nullptr;
    MasterPaymentWidget *m_panel = nullptr;
    QWidget *m_posSummary = nullptr;
    QVBoxLayout *m_rightSummary = nullptr;
    QWidget *m_settleSummary = nullptr;
};

} // namespace brevane
