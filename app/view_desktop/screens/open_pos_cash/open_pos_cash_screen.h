#pragma once

#include "app/application/keyboard/keyboard_bloc.h"
#include "app/application/payment_master/payment_master_bloc.h"
#include "app/bloc/bloc.h"
#include "app/domain/pos.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QHBoxLayout;

namespace brevane {

class CashInOutBloc;
class MasterPaymentWidget;

// The opening cash count ("/open-pos-cash"): the notes and coins of the till counted into the
// cash lines the open POS form lends (the route's argument), with a count printout and the cash
// drawer. Open returns the counted total; the back button returns nothing. The lines stay with
// the form, so a second visit shows the same counts.
class OpenPosCashScreen : public QWidget
{
    Q_OBJECT
public:
    explicit OpenPosCashScreen(CashInOutBloc *cashInOut, QWidget *parent = nullptr);

    // The route argument carrying the lent lines.
    static QVariant argumentFor(CashInOutBloc *cashInOut);

    QString screenStatus() const { return m_screenStatus; }
    double totalValue() const;
    PaymentMasterBloc *paymentMaster() const { return m_paymentMaster.get(); }
    KeyboardBloc *keyboard() const { return m_keyboard.get(); }
    MasterPaymentWidget *panel() const { return m_panel; }

    static const QStringList &acceptedTypes();

private:
    void onPaymentMaster();
    void changeScreenStatus(const QString &type);
    void rebuildCentre();

    QPointer<CashInOutBloc> m_cashInOut;
    BlocPtr<PaymentMasterBloc> m_paymentMaster;
    BlocPtr<KeyboardBloc> m_keyboard;
    Pos m_posInfo;
    QString m_screenStatus;
    QList<Promotion> m_categories;
    QHBoxLayout *m_row = nullptr;
    QWidget *m_statusColumn = nullptr;
    MasterPaymentWidget *m_panel = nullptr;
};

} // namespace brevane
