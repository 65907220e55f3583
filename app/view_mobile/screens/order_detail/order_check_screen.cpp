/*
 * Shows one order for checking on blocs created for this screen, so its state is separate from
 * that of the screen that pushed it. The constructor builds the widgets, subscribes to the order
 * bloc and then requests the lines and the header. Each Loaded state passes through onState, which
 * picks an editable or read-only list from the order status. An edit raises m_isAddedNewOrderItem,
 * which stays set until a queued scroll has run.
 */
#include "app/view_mobile/screens/order_detail/order_check_screen.h"

#include "app/application/authentication/authentication_bloc.h"
#include "app/application/catalog/catalog_bloc.h"
#include "app/application/customer/customer_bloc.h"
#include "app/application/order_detail/order_detail_bloc.h"
#include "app/application/order_update/order_update_bloc.h"
#include "app/application/pos/pos_bloc.h"
#include "app/application/top_detail/top_detail_bloc.h"
#include "app/core/translator.h"
#include "app/view_mobile/common/app_bar.h"
#include "app/view_mobile/common/common_style.h"
#include "app/view_mobile/common/feature_wrapper.h"
#include "app/view_mobile/screens/order_detail/menu_list.h"
#include "app/view_mobile/screens/order_detail/top_detail.h"
#include "app/view_mobile/shell/app.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace brevane::mobile {

OrderCheckScreen::OrderCheckScreen(OrderKey key, QWidget *parent)
    : QWidget(parent), m_key(std::move(key)),
      m_orderDetail(makeBloc<OrderDetailBloc>(App::instance().posBloc().pos())),
      m_topDetail(makeBloc<TopDetailBloc>()), m_catalog(makeBloc<CatalogBloc>()),
      m_orderUpdate(makeBloc<OrderUpdateBloc>()), m_customer(makeBloc<CustomerBloc>())
{
    setObjectName(QStringLiteral("OrderCheckScreen"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    m_bar = new AppBar(brevane::tr(QStringLiteral("title.orderCheck")) + QStringLiteral(" - ") +
                           QString::number(m_key.orderCode),
                       false, this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_bar);
    m_top = new TopDetail(m_key, m_topDetail.get(), m_orderUpdate.get(), m_orderDetail.get(), this);
    column->addWidget(m_top);
    // A fixed slot in the column: a replacement list lands between the header and the print button
    // without touching the outer layout.
    m_listHolder = new QWidget(this);
    new QVBoxLayout(m_listHolder);
    m_listHolder->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_listHolder, 1);
    // Owned by the screen, not by a list, so it outlives each list that is swapped out.
    m_scrollController = new MenuListScrollController(this);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(8, 4, 8, 8);
    m_print = commonButton(brevane::tr(QStringLiteral("action.printCheck")), this);
    m_print->setObjectName(QStringLiteral("action.printCheck"));
    m_print->setMinimumHeight(44);
    m_print->setMinimumWidth(120);
    m_printWrapper = new FeatureWrapper(QStringLiteral("PAYMENT_BUTTON"), m_print, nullptr,
                                        &App::instance().appFeatureBloc(), this);
    row->addStretch(1);
    row->addWidget(m_printWrapper);
    row->addStretch(1);
    column->addLayout(row);
    // The user is read at the click, so a sign-in made after the screen opened is the one used.
    connect(m_print, &QPushButton::clicked, this, [this] {
        m_orderDetail->add(
            order_detail::PrintCheckRequested{App::instance().authenticationBloc().state().user});
    });

    // The first list exists before onState is connected; an order that turns out to be in
    // "CheckBill" swaps it for a read-only one when it loads.
    rebuildList(true);
    connect(m_orderDetail.get(), &BlocBase::stateChanged, this, &OrderCheckScreen::onState);
    m_orderDetail->add(GetOrderDetailList{loadParameters(m_key)});
    m_topDetail->add(ETopDetailGet{m_key});
}

OrderCheckScreen::~OrderCheckScreen()
{
    // Must come first, so that no state change reaches onState while the widgets it uses are being
    // deleted.
    disconnect(m_orderDetail.get(), nullptr, this, nullptr);
    // The list follows the holders; it goes first.
    delete m_listHolder;
    // Holds raw pointers to three of the blocs. Left to QWidget's destructor, it would be deleted
    // only after those members were gone.
    delete m_top;
}

QVariantMap OrderCheckScreen::loadParameters(const OrderKey &key)
{
    return {{QStringLiteral("store_code"), key.storeCode},
            {QStringLiteral("table_code"), key.tableCode},
            {QStringLiteral("open_date"), key.openDate},
            {QStringLiteral("order_sequence"), key.orderCode},
            {QStringLiteral("order_check_screen"), true}};
}

void OrderCheckScreen::mousePressEvent(QMouseEvent *event)
{
    // A tap outside a text field closes the on-screen keyboard.
    QWidget *focus = QApplication::focusWidget();
    if (focus && isAncestorOf(focus) &&
        (qobject_cast<QLineEdit *>(focus) || qobject_cast<QTextEdit *>(focus) ||
         qobject_cast<QAbstractSpinBox *>(focus)))
        focus->clearFocus();
    QWidget::mousePressEvent(event);
}

void OrderCheckScreen::rebuildList(bool editable)
{
    // The flag stops re-entry: m_list and m_listEditable keep their old values until the build
    // ends, so a nested onState would otherwise start another list. With the same mode the current
    // list stays.
    if (m_buildingList || (m_list && m_listEditable == editable))
        return;
    // Building a line list tells the holder, which answers with a state at once.
    const QScopedValueRollback<bool> building(m_buildingList, true);
    if (m_list) {
        // Deletion waits for the event loop because this can run inside a state change the old
        // list is also handling; hiding it frees its space at once.
        m_list->hide();
        m_list->deleteLater();
    }
    MenuListOptions options;
    options.onTap = [](qsizetype) {};
    options.editable = editable;
    options.scrollController = m_scrollController;
    // If the state is not Loaded yet, the flag alone remains and onState scrolls when the order
    // arrives.
    options.onAfterChange = [this] {
        m_isAddedNewOrderItem = true;
        // The holder may have shown the changed order already.
        if (holds_alternative<order_detail::Loaded>(m_orderDetail->state()))
            scrollToEnd();
    };
    options.showPrices = false;
    m_list = new MenuList(m_orderDetail.get(), options, m_listHolder);
    m_listHolder->layout()->addWidget(m_list);
    m_listEditable = editable;
}

void OrderCheckScreen::onState()
{
    const auto *loaded = get_if<order_detail::Loaded>(&m_orderDetail->state());
    if (!loaded)
        return;
    // Loaded without an order counts as editable; only the status "CheckBill" gives false.
    rebuildList(!(loaded->order && loaded->order->status == QStringLiteral("CheckBill")));
    if (m_isAddedNewOrderItem)
        scrollToEnd();
}

void OrderCheckScreen::scrollToEnd()
{
    // Past the last line, once the new rows are laid out.
    QPointer<OrderCheckScreen> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->m_list)
            return;
        // Counted when the timer fires, so five rows scroll to index 4 and an empty list does not
        // scroll.
        const qsizetype count = self->m_list->rows().size();
        if (count > 0)
            self->m_scrollController->scrollToIndex(count - 1);
        // One edit can queue two scrolls, from onAfterChange and from onState; the first clears
        // the flag, so the second is not counted.
        if (self->m_isAddedNewOrderItem)
            ++self->m_scrollsToEnd;
        self->m_isAddedNewOrderItem = false;
    });
}

} // namespace brevane::mobile
