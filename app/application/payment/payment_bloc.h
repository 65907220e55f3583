#pragma once

#include "app/application/customer/customer_bloc.h"
#include "app/application/payment/e_payment_steps.h"
#include "app/application/payment/paid_before.h"
#include "app/application/payment/payment_event.h"
#include "app/application/payment/payment_state.h"
#include "app/application/payment/settling_bill.h"
#include "app/application/settlement/settlement_gate.h"
#include "app/application/settlement/settlement_holder.h"
#include "app/bloc/bloc.h"
#include "app/domain/customer/customer.h"
#include "app/domain/order/order.h"
#include "app/domain/order/promotion_dto.h"
#include "app/domain/pos.h"
#include "app/domain/reference/app_feature.h"
#include "app/domain/table/table.h"
#include "app/domain/user.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace brevane {

// The holder behind the payment screen. It settles the orders of one table, one after the other
// (a single order, or the bills of a split), changing them in place: every payment or reduction
// the cashier picks is a promotion on the current order (or on one of its lines), and after every
// change the money engine recomputes the order and the holder copies the amounts it shows. No
// amount is computed here.
//
// Every handler announces PaymentLoading first and then its result; the guarded handlers
// (denomination mode) announce nothing when their guard fails.
class PaymentBloc : public Bloc<PaymentEvent, PaymentState>, public SettlingBill
{
public:
    static constexpr int kPromotionPageSize = 24;
    static constexpr int kEPromotionPageSize = 6;

    PaymentBloc(std::optional<Table> table, User user, QList<Order> orders, Pos posInformation,
                QList<AppFeature> features, QObject *parent = nullptr);
    ~PaymentBloc() override;

    // The orders being settled; the current one is orders()[currentIndex()].
    QList<Order> &orders() { return m_orders; }
    const QList<Order> &orders() const { return m_orders; }
    int currentIndex() const { return m_currentIndex; }
    Order &currentOrder() { return m_orders[m_currentIndex]; }
    const Order &currentOrder() const { return m_orders[m_currentIndex]; }
    const std::optional<Table> &table() const { return m_table; }
    // What the order's receipts that stand paid of it (a split bill with one receipt recalled):
    // their lines and payments are not on the bill paid here.
    const PaidBefore &paidBefore() const { return m_paidBefore; }
    const User &user() const { return m_user; }
    // The staff member signed in now (a forced sign-in may bring another): what is printed from
    // now on names them, as the server records them with the payment.
    void setUser(User user) { m_user = std::move(user); }
    const Pos &posInformation() const { return m_posInformation; }
    // The decimal places of the POS's main currency.
    int decimalPlaces() const;

    // The discounted line chosen for quantity changes; none when no line is chosen.
    const OrderItem *orderItemSelectedWithPromotion() const;

    const QList<Promotion> &categoryPromotions() const { return m_categoryPromotions; }
    const QString &selectedCategoryType() const { return m_selectedCategoryType; }
    const PromotionPagesBySubType &promotionsBySubType() const { return m_promotionsBySubType; }
    // The sub-type picker is offered only when every promotion of the category has a sub-type.
    bool isAllHaveSubType() const { return m_isAllHaveSubType; }
    const PromotionPageMap &promotionPages() const { return m_promotionPages; }
    const QMap<QString, QString> &selectedSubTypes() const { return m_selectedSubTypes; }
    const QList<PromotionPtr> &ePromotions() const { return m_ePromotions; }
    const PromotionPagesBySubType &ePromotionsBySubType() const { return m_ePromotionsBySubType; }
    const PromotionPageMap &ePromotionPages() const { return m_ePromotionPages; }

    qint64 cashMultiplier() const { return m_billPromotions.cashCount; }
    // The unit value the voucher in edit is edited by (its keyed value when above 0, else its
    // nominal value), offered to the keypad; none when no voucher is in edit.
    std::optional<double> editingVoucherUnitValue() const;
    const std::optional<Customer> &pendingCustomer() const { return m_pendingCustomer; }
    const std::optional<Customer> &customer() const { return m_customer; }
    CustomerBloc &customerBloc() { return *m_customerBloc; }
    // The last opening failed (its alert has been shown; an order that did not decode is told
    // as "The order could not be read.", and receipts of it standing that cannot be told as
    // such): the bill held is not the order as read, so the screen
    // shows none of its figures, and nothing is paid, checked or printed until an opening
    // succeeds.
    bool openingFailed() const { return m_openingFailed; }
    // A check's save is on its way to the server: no payment may start before it has arrived.
    bool isSavingCheck() const { return m_checkSaving; }
    // A post of the order (payment or bill check) failed without telling what the server did
    // with it: leaving (LeavePaymentRequest) reads the server first.
    bool isPaymentOutcomeUnknown() const
    {
        return !m_orders.isEmpty() && SettlementGate::isPending(m_orders.front());
    }

private:
    template <class S> S makeState() const;
    QString formatCurrency(double amount) const override;
    void initDetailBill();

    QCoro::Task<> openScreen(FetchCategoryPromotionsRequest event, Emitter &emit);
    // Loads what the opening needs; false when a request failed (its alert has been shown).
    QCoro::Task<bool> loadOpening(int decimalPlaces);
    void takeOverOrderPayments();
    QCoro::Task<> openCategory(FetchPromotionsRequest event, Emitter &emit);
    QCoro::Task<PromotionPageMap> fetchPromotion(QString type);

    void registerBillHandlers();
    void registerItemDiscountHandlers();
    void registerCashHandlers();
    void registerSettlementHandlers();
    void registerEPaymentHandlers();
    // The current order is paid: moves on to the next bill of a split, or submits every bill,
    // announces the result and starts the printing.
    QCoro::Task<> settle(Emitter &emit);
    // Checks every bill at once: reads the order first, posts the bill check, prints each bill's
    // check under its own number and hands the bills to the check-bill screen.
    QCoro::Task<> checkBills(Emitter &emit);
    // The bills were checked under these numbers: prints each check and hands the bills to the
    // check-bill screen.
    void announceChecked(const QList<qint64> &checkNumbers, Emitter &emit);
    // Every bill was recorded by the server with these rows: starts the printing (receipts and
    // drawer) and announces the result.
    void announceSettled(const QList<RecordedBill> &rows, Emitter &emit, bool showChange);
    // Reads the order through the settlement gate before a post: true when the server still
    // holds the bills. Otherwise what it holds is shown (a changed bill with the alert, a paid
    // order as paid) and false.
    QCoro::Task<bool> billStillHeld(Emitter &emit);
    void takeChangedBills(const SettlementGate::Reading &reading);
    // A post of the order whose outcome was not known: the gate reads what the server recorded,
    // and true when it is finished here (or the read failed, said once); false when nothing is
    // pending or the server recorded nothing, and the caller goes on.
    QCoro::Task<bool> resumeSettlement(Emitter &emit);
    // The remembered post the server recorded: finished here (true), or the caller goes on.
    bool finishRecorded(const SettlementGate::Resumed &resumed, Emitter &emit);
    // How this screen answers the settlement gate.
    SettlementHolder settlementHolder(Emitter &emit);
    // The order was paid at another terminal: said, nothing printed, the screen goes to the
    // floor where the order shows paid.
    void finishPaidElsewhere(Emitter &emit);
    QCoro::Task<> applyCustomer(Emitter &emit);
    void clearSelectedHasPromotionOfOrderItem();
    // A keyed card or e-money payment: a tap selects the order's record of `promotion` for the
    // keypad, a second tap on it unselects it; the keypad's value ends the entry.
    template <class UnSelected>
    void toggleKeyedPromotion(PromotionPtr &selected, const PromotionPtr &promotion, Emitter &emit);
    template <class UnSelected>
    void finishKeyedPromotion(PromotionPtr &selected, qint64 value, Emitter &emit);
    // A customer's coupon that leaves a line goes back to the e-promotion it came from.
    void giveCouponBack(const PromotionPtr &lineDiscount);

    std::optional<Table> m_table;
    User m_user;
    QList<Order> m_orders;
    int m_currentIndex = 0;
    Pos m_posInformation;
    QList<AppFeature> m_features;
    BlocPtr<CustomerBloc> m_customerBloc;

    QList<Promotion> m_categoryPromotions;
    QString m_selectedCategoryType;
    PromotionPagesBySubType m_promotionsBySubType;
    bool m_isAllHaveSubType = true;
    PromotionPageMap m_promotionPages;
    QMap<QString, QString> m_selectedSubTypes;
    QList<PromotionPtr> m_ePromotions;
    PromotionPagesBySubType m_ePromotionsBySubType;
    PromotionPageMap m_ePromotionPages;

    PaidBefore m_paidBefore;
    std::optional<Customer> m_pendingCustomer;
    std::optional<Customer> m_customer;
    bool m_openingFailed = false;
    // A payment is being checked or submitted; a settled one is never sent again.
    bool m_settling = false;
    bool m_settled = false;
    // A check is being saved and printed; the save alone holds back paying.
    bool m_checkInFlight = false;
    bool m_checkSaving = false;
    // When the last check was printed (none yet).
    std::optional<QDateTime> m_lastCheckEnded;
    e_payment_steps::StatusPoll m_statusPoll;
};

// Defined here, for every file of the holder: each state carries the pages and categories, and
// FetchPromotionsSuccess the e-promotion pages as well.
template <class S> S PaymentBloc::makeState() const
{
    S state;
    state.promotionPages = m_promotionPages;
    state.categoryPromotions = m_categoryPromotions;
    if constexpr (std::is_same_v<S, FetchPromotionsSuccess>)
        state.ePromotionPages = m_ePromotionPages;
    return state;
}

} // namespace brevane
