#pragma once

#include "app/domain/order/order.h"
#include "app/domain/order/order_key.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace brevane {
class OrderDetailBloc;
class OrderUpdateBloc;
class TopDetailBloc;
} // namespace brevane

namespace brevane::mobile {

class AmountRowBillCheck;
class FeatureWrapper;
class MenuList;
class PromotionApply;
class TopDetail;

// The order detail of an order whose bill was checked: the header (no taps), the lines read
// only, the applied promotions with their amounts, the amounts of the bill, and "action.printCheck"
// and "action.payment" behind the store feature "PAYMENT_BUTTON". It works on the holders of the
// screen showing it.
class BodyBillCheck : public QWidget
{
    Q_OBJECT
public:
    BodyBillCheck(OrderKey key, OrderDetailBloc *orderDetail, TopDetailBloc *topDetail,
                  OrderUpdateBloc *orderUpdate, QWidget *parent = nullptr);
    ~BodyBillCheck() override;

    TopDetail *topDetail() const { return m_top; }
    MenuList *menuList() const { return m_list; }
    PromotionApply *promotionApply() const { return m_applied; }
    QPushButton *printCheckButton() const { return m_printCheck; }
    QPushButton *paymentButton() const { return m_payment; }
    FeatureWrapper *printCheckWrapper() const { return m_printWrapper; }
    FeatureWrapper *paymentWrapper() const { return m_paymentWrapper; }
    // The amount rows shown now, top to bottom (none unless the holder is in Loaded).
    const QList<AmountRowBillCheck *> &amountRows() const { return m_rows; }
    bool isShowingAmountsProgress() const;

    // The rows of `order`'s amounts: label and amount, in the order they are shown.
    static QList<QPair<QString, double>> amountsOf(const Order &order);

private:
    void onState();
    void showAmounts(const Order &order, int digits);
    void clearAmounts();
    void navigateToPayment();

    OrderKey m_key;
    QPointer<OrderDetailBloc> m_orderDetail;
    QPointer<TopDetailBloc> m_topDetail;
    TopDetail *m_top;
    MenuList *m_list;
    PromotionApply *m_applied;
    QWidget *m_amounts;
    QVBoxLayout *m_amountsLayout;
    QProgressBar *m_amountsBusy;
    QList<AmountRowBillCheck *> m_rows;
    QPushButton *m_printCheck;
    QPushButton *m_payment;
    FeatureWrapper *m_printWrapper;
    FeatureWrapper *m_paymentWrapper;
};

} // namespace brevane::mobile
