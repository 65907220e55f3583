#include "app/application/purchase_product/purchase_product_bloc.h"
#include "app/application/application_log.h"

#include "app/core/file_reader.h"
#include "app/core/json_support.h"
#include "app/core/translator.h"
#include "app/core/uuid.h"
#include "app/network/api_exception.h"
#include "app/repositories/order_repository.h"

#include <QDebug>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace brevane {

namespace basket_steps {

bool hasToppingPart(const QString &toppingType, QLatin1String part)
{
    const QStringList parts = toppingType.split(QLatin1Char(','));
    return std::any_of(parts.cbegin(), parts.cend(),
                       [part](const QString &p) { return p == part; });
}

// A new basket line for a tapped product.
OrderItem newLine(const Product &product)
{
    OrderItem line;
    line.id = Uuid::timeBased();
    line.menuCode = product.code;
    line.quantity = 1;
    line.price = product.price;
    line.priceExcludeVat = product.price;
    line.totalPrice = product.price;
    line.totalPriceExcludeVat = product.price;
    line.isNew = true;
    line.isHalf = false;
    line.taxType = product.taxType;
    line.taxCode = product.taxCode;
    line.taxName = product.taxName;
    line.taxValue = product.taxValue;
    line.toppingType = product.toppingType;
    line.translate = product.translate;
    line.barcd = product.barcd;
    line.orderBy = FileReader::settings()->orderByHandy;
    line.product = std::make_shared<Product>(product);
    return line;
}

bool hasSelectedItem(const ProductOption &group)
{
    return std::any_of(group.items.cbegin(), group.items.cend(),
                       [](const ProductOptionItem &item) { return item.actualQuanlity > 0; });
}

// Drops the groups without a chosen item and the items chosen less than once.
void keepChosen(QList<ProductOption> &groups)
{
    groups.removeIf([](const ProductOption &group) { return !hasSelectedItem(group); });
    for (ProductOption &group : groups)
        group.items.removeIf([](const ProductOptionItem &item) { return item.actualQuanlity < 1; });
}

// An option item comes with its own groups as the catalog has them, nothing in them chosen yet
// (the quantity an item is included with is no choice): of those only what is chosen stays.
void keepChosenOwnOptions(QList<ProductOption> &groups)
{
    for (ProductOption &group : groups) {
        for (ProductOptionItem &item : group.items)
            keepChosen(item.toppings);
    }
}

// The chosen items of `groups` with what is chosen of their own groups: a line holds what was
// chosen for it and nothing else, so that its row, the basket's total and the sent line agree.
void keepChosenOptions(QList<ProductOption> &groups)
{
    keepChosen(groups);
    keepChosenOwnOptions(groups);
}

void removeShownGroups(QList<ProductOption> &groups)
{
    groups.removeIf([](const ProductOption &group) {
        return group.toppingType != ProductOptionType::showAndChoose;
    });
}

} // namespace basket_steps

PurchaseProductBloc::PurchaseProductBloc(Pos pos, QObject *parent)
    : Bloc(purchase_product::Loaded{-1, Order{}, {}}, parent), m_pos(std::move(pos))
{
    on<purchase_product::AddOrderItem>([this](const purchase_product::AddOrderItem &e,
                                              Emitter &emit) { return addOrderItem(e, emit); });
    on<purchase_product::UnAddOrderItem>(
        [this](const purchase_product::UnAddOrderItem &, Emitter &emit) -> QCoro::Task<> {
            unAddOrderItem(emit);
            co_return;
        });
    on<purchase_product::ReduceQtyOrderItem>(
        [this](const purchase_product::ReduceQtyOrderItem &, Emitter &emit) -> QCoro::Task<> {
            changeQuantity(false, emit);
            co_return;
        });
    on<purchase_product::IncreaseQtyOrderItem>(
        [this](const purchase_product::IncreaseQtyOrderItem &, Emitter &emit) -> QCoro::Task<> {
            changeQuantity(true, emit);
            co_return;
        });
    on<purchase_product::RemoveQtyOrderItem>(
        [this](const purchase_product::RemoveQtyOrderItem &, Emitter &emit) -> QCoro::Task<> {
            removeSelected(emit);
            co_return;
        });
    on<purchase_product::SendOrderItem>([this](const purchase_product::SendOrderItem &e,
                                               Emitter &emit) { return sendOrderItem(e, emit); });
    on<purchase_product::SettleLostSend>(
        [this](const purchase_product::SettleLostSend &e, Emitter &emit) {
            if (m_unknownSend && !m_sending)
                m_unknownSendAnswer = e.sendAgain;
            return sendOrderItem(purchase_product::SendOrderItem{e.param}, emit);
        });
    on<purchase_product::SelectOrderItem>(
        [this](const purchase_product::SelectOrderItem &e, Emitter &emit) -> QCoro::Task<> {
            selectOrderItem(e.index, emit);
            co_return;
        });
    on<purchase_product::FetchToppingProductEvent>(
        [this](const purchase_product::FetchToppingProductEvent &e, Emitter &emit) {
            return fetchToppingProduct(e, emit);
        });
    on<purchase_product::CheckToppingProduct>(
        [this](const purchase_product::CheckToppingProduct &e, Emitter &emit) -> QCoro::Task<> {
            checkTopping(e, emit);
            co_return;
        });
    on<purchase_product::ResumePurchaseProductList>(
        [this](const purchase_product::ResumePurchaseProductList &,
               Emitter &emit) -> QCoro::Task<> {
            resume(emit);
            co_return;
        });
    on<purchase_product::RefreshOrderItemRequest>(
        [this](const purchase_product::RefreshOrderItemRequest &e, Emitter &emit) -> QCoro::Task<> {
            if (e.comments && m_order && !m_sending && e.index >= 0 &&
                e.index < m_order->items.size())
                m_order->items[e.index].comments = *e.comments;
            resume(emit);
            co_return;
        });
    on<purchase_product::FinishAddToppingToPurchaseProductEvent>(
        [this](const purchase_product::FinishAddToppingToPurchaseProductEvent &,
               Emitter &emit) -> QCoro::Task<> {
            finishTopping(emit);
            co_return;
        });
    on<purchase_product::SendHoldOrderItem>(
        [this](const purchase_product::SendHoldOrderItem &, Emitter &emit) -> QCoro::Task<> {
            toggleHold(emit);
            co_return;
        });
    on<purchase_product::AddCommentToppingProduct>(
        [this](const purchase_product::AddCommentToppingProduct &e,
               Emitter &emit) -> QCoro::Task<> {
            addCommentTopping(e, emit);
            co_return;
        });
    on<purchase_product::AddCommentOrderItem>([](const purchase_product::AddCommentOrderItem &,
                                                 Emitter &) -> QCoro::Task<> { co_return; });
}

std::optional<OrderItem> PurchaseProductBloc::currentOrderItemSelected() const
{
    if (!isItemSelect())
        return std::nullopt;
    return m_order->items[m_selectedIndex];
}

bool PurchaseProductBloc::isItemSelect() const
{
    return m_selectedIndex >= 0 && m_order && !m_order->items.isEmpty() &&
           m_selectedIndex < m_order->items.size();
}

bool PurchaseProductBloc::isCompleted() const
{
    return std::all_of(m_optionGroups.cbegin(), m_optionGroups.cend(),
                       [](const ProductOption &group) { return group.isFinishChoose(); });
}

bool PurchaseProductBloc::isFinished() const
{
    return !isCompleted();
}

OrderItem *PurchaseProductBloc::selectedLine()
{
    return isItemSelect() ? &m_order->items[m_selectedIndex] : nullptr;
}

QList<ProductOption> *PurchaseProductBloc::editedGroups(OrderItem &line)
{
    if (!m_optionItemMode)
        return &line.toppings;
    if (m_optionGroupIndex < 0 || m_optionGroupIndex >= line.toppings.size())
        return nullptr;
    ProductOption &group = line.toppings[m_optionGroupIndex];
    if (m_optionItemIndex < 0 || m_optionItemIndex >= group.items.size())
        return nullptr;
    return &group.items[m_optionItemIndex].toppings;
}

int PurchaseProductBloc::decimalDigits() const
{
    return m_pos.currency && m_pos.currency->origin ? m_pos.currency->origin->decimalDigit : 0;
}

void PurchaseProductBloc::recalculateAndShow(Emitter &emit, const QString &message)
{
    if (!m_order) {
        emit(purchase_product::Loaded{m_selectedIndex, Order{}, message});
        return;
    }
    m_order->estimatePro(decimalDigits());
    emit(purchase_product::Loaded{m_selectedIndex, *m_order, message});
}

void PurchaseProductBloc::emitToppings(Emitter &emit, qsizetype changedGroup)
{
    purchase_product::FetchToppingProduct shown;
    shown.optionGroups = m_optionGroups;
    if (const OrderItem *line = selectedLine())
        shown.selectedLine = *line;
    if (changedGroup >= 0 && changedGroup < m_optionGroups.size()) {
        const ProductOption &group = m_optionGroups[changedGroup];
        shown.groupFinished = group.isFinishChoose();
        shown.allFinished = isCompleted();
        shown.advance = shown.groupFinished && !group.isNotCheck;
    }
    emit(std::move(shown));
}

QCoro::Task<> PurchaseProductBloc::addOrderItem(purchase_product::AddOrderItem event, Emitter &emit)
{
    if (m_sending) {
        qCInfo(lcApplication) << "product not added: the basket is being sent";
        co_return;
    }
    if (!m_order)
        m_order = Order{};
    const Product &product = event.product;
    OrderItem line = basket_steps::newLine(product);

    // Only the basket's last line can take the tap, and only while it has no option groups. A
    // product whose option page opens gets a line of its own, selected, so the choice made on
    // that page is the tapped product's, never that of the line selected before.
    const bool opensOptions =
        basket_steps::hasToppingPart(product.toppingType, QLatin1String("show"));
    const bool merges = !opensOptions && !m_order->items.isEmpty() &&
                        m_order->items.last().toppings.isEmpty() &&
                        m_order->items.last().menuCode == line.menuCode;
    if (merges) {
        OrderItem &last = m_order->items.last();
        last.quantity += 1;
        last.price = product.price;
        last.totalPrice = last.price * static_cast<double>(last.quantity);
        last.totalPriceExcludeVat = last.priceExcludeVat * static_cast<double>(last.quantity);
    } else {
        if (basket_steps::hasToppingPart(product.toppingType, QLatin1String("showAndChoose"))) {
            // The basket has no store code until it is sent: the POS's store answers for it.
            std::optional<QString> storeCode;
            if (!m_order->storeId.isEmpty())
                storeCode = m_order->storeId;
            else if (m_pos.storeId && !m_pos.storeId->isEmpty())
                storeCode = m_pos.storeId;
            ++m_pendingAdds;
            auto added = qScopeGuard([this] { --m_pendingAdds; });
            OptionRead read = co_await readOptionGroups(product.code, product.name, storeCode);
            added.dismiss();
            --m_pendingAdds;
            if (emit.isDone())
                co_return;
            if (!read.groups) {
                // Without its groups the line would go to the kitchen without its choices: the
                // product is not added, and the basket says so.
                recalculateAndShow(emit, read.notice);
                co_return;
            }
            QList<ProductOption> groups = std::move(*read.groups);
            groups.removeIf([](const ProductOption &group) {
                return group.toppingType != ProductOptionType::showAndChoose;
            });
            for (ProductOption &group : groups) {
                for (ProductOptionItem &item : group.items) {
                    item.actualQuanlity = 1;
                    item.checkOrder = group.checkIndex + 1;
                    group.checkIndex = item.checkOrder;
                }
            }
            basket_steps::keepChosenOwnOptions(groups);
            line.toppings = std::move(groups);
        }
        if (!m_order)
            m_order = Order{};
        // A line whose option page opens needs its choice until its groups have been read and
        // say otherwise: leaving the page before then takes it out again.
        if (opensOptions)
            line.isContainToppingShowIsNotCheck = true;
        m_order->items.append(std::move(line));
        m_selectedIndex = m_order->items.size() - 1;
    }
    if (opensOptions)
        emit(purchase_product::NavigativeToTopping{product.code, product.name});
    recalculateAndShow(emit);
}

void PurchaseProductBloc::unAddOrderItem(Emitter &emit)
{
    if (m_sending)
        return;
    OrderItem *line = selectedLine();
    if (!line)
        return;
    // Leaving the page of an option item's own groups leaves the line as it was.
    if (m_optionItemMode) {
        recalculateAndShow(emit);
        return;
    }
    bool hasShowChoice = false;
    if (line->leftTopping && line->rightTopping) {
        hasShowChoice = line->leftTopping->toppingType == ProductOptionType::show ||
                        line->rightTopping->toppingType == ProductOptionType::show;
    } else {
        hasShowChoice = std::any_of(line->toppings.cbegin(), line->toppings.cend(),
                                    [](const ProductOption &group) {
                                        return group.toppingType == ProductOptionType::show;
                                    });
    }
    if (line->isContainToppingShowIsNotCheck && !hasShowChoice) {
        m_order->items.removeAt(m_selectedIndex);
        m_selectedIndex = -1;
    }
    recalculateAndShow(emit);
}

void PurchaseProductBloc::changeQuantity(bool increase, Emitter &emit)
{
    if (m_sending)
        return;
    OrderItem *line = selectedLine();
    if (!line)
        return;
    line->setQuantityAllNested(increase);
    if (line->quantity == 0) {
        m_order->items.removeAt(m_selectedIndex);
        m_selectedIndex -= 1;
    }
    recalculateAndShow(emit);
}

void PurchaseProductBloc::removeSelected(Emitter &emit)
{
    if (m_sending || !selectedLine())
        return;
    m_order->items.removeAt(m_selectedIndex);
    m_selectedIndex -= 1;
    recalculateAndShow(emit);
}

void PurchaseProductBloc::selectOrderItem(qsizetype index, Emitter &emit)
{
    if (!m_order || m_sending)
        return;
    emit(purchase_product::Loading{});
    m_selectedIndex = index;
    emit(purchase_product::Loaded{m_selectedIndex, *m_order, {}});
}

void PurchaseProductBloc::toggleHold(Emitter &emit)
{
    if (m_sending)
        return;
    OrderItem *line = selectedLine();
    if (!line)
        return;
    emit(purchase_product::Loading{});
    line->togglePrint();
    recalculateAndShow(emit);
}

QCoro::Task<>
PurchaseProductBloc::fetchToppingProduct(purchase_product::FetchToppingProductEvent event,
                                         Emitter &emit)
{
    if (!m_order || m_sending)
        co_return;
    m_optionItemMode = event.optionItemMode;
    m_optionGroupIndex = event.groupIndex;
    m_optionItemIndex = event.itemIndex;
    std::optional<QString> storeCode;
    if (!event.storeCode.isEmpty())
        storeCode = event.storeCode;
    OptionRead read = co_await readOptionGroups(event.productCode, event.productName, storeCode);
    if (emit.isDone())
        co_return;
    if (!read.groups) {
        // Nothing to choose from: the page closes and the line stays as it was (a line just
        // added, still needing its choice, is taken out by the page's closing).
        m_optionGroups.clear();
        m_pendingNotice = read.notice;
        emit(purchase_product::ToppingsNotRead{});
        co_return;
    }
    QList<ProductOption> groups = std::move(*read.groups);
    groups.removeIf([](const ProductOption &group) {
        return group.toppingType == ProductOptionType::showAndChoose;
    });

    if (OrderItem *line = selectedLine()) {
        // Whether the line needs a choice is a matter of its own groups, not of an option item's.
        if (!m_optionItemMode)
            line->isContainToppingShowIsNotCheck =
                std::any_of(groups.cbegin(), groups.cend(), [](const ProductOption &group) {
                    return group.toppingType == ProductOptionType::show && !group.isNotCheck;
                });
        // The earlier choice, stored for the whole line, is shown per unit.
        const double perUnit = line->quantity != 0 ? static_cast<double>(line->quantity) : 1.0;
        if (const QList<ProductOption> *existing = editedGroups(*line)) {
            for (const ProductOption &before : *existing) {
                for (ProductOption &group : groups) {
                    if (group.index != before.index)
                        continue;
                    group.checkIndex = before.checkIndex;
                    for (ProductOptionItem &item : group.items) {
                        for (const ProductOptionItem &chosen : before.items) {
                            if (chosen.code != item.code)
                                continue;
                            item.checkOrder = chosen.checkOrder;
                            item.comments = chosen.comments;
                            item.toppings = chosen.toppings;
                            item.actualQuanlity = static_cast<qint64>(
                                std::round(static_cast<double>(chosen.actualQuanlity) / perUnit));
                        }
                    }
                }
            }
        }
    }
    m_optionGroups = std::move(groups);
    emitToppings(emit, -1);
}

void PurchaseProductBloc::checkTopping(const purchase_product::CheckToppingProduct &event,
                                       Emitter &emit)
{
    if (event.groupIndex < 0 || event.groupIndex >= m_optionGroups.size())
        return;
    m_optionGroups[event.groupIndex].onCheckOptionItem(event.itemIndex, event.select);
    emitToppings(emit, event.groupIndex);
}

void PurchaseProductBloc::addCommentTopping(const purchase_product::AddCommentToppingProduct &event,
                                            Emitter &emit)
{
    if (event.groupIndex < 0 || event.groupIndex >= m_optionGroups.size())
        return;
    QList<Comment> comments = event.comments;
    m_optionGroups[event.groupIndex].onAddCommentOptionItem(event.itemIndex, comments,
                                                            event.keyInComment);
    emitToppings(emit, event.groupIndex);
}

void PurchaseProductBloc::finishTopping(Emitter &emit)
{
    if (!m_order || m_sending)
        return;
    emit(purchase_product::Loading{});
    if (isFinished()) {
        emit(purchase_product::NoFinishAddToppingToPurchaseProduct{});
        emitToppings(emit, -1);
        return;
    }
    if (OrderItem *line = selectedLine()) {
        // In option-item mode only the addressed item's own groups change, never the line's.
        if (QList<ProductOption> *target = editedGroups(*line)) {
            QList<ProductOption> chosen;
            for (const ProductOption &group : std::as_const(m_optionGroups)) {
                if (!basket_steps::hasSelectedItem(group))
                    continue;
                ProductOption copy = group.copyWith();
                copy.items = group.selectedItems();
                for (ProductOptionItem &item : copy.items)
                    item.actualQuanlity *= line->quantity;
                chosen.append(std::move(copy));
            }
            basket_steps::keepChosenOwnOptions(chosen);
            basket_steps::removeShownGroups(*target);
            target->append(chosen);
        }
    }
    m_order->estimatePro(decimalDigits());
    emit(purchase_product::FinishAddToppingToPurchaseProduct{});
}

void PurchaseProductBloc::resume(Emitter &emit)
{
    if (!m_order || m_sending)
        return;
    emit(purchase_product::Loading{});
    emit(purchase_product::Loaded{m_selectedIndex, *m_order, std::exchange(m_pendingNotice, {})});
}

QCoro::Task<PurchaseProductBloc::OptionRead>
PurchaseProductBloc::readOptionGroups(QString code, QString name, std::optional<QString> storeCode)
{
    OptionRead read;
    try {
        QList<ProductOption> groups =
            co_await m_catalog.fetchToppingProduct(m_pos.currentOpenDate, code, storeCode);
        if (m_catalog.lastRequestFailed())
            co_return read; // the REST client has alerted
        if (!m_catalog.lastOptionReadUnanswered()) {
            read.groups = std::move(groups);
            co_return read;
        }
        qCWarning(lcApplication).noquote() << "options of" << code << "not answered";
    } catch (const DecodeError &e) {
        qCWarning(lcApplication).noquote() << "options of" << code << "not read:" << e.what();
    }
    read.notice = brevane::tr(QStringLiteral("clientNotification.optionsNotRead"),
                              {name.isEmpty() ? code : name});
    co_return read;
}

QCoro::Task<> PurchaseProductBloc::sendOrderItem(purchase_product::SendOrderItem event,
                                                 Emitter &emit)
{
    // One send at a time; while it waits the basket takes no change, so what the server takes is
    // what the basket held. The flag drops before the send's last state is shown.
    if (!m_order || m_sending)
        co_return;
    if (m_pendingAdds > 0) {
        // A product tapped before is still being added: the basket is sent once it holds it.
        qCInfo(lcApplication) << "basket not sent: a product is still being added";
        co_return;
    }
    m_sending = true;
    const auto sendEnds = qScopeGuard([this] { m_sending = false; });
    emit(purchase_product::Loading{});
    SendOrderItemParam target = event.param;
    // The order as the server holds it first: the table it stands on now (another terminal may
    // have moved it) and what a send that got no answer left on it.
    std::optional<Order> held = co_await readHeldOrder(target, emit);
    if (!held)
        co_return;
    if (!held->tableId.isEmpty())
        target.tableId = held->tableId;
    if (m_unknownSend) {
        if (!settleUnknownSend(*held, emit))
            co_return;
        if (m_order->items.isEmpty()) {
            // The lost send had reached the kitchen and nothing was added since.
            m_sending = false;
            emit(purchase_product::PurchaseSuccess{});
            co_return;
        }
    }
    m_turnBeforeSend = lastOrderTurn(*held);
    m_heldBeforeSend = held->items;
    m_order->storeId = target.storeCode;
    m_order->orderCode = Json(target.orderCode);
    m_order->regionCode = target.regionCode;
    m_order->openDate = target.openDate;
    m_order->tableId = target.tableId;
    m_order->guest = target.guest;
    m_order->primaryPosId = target.primaryPosCode;
    for (OrderItem &line : m_order->items) {
        line.menuName = line.product ? line.product->name : QString();
        line.isNew = true;
        // The order time stays empty: the line encoder stamps the time of day the line is sent.
        basket_steps::keepChosenOptions(line.toppings);
    }

    Order sending = *m_order;
    stampOrderTimes(sending.items);
    std::optional<Json> reply;
    try {
        reply = co_await m_tables.updateOrderTableRequest(sending, m_pos,
                                                          FileReader::settings()->orderByHandy);
    } catch (const DecodeError &e) {
        qCWarning(lcApplication).noquote() << "basket reply not read:" << e.what();
        reply = Json();
    }
    if (emit.isDone())
        co_return;
    if (!reply && m_tables.lastOutcomeUnknown()) {
        // No answer: the kitchen may have the lines. The next send reads the order first.
        m_unknownSend = KitchenSend{std::max<qint64>(m_turnBeforeSend, 0), sending.items,
                                    m_tables.getPosNo(), FileReader::settings()->orderByHandy,
                                    m_heldBeforeSend};
    }
    m_sending = false;
    // Only a 200 with the order under "result" means the server took the lines. Otherwise the
    // basket stays as it is to be sent again; after a failed request the REST client has
    // alerted, and for any other reply the screen shows that the lines were not sent.
    if (reply && reply->is_object() && !reply->empty()) {
        emit(purchase_product::PurchaseSuccess{});
        co_return;
    }
    recalculateAndShow(
        emit, reply ? brevane::tr(QStringLiteral("clientNotification.linesNotSentToKitchen"))
                    : QString());
}

QCoro::Task<std::optional<Order>> PurchaseProductBloc::readHeldOrder(SendOrderItemParam target,
                                                                     Emitter &emit)
{
    std::optional<Order> held;
    QString message;
    QVariantMap keys;
    keys.insert(QStringLiteral("store_code"), target.storeCode);
    keys.insert(QStringLiteral("open_date"), target.openDate);
    keys.insert(QStringLiteral("order_sequence"), target.orderCode);
    try {
        OrderRepository orders;
        held = co_await orders.loadOrderItems(std::move(keys));
    } catch (const ApiException &e) {
        // The REST client has alerted.
        qCInfo(lcApplication).noquote() << "order not read before sending:" << e.what();
    } catch (const DecodeError &e) {
        qCWarning(lcApplication).noquote() << "order reply not read:" << e.what();
        message = brevane::tr(QStringLiteral("clientNotification.linesNotSentToKitchen"));
    }
    if (emit.isDone())
        co_return std::nullopt;
    if (!held) {
        // Nothing goes out until the server's order has been read.
        m_sending = false;
        recalculateAndShow(emit, message);
    }
    co_return held;
}

bool PurchaseProductBloc::settleUnknownSend(const Order &held, Emitter &emit)
{
    const KitchenSend::Outcome outcome = m_unknownSend->outcomeIn(held);
    if (outcome == KitchenSend::Outcome::Unknown && !m_unknownSendAnswer) {
        // The read cannot tell whether the lines on the server are that send's: staff say. The
        // basket keeps them meanwhile.
        m_sending = false;
        emit(purchase_product::LostSendUnknown{m_unknownSend->linesThatMayBeIt(held)});
        recalculateAndShow(emit);
        return false;
    }
    const bool arrived = outcome == KitchenSend::Outcome::Arrived ||
                         (outcome == KitchenSend::Outcome::Unknown && !*m_unknownSendAnswer);
    m_unknownSendAnswer.reset();
    const KitchenSend lost = *std::exchange(m_unknownSend, std::nullopt);
    if (!arrived)
        return true;
    // The lost send reached the kitchen: what it carried leaves the basket, and only what was
    // added since (new lines, or more of a line) is left to send.
    for (const OrderItem &sent : lost.lines) {
        const auto at = std::find_if(m_order->items.begin(), m_order->items.end(),
                                     [&sent](const OrderItem &line) { return line.id == sent.id; });
        if (at == m_order->items.end())
            continue;
        const qint64 more = at->quantity - sent.quantity;
        if (more > 0) {
            for (qint64 i = 0; i < sent.quantity; ++i)
                at->setQuantityAllNested(false);
        } else {
            m_order->items.erase(at);
        }
    }
    if (m_selectedIndex >= m_order->items.size())
        m_selectedIndex = m_order->items.size() - 1;
    return true;
}

} // namespace brevane
