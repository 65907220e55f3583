/*
 * Applies the staff's quantity, price and delete actions to the lines of the held order, in place.
 * Raises go through withinStock; reductions and deletions go through reduceLine, which uses up the
 * reason in m_selectedReason. For a sent line that is not a correction, prepareReduction and
 * changeQuantity only ask for that reason, and the line changes when minus or remove runs later.
 * Past their entry guards the handlers emit TableOrderLoading first and OrderUpdateSuccess last,
 * so a refused change ends the loading state too.
 */
#include "app/application/table_order/table_order_bloc.h"

#include "app/core/translator.h"

namespace brevane {

namespace {

QString tableOrderSoldOutText()
{
    return tr(QStringLiteral("clientNotification.quantityOfProductNotAvailableForYourOrder"));
}

QString tableOrderNegativeSumText()
{
    return tr(QStringLiteral("clientNotification.sumQuantityIsNegative"));
}

} // namespace

// Keeps the selection at the same position, so the line that moved up becomes selected. With index
// 2 of three lines removed, it falls back to index 1; -1 stays -1.
void TableOrderBloc::selectAfterRemoval()
{
    if (m_order->items.isEmpty()) {
        m_selectedIndex = -1;
        return;
    }
    if (m_selectedIndex >= m_order->items.size())
        m_selectedIndex = m_order->items.size() - 1;
    if (m_selectedIndex >= 0)
        m_order->items[m_selectedIndex].selected = true;
}

void TableOrderBloc::plus(qsizetype index, Emitter &emit)
{
    if (!m_order)
        return;
    emit(snapshot<TableOrderLoading>());
    if (validIndex(index)) {
        const bool raised = withinStock([&] {
            // The line is looked up by index inside the change, at the moment it is altered.
            OrderItem *line = &m_order->items[index];
            return m_order->increaseOrderItem(index, line, line);
        });
        if (raised) {
            emit(snapshot<RefreshProductByTableOrderBloc>());
        } else {
            fail(emit, tableOrderSoldOutText());
        }
        if (m_selectedIndex >= m_order->items.size())
            m_selectedIndex = -1;
        recomputeTotal();
    }
    emit(snapshot<ScrollToBottomState>());
    emit(snapshot<OrderUpdateSuccess>());
}

void TableOrderBloc::minus(qsizetype index, qint64 quantity, Emitter &emit)
{
    reduceLine(index, emit, [&](OrderItem *line) {
        return m_order->decreaseOrderItem(index, line, line, m_selectedReason, quantity);
    });
}

void TableOrderBloc::remove(qsizetype index, Emitter &emit)
{
    reduceLine(index, emit, [&](OrderItem *line) {
        return m_order->deleteOrderItem(index, line, line, m_selectedReason);
    });
}

void TableOrderBloc::reduceLine(qsizetype index, Emitter &emit,
                                const std::function<bool(OrderItem *line)> &reduce)
{
    if (!m_order)
        return;
    emit(snapshot<TableOrderLoading>());
    if (validIndex(index)) {
        if (reduce(&m_order->items[index])) {
            selectAfterRemoval();
            emit(snapshot<RefreshProductByTableOrderBloc>());
        } else {
            fail(emit, tableOrderNegativeSumText());
        }
        // A reason serves one attempt: it is dropped after a refusal as well, so it cannot end up
        // on the next reduction.
        m_selectedReason.reset();
        recomputeTotal();
    }
    emit(snapshot<OrderUpdateSuccess>());
}

void TableOrderBloc::prepareReduction(qsizetype index, bool wholeLine, Emitter &emit)
{
    if (!m_order)
        return;
    emit(snapshot<TableOrderLoading>());
    if (validIndex(index)) {
        const OrderItem &line = m_order->items[index];
        if (!line.isNew && !line.isNegative) {
            OpenDialogReasonMessageState ask = snapshot<OpenDialogReasonMessageState>();
            ask.wholeLine = wholeLine;
            ask.quantity = 1;
            emit(std::move(ask));
        } else if (wholeLine) {
            // remove and minus emit their own loading and success states, so OrderUpdateSuccess
            // goes out twice on these paths.
            remove(index, emit);
        } else {
            minus(index, 1, emit);
        }
    }
    emit(snapshot<OrderUpdateSuccess>());
}

bool TableOrderBloc::appendPositiveOf(const OrderItem &line, qint64 quantity)
{
    // Cloned before the append below, because `line` may be an element of the list that append can
    // reallocate.
    OrderItem positive = line.cloneItem().createPositiveItem(quantity, m_order->openDate,
                                                             m_order->storeId, m_order->posId);
    // A product without a count passes; only a known count of zero or less refuses. The check
    // comes before any line is deselected.
    if (!positive.product ||
        (positive.product->remainingQuantity && *positive.product->remainingQuantity <= 0))
        return false;
    for (OrderItem &other : m_order->items)
        other.selected = false;
    positive.selected = true;
    m_order->items.append(std::move(positive));
    m_selectedIndex = m_order->items.size() - 1;
    return true;
}

void TableOrderBloc::changeQuantity(qint64 quantity, Emitter &emit)
{
    if (!validIndex(m_selectedIndex))
        return;
    emit(snapshot<TableOrderLoading>());
    const qsizetype index = m_selectedIndex;
    const qint64 current = m_order->items[index].quantity;
    // Zero, negative and unchanged entries alter nothing, and ClearValueKeyboardBloc is not
    // emitted for them.
    if (quantity <= 0 || quantity == current) {
        emit(snapshot<OrderUpdateSuccess>());
        return;
    }
    bool refused = false;
    const bool sentAndLowered =
        !m_order->items[index].isNew && !m_order->items[index].isNegative && quantity < current;
    if (sentAndLowered) {
        OpenDialogReasonMessageState ask = snapshot<OpenDialogReasonMessageState>();
        ask.wholeLine = false;
        // The dialog gets the units to take off, not the typed figure: 5 sent and 3 typed asks
        // about 2.
        ask.quantity = current - quantity;
        emit(std::move(ask));
    } else {
        refused = !withinStock([&] {
            OrderItem *line = &m_order->items[index];
            if (!line->isNew && line->isNegative)
                return appendPositiveOf(*line, quantity + std::abs(current));
            if (!line->isNew)
                return m_order->increaseOrderItem(index, line, line, quantity - current);
            if (line->isNegative) {
                const OrderItem removed = m_order->items.takeAt(index);
                m_selectedIndex = -1;
                return appendPositiveOf(removed, quantity + std::abs(current));
            }
            return line->setQuantity(quantity);
        });
    }
    if (refused)
        fail(emit, tableOrderSoldOutText());
    recomputeTotal();
    emit(snapshot<ClearValueKeyboardBloc>());
    emit(snapshot<OrderUpdateSuccess>());
}

void TableOrderBloc::setPrice(qsizetype index, qint64 price, Emitter &emit)
{
    if (!m_order)
        return;
    emit(snapshot<TableOrderLoading>());
    if (validIndex(index))
        m_order->items[index].setPrice(price);
    // Both totals derive from line prices, so they are recomputed before the state is announced.
    recomputeTotal();
    emit(snapshot<OrderUpdateSuccess>());
}

} // namespace brevane
