#pragma once

#include "app/application/check_bill/check_bill_event.h"
#include "app/application/check_bill/check_bill_state.h"
#include "app/application/customer/customer_bloc.h"
#include "app/application/payment/e_payment_steps.h"
#include "app/application/payment/paid_before.h"
#include "app/application/payment/settling_bill.h"
#include "app/application/settlement/settlement_gate.h"
#include "app/application/settlement/settlement_holder.h"
#include "app/bloc/bloc.h"
#include "app/domain/customer/customer.h"
#include "app/domain/order/order.h"
#include "app/domain/order/promotion_dto.h"
#include "app/domain/pos.h"
#include "app/domain/reference/app_feature.h"
#include "app/domain/user.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace brevane {

// The holder behind the check-bill screen. It settles orders whose bill was already printed as a
// check, editing the orders it was given in place: every payment the cashier adds is a promotion
// on the current order, and after every change the money engine recomputes that order with the
// decimals of the POS currency. No amount is computed here.
class CheckBillBloc : public Bloc<CheckBillEvent, CheckBillState>, public SettlingBill
{
public:
    static constexpr int kPromotionPageSize = 24;
    static constexpr int kEPromotionPageSize = 6;

    CheckBillBloc(User user, QList<Order> orders, Pos pos, QList<AppFeature> features,
                  QObject *parent = nullptr);
    ~CheckBillBloc() override;

    QList<Order> &orders() { return m_orders; }
    const QList<Order> &orders() const { return m_orders; }
    int currentOrderIndex() const { return m_currentOrderIndex; }
    // What the order's receipts that stand paid of it (an order paid in a split, one of its
    // receipts recalled): the bill here is the rest.
    const PaidBefore &paidBefore() const { return m_paidBefore; }
    Order &currentOrder() { return m_orders[m_currentOrderIndex]; }
    const Order &currentOrder() const { return m_orders[m_currentOrderIndex]; }
    const User &user() const { return m_user; }
    // The staff member signed in now (a forced sign-in may bring another): what is printed from
    // now on names them, as the server records them with the payment.
    void setUser(User user) { m_user = std::move(user); }
    const Pos &pos() const { return m_pos; }
    int decimalDigits() const;
    bool isAllPaid() const;
    // The opening failed (its alert has been shown; an order that did not decode is told as
    // "The order could not be read.", and receipts of it standing that cannot be told as such):
    // the bill held is not the order as read, so nothing is paid or printed from it.
    bool openingFailed() const { return m_openingFailed; }
    // The value per piece of the voucher in edit (its keyed value when above 0, else its nominal
    // value), offered to the keypad; none when no voucher is in edit.
    std::optional<double> editingVoucherUnitValue() const;
    // Leaving has something to finish first (CheckBillLeaveRequest): a post of an order of the
    // check whose outcome is not known (the server is read), or bills the server accepted while
    // others wait (their receipts and drawer).
    bool leavesThroughTheServer() const
    {
        if (m_submitted)
            return false;
        for (qsizetype i = 0; i < m_orders.size(); ++i) {
            if (m_acceptedOrders.value(i) || SettlementGate::isPending(m_orders[i]))
                return true;
        }
        return false;
    }
    // Whether the server accepted the order at `index` (it is never sent again).
    bool isAccepted(int index) const { return m_acceptedOrders.value(index).has_value(); }

    // An amount as the check bill shows it. Below 1 shows "0" only for a currency without
    // decimals: with decimals such an amount is a real amount (0.50) and is formatted.
    static QString formatCheckBillAmount(double amount, int decimalDigits);

    const QList<Promotion> &categoryPromotions() const { return m_categoryPromotions; }
    const QString &selectedType() const { return m_selectedType; }
    const PromotionPagesBySubType &promotionGroups() const { return m_promotionGroups; }
    bool hasSubType() const { return m_hasSubType; }
    // The sub types of the open category, in the order they first appear in its promotions.
    const QStringList &subTypes() const { return m_subTypes; }
    const PromotionPageMap &promotionPages() const { return m_promotionPages; }
    const QMap<QString, QString> &selectedSubTypes() const { return m_selectedSubTypes; }
    const QList<PromotionPtr> &ePromotions() const { return m_ePromotions; }
    const PromotionPagesBySubType &ePromotionGroups() const { return m_ePromotionGroups; }
    const PromotionPageMap &ePromotionPages() const { return m_ePromotionPages; }

    qint64 cashQuantity() const { return m_billPromotions.cashCount; }
    const std::optional<Customer> &selectedCustomer() const { return m_selectedCustomer; }
    const std::optional<Customer> &appliedCustomer() const { return m_appliedCustomer; }
    CustomerBloc &customerBloc() { return *m_customerBloc; }

private:
    template <class S> S makeState() const;
    QString formatCurrency(double amount) const override;
    void initDetailBill();

    void registerSettlementHandlers();
    void registerEPaymentHandlers();
    // The current order is paid: moves on to the next unpaid order, or submits every order the
    // server has not accepted yet, announces the result and starts the printing.
    QCoro::Task<> settle(Emitter &emit);
    // Every order was accepted: starts the printing and announces the result.
    void announceSubmitted(bool showChange, Emitter &emit);
    void takeChangedBills(const SettlementGate::Reading &reading);
    // Starts printing every accepted order; the alert to show when no printer is configured.
    QString startReceiptPrinting();

    QCoro::Task<> openScreen(CheckBillOpenRequest event, Emitter &emit);
    void takeOverOrderPayments();
    QCoro::Task<> openCategory(CheckBillOpenCategoryRequest event, Emitter &emit);
    QCoro::Task<PromotionPageMap> fetchPromotion(QString type);
    void registerCashHandlers();
    void registerDenominationHandlers();
    void registerPaymentHandlers();
    void registerVoucherHandlers();
    void registerCustomerHandlers();
    QCoro::Task<> applyCustomer(Emitter &emit);

    User m_user;
    QList<Order> m_orders;
    int m_currentOrderIndex = 0;
    // What the order's standing receipts paid, read at the opening.
    PaidBefore m_paidBefore;
    Pos m_pos;
    QList<AppFeature> m_features;
    BlocPtr<CustomerBloc> m_customerBloc;

    QList<Promotion> m_categoryPromotions;
    QString m_selectedType;
    PromotionPagesBySubType m_promotionGroups;
    bool m_hasSubType = true;
    QStringList m_subTypes;
    PromotionPageMap m_promotionPages;
    QMap<QString, QString> m_selectedSubTypes;
    QList<PromotionPtr> m_ePromotions;
    PromotionPagesBySubType m_ePromotionGroups;
    PromotionPageMap m_ePromotionPages;

    std::optional<Customer> m_selectedCustomer;
    std::optional<Customer> m_appliedCustomer;

    // What the server recorded of an accepted order; an order is submitted until it is
    // accepted, and never again after.
    QList<std::optional<RecordedBill>> m_acceptedOrders;
    // What a check-bill reply says was accepted; none for a reply of another shape.
    static std::optional<RecordedBill> acceptedCheckBillOf(const Json &reply);
    // Reads the order through the settlement gate before a submit: true when the server still
    // holds the bills; otherwise what it holds is shown and false.
    QCoro::Task<bool> billStillHeld(Emitter &emit);
    // A post of the order whose outcome was not known: what the server recorded is finished
    // here (true), or nothing is pending or recorded (false, the caller goes on). A failed read
    // is said once and answers true.
    QCoro::Task<bool> resumeSettlement(Emitter &emit);
    // The remembered post the server recorded: finished here (true), or the caller goes on.
    bool finishRecorded(const SettlementGate::Resumed &resumed, Emitter &emit);
    // How this screen answers the settlement gate.
    SettlementHolder settlementHolder(Emitter &emit);
    void finishPaidElsewhere(Emitter &emit);
    bool m_submitting = false;
    bool m_submitted = false;
    bool m_openingFailed = false;
    e_payment_steps::StatusPoll m_statusPoll;
};

// Every state carries what its kind says it carries (see CheckBillStateFields).
template <class S> S CheckBillBloc::makeState() const
{
    S state;
    if constexpr (std::is_same_v<S, CheckBillConfirmCustomerDialog>) {
        // carries nothing but an empty category list
    } else if constexpr (std::is_same_v<S, CheckBillLoading> ||
                         std::is_same_v<S, CheckBillDetailViewChosen>) {
        state.categoryPromotions = m_categoryPromotions;
    } else if constexpr (!std::is_same_v<S, CheckBillPrepareState>) {
        state.promotionPages = m_promotionPages;
        state.categoryPromotions = m_categoryPromotions;
        if constexpr (std::is_same_v<S, CheckBillPromotionsLoaded>)
            state.ePromotionPages = m_ePromotionPages;
    }
    return state;
}

} // namespace brevane
