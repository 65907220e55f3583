#pragma once

#include "app/application/purchase_product/purchase_product_event.h"
#include "app/application/purchase_product/purchase_product_state.h"
#include "app/bloc/bloc.h"
#include "app/domain/order/kitchen_send.h"
#include "app/domain/pos.h"
#include "app/repositories/catalog_repositoty.h"
#include "app/repositories/table_repository.h"

#include <QList>

#include <optional>

namespace brevane {

// The handheld's order-add basket: new lines picked from the catalog for one table's order,
// with their quantities, print choice, option groups and option comments, sent to the server in
// one request. The basket exists from the first product added; until then every other event is
// ignored. It is never persisted: leaving the screen without sending drops it.
class PurchaseProductBloc : public Bloc<purchase_product::PurchaseProductListEvent,
                                        purchase_product::PurchaseProductListState>
{
public:
    // `pos`: its open date goes with the option-group requests, its main currency's decimal
    // digits drive the money engine.
    explicit PurchaseProductBloc(Pos pos, QObject *parent = nullptr);

    // The selected line, when one is selected.
    std::optional<OrderItem> currentOrderItemSelected() const;
    // A line of the basket is selected.
    bool isItemSelect() const;
    // Every shown option group is finished.
    bool isCompleted() const;
    // At least one shown option group is NOT finished.
    bool isFinished() const;

    const QList<ProductOption> &optionGroups() const { return m_optionGroups; }
    // A send is on its way: the basket takes no change until it is answered.
    bool isSending() const { return m_sending; }
    qsizetype selectedIndex() const { return m_selectedIndex; }

private:
    QCoro::Task<> addOrderItem(purchase_product::AddOrderItem event, Emitter &emit);
    QCoro::Task<> fetchToppingProduct(purchase_product::FetchToppingProductEvent event,
                                      Emitter &emit);
    QCoro::Task<> sendOrderItem(purchase_product::SendOrderItem event, Emitter &emit);
    void unAddOrderItem(Emitter &emit);
    void changeQuantity(bool increase, Emitter &emit);
    void removeSelected(Emitter &emit);
    void selectOrderItem(qsizetype index, Emitter &emit);
    void toggleHold(Emitter &emit);
    void checkTopping(const purchase_product::CheckToppingProduct &event, Emitter &emit);
    void addCommentTopping(const purchase_product::AddCommentToppingProduct &event, Emitter &emit);
    void finishTopping(Emitter &emit);
    void resume(Emitter &emit);
    // The order `target` names as the server holds it; none (with the basket shown) when it
    // could not be read.
    QCoro::Task<std::optional<Order>> readHeldOrder(SendOrderItemParam target, Emitter &emit);
    // After a send that got no answer, with the order `held`: when the server holds the lines
    // that send carried and staff took them for it (or it is certain), they leave the basket.
    // False (with the basket shown) while staff are asked (LostSendUnknown).
    bool settleUnknownSend(const Order &held, Emitter &emit);

    // The option groups of a product (or option item) as the server holds them; none when they
    // could not be read, with `notice` saying so unless the REST client has alerted already.
    struct OptionRead
    {
        std::optional<QList<ProductOption>> groups;
        QString notice;
    };
    QCoro::Task<OptionRead> readOptionGroups(QString code, QString name,
                                             std::optional<QString> storeCode);

    OrderItem *selectedLine();
    // The option groups the topping screen edits: the selected line's own, or those of the
    // addressed option item in option-item mode; none when that item does not exist.
    QList<ProductOption> *editedGroups(OrderItem &line);
    int decimalDigits() const;
    // Runs the money engine and shows the basket.
    void recalculateAndShow(Emitter &emit, const QString &message = {});
    void emitToppings(Emitter &emit, qsizetype changedGroup);

    Pos m_pos;
    CatalogRepositoty m_catalog;
    TableRepository m_tables;
    std::optional<Order> m_order;
    qsizetype m_selectedIndex = -1;
    QList<ProductOption> m_optionGroups;
    bool m_optionItemMode = false;
    qsizetype m_optionGroupIndex = 0;
    qsizetype m_optionItemIndex = 0;
    bool m_sending = false;
    // Products tapped whose option groups are still being fetched.
    int m_pendingAdds = 0;
    // What the basket tells when it is shown again after the option page closed (its options
    // could not be read).
    QString m_pendingNotice;
    // The highest order turn the server held before the next send (-1: not known yet).
    qint64 m_turnBeforeSend = -1;
    // The order's lines as read before the last send.
    QList<OrderItem> m_heldBeforeSend;
    // A send got no answer (a dropped connection, a lost reply): the kitchen may have its lines.
    // The next send reads the order first and compares what this one carried, line by line.
    std::optional<KitchenSend> m_unknownSend;
    // Staff's answer when the order read could not tell whether that send arrived: true to send
    // the basket's lines again, false to take the lines on the server for them.
    std::optional<bool> m_unknownSendAnswer;
};

} // namespace brevane
