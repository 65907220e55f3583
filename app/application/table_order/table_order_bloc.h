#pragma once

#include "app/application/table_order/table_order_event.h"
#include "app/application/table_order/table_order_state.h"
#include "app/bloc/bloc.h"
#include "app/core/user_notifier.h"
#include "app/domain/order/kitchen_send.h"
#include "app/domain/order/order.h"
#include "app/domain/pos.h"
#include "app/domain/reference/app_feature.h"
#include "app/domain/table/table.h"
#include "app/repositories/order_repository.h"
#include "app/repositories/table_repository.h"

#include <QHash>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace brevane {

class CustomerBloc;

// The order of one table while staff work on it: opening the table, loading the order, adding
// products, changing quantities and prices, deleting and reducing lines (with a reason once a
// line went to the kitchen), guests, region and table moves, sending to the kitchen, resending
// and printing the check. It owns its order and changes it and its lines in place; every state
// is announced, also twice in a row. Until an order is loaded, events on the order are ignored.
class TableOrderBloc : public Bloc<TableOrderEvent, TableOrderState>
{
public:
    // `customers` is the screen's customer selection, followed from now on; `features` are the
    // store's feature switches for the printed check.
    TableOrderBloc(CustomerBloc *customers, Pos pos, std::optional<Order> order = std::nullopt,
                   QList<AppFeature> features = {}, QObject *parent = nullptr);

    const std::optional<Order> &order() const { return m_order; }
    const std::optional<Table> &currentTable() const { return m_currentTable; }
    qsizetype selectedIndex() const { return m_selectedIndex; }
    const std::optional<ReasonMessage> &selectedReason() const { return m_selectedReason; }
    const std::optional<Customer> &customer() const { return m_customer; }
    const QString &regionCode() const { return m_regionCode; }
    const QString &pendingRegionCode() const { return m_pendingRegionCode; }
    bool isScanPaused() const { return m_scanPaused; }
    // The sum of the lines' prices with their options and topping lines: the order's
    // `bill_total_price` on the wire.
    double totalPrice() const { return m_totalPrice; }
    // What the guest pays for the order as it stands: the money engine's total of the lines
    // with the tax added on top and the reductions the order carries, as the payment screen and
    // the printed check show it.
    double payableTotal() const { return m_payableTotal; }
    // The order screen's "Total": the payable total in the main currency.
    const QString &totalText() const { return m_totalText; }
    qint64 guest() const { return m_guest; }
    bool isPaid() const { return m_isPaid; }
    // The last read of the order failed: the order held, if any, is the one read before, and
    // nothing of it is to be sent or paid until a read succeeds.
    bool orderReadFailed() const { return m_orderReadFailed; }
    // The order as last read is paid already (here or at another terminal): nothing of it is to
    // be sent or paid.
    bool orderPaid() const;
    // A payment of the order this till posted has an outcome it has yet to learn: the payment
    // screen reads the server first and finishes what it recorded, posting nothing again.
    bool isPaymentOutcomeUnknown() const;
    const QString &storeCode() const { return m_storeCode; }
    const QString &primaryPosCode() const { return m_primaryPosCode; }
    const QString &posCode() const { return m_posCode; }
    const std::optional<QString> &openDate() const { return m_openDate; }
    std::optional<qint64> orderSequence() const { return m_orderSequence; }
    // The opening of the table the server refused for the sign-in (OpenTableRequestFailure with
    // `refused`), handed over once: the screen adds it again after the next sign-in.
    std::optional<OpenTableRequested> takeRefusedOpening()
    {
        return std::exchange(m_refusedOpening, {});
    }

    // Counted stock. The catalog's remaining quantity of a product is what the server has left;
    // the order's unsent lines take from it. `StockLookup` answers the catalog's count of a
    // product code (none: not counted, or not known).
    using StockLookup = std::function<std::optional<qint64>(const QString &code)>;
    void setStockLookup(StockLookup lookup);
    // What is left of a product for this order: the catalog's count less the units of the
    // order's unsent lines (never below 0); none when the product's stock is not counted.
    std::optional<qint64> stockLeft(const QString &code) const;

private:
    // Opening, loading and adding (table_order_bloc.cpp).
    QCoro::Task<> openTable(OpenTableRequested event, Emitter &emit);
    QCoro::Task<> loadOrder(InitialOrderItemsRequested event, Emitter &emit);
    QCoro::Task<> fetchInformation(FetchTableInformationRequested event, Emitter &emit);
    void addProduct(const AddProductToOrder &event, Emitter &emit);
    void select(qsizetype index, bool fromAddEvent, Emitter &emit);
    QCoro::Task<> updateGuests(UpdateGuestInformationRequest event, Emitter &emit);
    QCoro::Task<> moveTables(SetTableOrderRequested event, Emitter &emit);

    // Quantities, prices and deletion (table_order_line_editing.cpp).
    void plus(qsizetype index, Emitter &emit);
    void minus(qsizetype index, qint64 quantity, Emitter &emit);
    void remove(qsizetype index, Emitter &emit);
    // Lowers or deletes the line at `index` by `reduce`, with the reason chosen for it; `reduce`
    // answers false when the order would fall below zero, which is told and changes nothing.
    void reduceLine(qsizetype index, Emitter &emit,
                    const std::function<bool(OrderItem *line)> &reduce);
    // Deletes the line (`wholeLine`) or lowers it by one at once when it is not yet sent or is a
    // correction; a sent line asks for the reason first.
    void prepareReduction(qsizetype index, bool wholeLine, Emitter &emit);
    void changeQuantity(qint64 quantity, Emitter &emit);
    void setPrice(qsizetype index, qint64 price, Emitter &emit);
    void selectAfterRemoval();
    bool appendPositiveOf(const OrderItem &line, qint64 quantity);

    // Kitchen sending, resend and the check (table_order_sending.cpp).
    QCoro::Task<> send(UpdateOrderTableRequested event, Emitter &emit);
    // The order as the server holds it now; none when it could not be read, the failure told
    // after `busy` was dismissed.
    QCoro::Task<std::optional<Order>> readHeldOrder(Emitter &emit, ScopedBusy &busy);
    // The order's table as the server holds it (another terminal may have moved the order).
    void takeHeldTable(const Order &held);
    // The server's lines `held` in place of the screen's sent lines, with the lines typed here
    // still to be sent, except corrections that would take a line below what is left of it.
    void takeHeldOrder(const Order &held);
    // After a sending of unknown outcome that reached the server (its order `held`): takes the
    // server's lines and adds what still differs on the screen (units added or taken from the
    // lines of that sending, lines removed, lines typed since) as new lines.
    void adoptLinesTheServerHolds(const Order &held);
    // The server's lines `held` with the screen's changes since the sending of unknown outcome
    // made on top of them, as the line editing makes them on sent lines. `lostSending` are the
    // new lines that sending carried and `filed` their positions among `held`.
    QList<OrderItem> linesAfterLostSending(const QList<OrderItem> &held,
                                           const QList<OrderItem> &lostSending,
                                           const QList<qsizetype> &filed);
    void togglePrint(Emitter &emit);
    void markForResend(Emitter &emit);
    QCoro::Task<> resendSelected(Emitter &emit);
    QCoro::Task<> printCheck(PrintCheckRequested event, Emitter &emit);

    // The shared steps.
    void recomputeTotal();
    std::optional<qint64> catalogStock(const QString &code) const;
    // The units of `code` on the order's unsent lines (a reduction counts negative).
    qint64 unsentUnits(const QString &code) const;
    // Gives every line's product the count left for the order, so each check of the line
    // editing reads the same count.
    void shareStock();
    // Runs `change` on the order; when it leaves the unsent units of a product above the
    // catalog's count, the order and the selection are put back and false is answered.
    bool withinStock(const std::function<bool()> &change);
    bool validIndex(qsizetype index) const;
    void fail(Emitter &emit, const QString &message);
    template <class S> S snapshot(S s = {}) const
    {
        if (m_order)
            s.items = m_order->items;
        return s;
    }
    int decimalDigits() const;
    // The order of the current table by the holder's keys (the event's when `useGivenKeys`);
    // none when the load failed, with whether the REST client told the failure. Without
    // `showsFailures` a failed read is logged, not alerted.
    struct OrderRead
    {
        std::optional<Order> order;
        bool told = false;
        bool refused = false; // answered 401: the sign-in was refused
    };
    QCoro::Task<OrderRead> loadWith(std::optional<Table> table, bool useGivenKeys,
                                    std::optional<qint64> orderSequence, QString openDate,
                                    bool missingAsNone, bool showsFailures = true);

    std::optional<OpenTableRequested> m_refusedOpening;
    QString m_pendingRegionCode;
    QString m_regionCode;
    QString m_storeCode;
    QString m_primaryPosCode;
    QString m_posCode;
    std::optional<QString> m_openDate;
    bool m_isPaid = false;
    bool m_orderReadFailed = false;
    std::optional<qint64> m_orderSequence;
    // A kitchen sending failed without the till learning whether its lines reached the server:
    // what it carried, settled against the server's order before the next sending.
    std::optional<KitchenSend> m_lostSend;
    // Staff's answer when the server's order could not tell whether that sending arrived: true
    // to send its lines again, false to take the lines on the server for them.
    std::optional<bool> m_lostSendAnswer;
    bool m_scanPaused = false;
    double m_totalPrice = 0;
    double m_payableTotal = 0;
    QString m_totalText;
    TableRepository m_tables;
    OrderRepository m_orders;
    QPointer<CustomerBloc> m_customerBloc;
    std::optional<Table> m_currentTable;
    qint64 m_guest = 0;
    std::optional<Order> m_order;
    qsizetype m_selectedIndex = -1;
    std::optional<ReasonMessage> m_selectedReason;
    std::optional<Customer> m_customer;
    Pos m_pos;
    QList<AppFeature> m_features;
    StockLookup m_stockLookup;
    // The catalog's counts of the products added here, for a holder without a lookup.
    QHash<QString, std::optional<qint64>> m_addedStock;
};

} // namespace brevane
