#pragma once

#include "app/application/cash_in_out/cash_in_out_bloc.h"
#include "app/application/keyboard/keyboard_bloc.h"
#include "app/application/payment_master/payment_master_bloc.h"
#include "app/bloc/bloc.h"
#include "app/domain/cash/cash_in_out.h"
#include "app/domain/pos.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QHBoxLayout;
class QVBoxLayout;

namespace brevane {

class MasterPaymentWidget;
class PosBloc;

// The cash in and out screen ("/cash-in-out"): amounts put into or taken out of the drawer during
// the shift, entered by reason, posted to the store server together and printed. The summary adds
// the movements recorded earlier in the shift to those being entered.
class CashInOutScreen : public QWidget
{
    Q_OBJECT
public:
    explicit CashInOutScreen(QWidget *parent = nullptr);
    ~CashInOutScreen() override;

    QString screenStatus() const { return m_screenStatus; }
    CashInOutBloc *cashInOut() const { return m_cashInOut.get(); }
    const QList<CashInOut> &recorded() const { return m_recorded; }
    bool isPosting() const { return m_posting; }

    // Posts the entered amounts (the "payment.cashInOut" action).
    void post();
    void changeScreenStatus(const QString &type);

    static const QStringList &acceptedTypes();

private:
    void fetchingData();
    QCoro::Task<> fetchRecorded();
    void onPaymentMaster();
    void onPosState();
    void rebuild();
    double shownTotal() const;

    QPointer<PosBloc> m_pos;
    BlocPtr<PaymentMasterBloc> m_paymentMaster;
    BlocPtr<CashInOutBloc> m_cashInOut;
    BlocPtr<KeyboardBloc> m_keyboard;
    Pos m_posInfo;
    QString m_screenStatus;
    QList<Promotion> m_tabs;
    QList<CashInOut> m_recorded;
    bool m_posting = false;
    // Since the last tap that posted: a second tap of the same double tap finds the lines
    // already back to 0 and is no new request.
    QElapsedTimer m_sincePostingTap;
    QHBoxLayout *m_row = nullptr;
    QWidget *m_statusColumn = nullptr;
    MasterPaymentWidget *m_panel = nullptr;
    QVBoxLayout *m_summaryHolder = nullptr;
    QWidget *m_summaries = nullptr;
};

} // namespace brevane
