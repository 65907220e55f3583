/*
 * Shows the header of a stored order and keeps it in step with three state holders. A loaded state
 * from TopDetailBloc rebuilds the row; taps on the row open dialogs or screens whose results go
 * out as events to OrderUpdateBloc or OrderDetailBloc, and a successful update asks TopDetailBloc
 * to read the order again. No handler edits m_order itself, so what is shown comes from the last
 * load. The table id is compared in both directions with OrderDetailBloc, and m_readingMovedTable
 * keeps that exchange from asking for the same read repeatedly.
 */
#include "app/view_mobile/screens/order_detail/top_detail.h"

#include "app/application/order_detail/order_detail_bloc.h"
#include "app/application/order_update/order_update_bloc.h"
#include "app/application/top_detail/top_detail_bloc.h"
#include "app/core/translator.h"
#include "app/view_mobile/dialogs/dialog_service.h"
#include "app/view_mobile/dialogs/popup_update_field.h"
#include "app/view_mobile/routes/customer_openers.h"
#include "app/view_mobile/screens/create_table/create_table_screen.h"
#include "app/view_mobile/screens/order_detail/order_header_row.h"
#include "app/view_mobile/shell/app.h"
#include "app/widgets/noto_sans_text.h"

#include <QVBoxLayout>

#include <memory>

namespace brevane::mobile {

namespace {

// A table name with this exact text marks a shared table; tableCaption replaces it with the "no
// table" text so that it isn't shown to staff.
const QString kSharingTableName = QStringLiteral("SHARING_TABLE");
// The height the header keeps while it has no order to show.
constexpr int kHeaderEmptyHeight = 58;

} // namespace

// Each holder may be null, and the QPointer members also turn null if a holder is destroyed first,
// so every use tests them. Changes sent to a missing holder are dropped.
TopDetail::TopDetail(std::optional<OrderKey> orderKey, TopDetailBloc *topDetailBloc,
                     OrderUpdateBloc *orderUpdateBloc, OrderDetailBloc *orderDetailBloc,
                     QWidget *parent)
    : QWidget(parent), m_key(std::move(orderKey)), m_topDetail(topDetailBloc),
      m_orderUpdate(orderUpdateBloc), m_orderDetail(orderDetailBloc)
{
    setObjectName(QStringLiteral("TopDetail"));
    // Keeps the space while onTopDetail has removed the row, so the content below doesn't jump
    // during a reload.
    setMinimumHeight(kHeaderEmptyHeight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_topDetail)
        connect(m_topDetail, &BlocBase::stateChanged, this, &TopDetail::onTopDetail);
    if (m_orderUpdate)
        connect(m_orderUpdate, &BlocBase::stateChanged, this, &TopDetail::onOrderUpdate);
    if (m_orderDetail)
        connect(m_orderDetail, &BlocBase::stateChanged, this, &TopDetail::onOrderDetail);
    // Connecting reports only later changes; this call draws an order the holder may have loaded
    // already.
    onTopDetail();
}

std::optional<Customer> TopDetail::customerOf(const Order &order)
{
    if (order.customer)
        return *order.customer;
    return std::nullopt;
}

std::optional<Customer> TopDetail::guestShownOf(const Order &order)
{
    // The linked customer wins. Otherwise each link of the reservation chain is tested before it
    // is followed, and one missing link ends in none.
    if (order.customer)
        return *order.customer;
    if (order.reservation && order.reservation->primaryCustomer &&
        order.reservation->primaryCustomer->customerLiteEmbed)
        return order.reservation->primaryCustomer->customerLiteEmbed->convertCrmCustomer();
    return std::nullopt;
}

QString TopDetail::tableCaption(const Order &order)
{
    if (order.tableName.isEmpty() || order.tableName == kSharingTableName)
        return brevane::tr(QStringLiteral("noData.noTableData"));
    return order.tableName;
}

void TopDetail::onTopDetail()
{
    // Null both without a holder and in any state other than a loaded one; the two cases empty the
    // header alike.
    const auto *loaded = m_topDetail ? get_if<STopDetailLoad>(&m_topDetail->state()) : nullptr;
    if (m_row) {
        // Not deleted at once: this may run inside a handler of the row itself.
        m_row->hide();
        m_row->deleteLater();
        m_row = nullptr;
    }
    if (!loaded) {
        // With no order, onOrderDetail and the guest, recommendation and customer handlers return
        // at once instead of using old data.
        m_order.reset();
        return;
    }
    // Set before the event below is added: if the lines' holder signals at once, onOrderDetail
    // must compare against the new table, not the previous one.
    m_order = loaded->order;
    m_readingMovedTable = false;
    // A move of the order (from this header or elsewhere) reaches the lines' holder, whose
    // sends name the order's table.
    if (m_orderDetail && m_orderDetail->hasServerOrder() &&
        m_orderDetail->order().tableId != m_order->tableId)
        m_orderDetail->add(OrderTableMoved{*m_order});
    // Each load makes a new row, and its connections end with it. For an order from a reservation
    // with nobody linked, customer is none while customerShownOnly carries the reservation's
    // guest.
    m_row = new OrderHeaderRow({.tableCaption = tableCaption(*m_order),
                                .tableImage = false,
                                .guestCaption = QString::number(m_order->guest),
                                .time = m_order->startTime,
                                .customer = customerOf(*m_order),
                                .customerShownOnly = guestShownOf(*m_order)},
                               this);
    layout()->addWidget(m_row);
    connect(m_row, &OrderHeaderRow::tableTapped, this, &TopDetail::handleUpdateTable);
    connect(m_row, &OrderHeaderRow::guestTapped, this, &TopDetail::handleUpdateGuest);
    connect(m_row, &OrderHeaderRow::staffTapped, this, [this] { pushStaffSignIn(this); });
    connect(m_row, &OrderHeaderRow::recommendTapped, this, &TopDetail::handleRecommend);
    connect(m_row, &OrderHeaderRow::customerTapped, this, &TopDetail::handleChangeCustomer);
}

void TopDetail::onOrderDetail()
{
    // Stops when there is nothing to compare or the tables agree. With T1 in the header and T2 in
    // the lines, the first signal starts a read and later ones are ignored until an order is
    // loaded. If that brings T2, both sides match and no OrderTableMoved is sent.
    if (!m_orderDetail || !m_order || m_readingMovedTable || !m_orderDetail->hasServerOrder() ||
        m_orderDetail->order().tableId.isEmpty() ||
        m_orderDetail->order().tableId == m_order->tableId)
        return;
    // Set before reload, because the holder may signal while the event is being added.
    m_readingMovedTable = true;
    reload();
}

void TopDetail::onOrderUpdate()
{
    if (!m_orderUpdate)
        return;
    const OrderUpdateState &state = m_orderUpdate->state();
    // Any state other than success or failure falls through both tests and leaves the header
    // alone.
    if (holds_alternative<SOrderUpdateSuccess>(state)) {
        reload();
    } else if (const auto *failure = get_if<order_update::RequestFailure>(&state)) {
        // An empty text: the failed request has been alerted already.
        if (failure->message.isEmpty())
            return;
        auto *title = NotoSansText::createNormalText(
            failure->message, 14,
            {.maxLines = 0, .showFullText = true, .textAlign = Qt::AlignHCenter});
        title->setObjectName(QStringLiteral("orderUpdateFailure"));
        DialogService::showConfirmDialog(
            this, {}, {.enableIcon = true, .onlyShowMessage = true, .title = title});
    }
}

void TopDetail::reload()
{
    if (m_topDetail)
        m_topDetail->add(ETopDetailGet{m_key});
}

void TopDetail::handleUpdateTable()
{
    QPointer<TopDetail> self(this);
    PopupUpdateField::showDialogSelectTable(
        this, App::instance().httpErrorBloc(), brevane::tr(QStringLiteral("title.chooseTable")),
        m_key ? std::optional<qint64>(m_key->orderCode) : std::nullopt,
        [self](const std::optional<QList<Table>> &tables) {
            // A cancelled chooser and an empty choice both send nothing, so the order keeps its
            // tables.
            if (!self || !tables || tables->isEmpty() || !self->m_orderUpdate)
                return;
            QStringList codes;
            for (const Table &table : *tables)
                codes << table.idText();
            // The date comes before the code here, while EOrderUpdateGuestInfo in sendCustomer
            // takes the code first; the values are positional, so keep each order.
            self->m_orderUpdate->add(
                EOrderUpdateTableInfo{self->m_key ? self->m_key->openDate : QString(),
                                      self->m_key ? self->m_key->orderCode : 0, codes});
        });
}

void TopDetail::handleUpdateGuest()
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator || !m_order)
        return;
    auto *screen = new CreateTableScreen({}, m_order->guest, m_order->regionCode, true, m_key);
    QPointer<TopDetail> self(this);
    // The value the screen closes with is ignored; every close causes a fresh read.
    navigator->push(screen, {}, [self](const QVariant &) {
        if (self)
            self->reload();
    });
}

void TopDetail::handleRecommend()
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator || !m_order)
        return;
    QPointer<TopDetail> self(this);
    openRecommendScreen(*navigator, {.customer = customerOf(*m_order),
                                     .onAdd = [self](const QList<OrderItem> &products) {
                                         if (self)
                                             self->addRecommended(products);
                                     }});
}

void TopDetail::handleChangeCustomer()
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator || !m_order)
        return;
    const std::optional<Customer> current = customerOf(*m_order);
    // The kind follows the linked customer only; a guest known just from the reservation counts as
    // nobody linked.
    const CustomerScreenKind kind = customerScreenFor(current);
    QPointer<TopDetail> self(this);
    // Each change the screen hands back is sent: a customer linked, or none once one was
    // unlinked (on the list too, where a profile it opened may unlink the customer it linked).
    // None while nobody is linked changes nothing.
    auto linked = std::make_shared<bool>(current.has_value());
    openCustomerScreen(*navigator, {.kind = kind,
                                    .customer = current,
                                    .onSelect =
                                        [self, linked](const std::optional<Customer> &customer) {
                                            // The flag is shared through a pointer so that copies
                                            // of this callback see the same value. Starting with
                                            // nobody linked: none is ignored, customer A is sent,
                                            // none is then sent as an unlink, and a second none is
                                            // ignored.
                                            if (!self || (!customer && !*linked))
                                                return;
                                            *linked = customer.has_value();
                                            self->sendCustomer(customer);
                                        },
                                    .onRecommend =
                                        [self](const QList<OrderItem> &products) {
                                            if (self)
                                                self->addRecommended(products);
                                        }});
}

void TopDetail::sendCustomer(const std::optional<Customer> &customer)
{
    if (!m_orderUpdate)
        return;
    // The header isn't changed here; the new customer appears once the update succeeds and
    // onOrderUpdate reloads.
    m_orderUpdate->add(EOrderUpdateGuestInfo{m_key ? m_key->orderCode : 0,
                                             m_key ? m_key->openDate : QString(), -1, std::nullopt,
                                             customer});
}

void TopDetail::addRecommended(const QList<OrderItem> &lines)
{
    // Goes to the holder of the order's lines, not through OrderUpdateBloc, so it triggers no
    // reload of the header by itself.
    if (m_orderDetail)
        m_orderDetail->add(UpdateOrderRecommend{lines});
}

} // namespace brevane::mobile
