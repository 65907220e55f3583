#pragma once

#include "app/application/order_detail/order_detail_event.h"
#include "app/application/order_detail/order_detail_state.h"
#include "app/application/payment/e_payment_steps.h"
#include "app/application/payment/paid_before.h"
#include "app/application/settlement/settlement_gate.h"
#include "app/application/settlement/settlement_holder.h"
#include "app/bloc/bloc.h"
#include "app/domain/order/kitchen_send.h"
#include "app/domain/order/order.h"
#include "app/domain/pos.h"
#include "app/domain/reference/reason_message.h"
#include "app/network/api_client.h"
#include "app/network/api_exception.h"

#include <QVariantMap>

#include <optional>

namespace brevane {

// One order that is already open on the server, as a handheld shows and finishes it: loading it
// (summarised for the check and the check bill), raising, lowering and deleting its lines with a
// reason for sent ones, holding and releasing lines, sending the changes and recommended products
// to the kitchen, amounts, item and bill promotions, e-money payment, the payment or bill check
// and its printing, and the printed check. The order-detail, order-check, check-bill and payment
// screens drive it (the payment screen borrows the order detail's).
//
// It keeps a working order, changed in place, beside a copy of the order as last read from the
// server. After every change the money engine recomputes the working order with the decimal
// digits of the POS's currency before it is shown. States have no value equality.
class OrderDetailBloc : public Bloc<OrderDetailListEvent, OrderDetailState>
{
public:
    explicit OrderDetailBloc(Pos pos, QObject *parent = nullptr);

    const Order &order() const { return m_order; }
    const Order &serverOrder() const { return m_serverOrder; }
    // What the order's receipts that stand paid of it (a split bill with one receipt recalled):
    // their lines and payments are off the order read, which holds what is left to pay.
    const PaidBefore &paidBefore() const { return m_paidBefore; }
    qsizetype selectedIndex() const { return m_selectedIndex; }
    const std::optional<ReasonMessage> &reason() const { return m_reason; }
    const std::optional<QVariantMap> &parameters() const { return m_parameters; }
    const Pos &pos() const { return m_pos; }
    // A payment or bill check is on its way or printing: a second one posts nothing.
    bool isPaying() const { return m_paying; }
    // The order is paid (as read, or found paid at another terminal): nothing pays or checks it
    // again.
    bool isSettled() const { return m_order.isPaid || m_order.status == QLatin1String("Paid"); }
    // The order has been read from the server at least once: its keys are the server's.
    bool hasServerOrder() const { return m_hasServerOrder; }
    // The last read of the order failed (a refused sign-in among others): the page reads it
    // again once somebody has signed in, and nothing is paid, checked or printed from what the
    // holder holds until a read succeeds.
    bool lastReadFailed() const { return m_lastReadFailed; }
    // Whether the working order differs from the server's under the value equality of Order
    // (keys, tables and lines; not quantities, print choices or promotions): the order-detail
    // screen then sends the changes instead of opening the order-add screen.
    bool isUpdate() const { return !(m_order == m_serverOrder); }
    // The decimal digits of the POS's main currency (0 without one).
    int decimalPlaces() const;

private:
    void registerLineHandlers();
    void registerPromotionHandlers();
    void registerPaymentHandlers();
    void registerEPaymentHandlers();

    // The money engine over the working order.
    void applyChange();
    // Recomputes, then shows the working order with `index` selected.
    void show(Emitter &emit, qsizetype index);
    void showSelected(Emitter &emit) { show(emit, m_selectedIndex); }
    template <class S> S makeState() const { return S{}; }
    template <class S> S withMessage(const QString &message) const
    {
        S state;
        state.message = message;
        return state;
    }
    // Takes `loaded` as the server's order and the working order.
    void takeServerOrder(Order loaded);
    // The same, the working order summarised where the screen that loaded it shows the summary
    // (the check, the check bill, an order in "CheckBill").
    void takeLoadedOrder(Order loaded);
    // Takes the order the server holds now in place of one whose lines or totals changed since
    // it was read, keeping on it what staff entered on the bill (payments, promotions, cash,
    // tips); no line is selected.
    void takeChangedOrder(Order held);
    // The order the server holds under `parameters`, less what its standing receipts paid (kept
    // in m_paidBefore). Throws what the REST client throws.
    QCoro::Task<Order> loadOrder(QVariantMap parameters);
    // The order as the server holds it now, read with the stored parameters; none when the read
    // failed (said once: by the REST client, or as "The order could not be read.").
    QCoro::Task<std::optional<Order>> readHeldOrder();
    // Sends `sending` to the kitchen; on a result reads the order again and announces
    // UpdateOrderSuccess. Ends by showing the working order.
    QCoro::Task<> sendToKitchen(Order sending, Emitter &emit);
    // Reads the order again with the stored parameters; false when the read failed (said once,
    // as readHeldOrder says it).
    QCoro::Task<bool> reload();
    // The order's table and the reading parameters' table become those of `held`.
    void takeTableOf(const Order &held);
    // Reads the order before a send and takes the table it stands on. After a send of unknown
    // outcome: when the server holds that send's lines (line by line, not by count) and staff
    // took them for it, or it only released held lines, the order read replaces the working one
    // with the lines added since kept on it (true); when it does not hold them, or staff sent
    // them again, the working order stays (false). None when nothing may be sent now: the read
    // failed (the REST client has shown it) or staff are asked (LostSendUnknown).
    QCoro::Task<std::optional<bool>> readBeforeSend(Emitter &emit);
    // The changed lines of the working order to the kitchen (UpdateOrderRequest).
    QCoro::Task<> sendChanges(Emitter &emit);
    // Recommended products as new lines of the order (UpdateOrderRecommend).
    QCoro::Task<> sendRecommended(QList<OrderItem> lines, Emitter &emit);

    // The printing stage after the server recorded a payment or a bill check; ends in
    // PaymentSuccessState.
    QCoro::Task<> printingStage(bool isCheckBill, RecordedBill bill, std::optional<User> user,
                                Emitter &emit);
    // How this holder answers the settlement gate; a recorded post is handed to `recorded`,
    // to be printed by finishRecorded once the gate's answer is read.
    SettlementHolder settlementHolder(Emitter &emit,
                                      std::optional<SettlementGate::Resumed> &recorded);
    // Finishes what the server recorded of a stored post of the order (printing it from the
    // server's record), or a payment another terminal took; false when there is nothing to
    // finish and the caller goes on. `refusal`: the post just refused (see afterRefusal).
    QCoro::Task<bool> resumeSettlement(std::optional<User> user, Emitter &emit,
                                       std::optional<ApiException> refusal = std::nullopt);
    // Prints what the server recorded of a stored post, from its record.
    QCoro::Task<> finishRecorded(SettlementGate::Resumed resumed, std::optional<User> user,
                                 Emitter &emit);
    // Passes the order through the settlement gate before a post or a guest check: true when
    // the caller goes on; otherwise what the server holds or recorded has been finished or shown.
    QCoro::Task<bool> throughGate(std::optional<User> user, Emitter &emit);
    // The order was paid at another terminal: said, shown paid, nothing printed.
    void finishPaidElsewhere(Emitter &emit);
    // The read before a post did not find the bill: shows what the server holds.
    QCoro::Task<> showHeldBill(SettlementGate::Reading reading, Emitter &emit);

    Pos m_pos;
    Order m_order;
    Order m_serverOrder;
    PaidBefore m_paidBefore;
    qsizetype m_selectedIndex = -1;
    std::optional<QVariantMap> m_parameters;
    std::optional<ReasonMessage> m_reason;
    bool m_hasServerOrder = false;
    bool m_lastReadFailed = false;
    // A send reached the kitchen but the order could not be read again: the working order still
    // holds the sent lines as new, so the next send reads the order first instead of sending
    // them twice.
    bool m_reloadPending = false;
    // A send failed without telling whether the kitchen got its lines (no reply, a late one):
    // the next send reads the order first, and takes it as it is when it holds the lines that
    // send carried, compared line by line, instead of sending them again.
    std::optional<KitchenSend> m_unknownSend;
    // The order's lines as read before the last send.
    QList<OrderItem> m_heldBeforeSend;
    // Staff's answer when the order read could not tell whether that send arrived: true to send
    // its lines again, false to take the lines on the server for them.
    std::optional<bool> m_unknownSendAnswer;
    // Recommended products waiting for that answer.
    std::optional<QList<OrderItem>> m_pendingRecommend;
    // The working order's lines at that send: those after it were added since.
    qsizetype m_linesAtSend = 0;
    // A payment is on its way: a second tap posts nothing.
    bool m_paying = false;
    // A check is printing: a second tap prints nothing.
    bool m_printingCheck = false;
    e_payment_steps::StatusPoll m_statusPoll;
};

} // namespace brevane
