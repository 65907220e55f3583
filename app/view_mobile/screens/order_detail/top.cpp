/*
 * Draws an order header from values fixed at construction and passes taps on its row to the
 * caller's callbacks. The constructor builds the captions and the row, then ties the row's five
 * signals to the handlers. The table, guest and customer handlers give up early without their
 * callback. No handler writes a result back into the row or into m_customer, so the header keeps
 * its first values.
 */
#include "app/view_mobile/screens/order_detail/top.h"

#include "app/core/translator.h"
#include "app/view_mobile/dialogs/popup_update_field.h"
#include "app/view_mobile/routes/customer_openers.h"
#include "app/view_mobile/screens/order_detail/order_header_row.h"
#include "app/view_mobile/shell/app.h"

#include <QPointer>
#include <QVBoxLayout>

namespace brevane::mobile {

Top::Top(QString tableName, qint64 guest, std::optional<Customer> customer, QString time,
         TopCallbacks callbacks, QWidget *parent)
    : QWidget(parent), m_customer(std::move(customer)), m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("Top"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The row copies m_customer, not the parameter, which the initializer list has already moved
    // from. The handlers need the member again later.
    m_row = new OrderHeaderRow({.tableCaption = tableCaption(tableName),
                                .tableImage = true,
                                .guestCaption = guestCaption(guest),
                                .time = std::move(time),
                                .customer = m_customer,
                                .customerShownOnly = std::nullopt},
                               this);
    layout->addWidget(m_row);
    connect(m_row, &OrderHeaderRow::tableTapped, this, &Top::handleUpdateTable);
    connect(m_row, &OrderHeaderRow::guestTapped, this, &Top::handleUpdateGuest);
    connect(m_row, &OrderHeaderRow::staffTapped, this, &Top::handleChangeStaff);
    connect(m_row, &OrderHeaderRow::recommendTapped, this, &Top::handleRecommend);
    connect(m_row, &OrderHeaderRow::customerTapped, this, &Top::handleChangeCustomer);
}

QString Top::tableCaption(const QString &tableName)
{
    return tableName.isEmpty() ? brevane::tr(QStringLiteral("noData.noTableData")) : tableName;
}

QString Top::guestCaption(qint64 guest)
{
    // Zero and negative counts give the "no guest" text; 1 gives "1".
    return guest < 1 ? brevane::tr(QStringLiteral("noData.noGuestData")) : QString::number(guest);
}

void Top::handleUpdateTable()
{
    if (!m_callbacks.onChangeTable)
        return;
    // The chooser answers through a callback, by when this header may be gone; the QPointer then
    // reads null.
    QPointer<Top> self(this);
    PopupUpdateField::showDialogSelectTable(
        this, App::instance().httpErrorBloc(), brevane::tr(QStringLiteral("title.chooseTable")),
        std::nullopt, [self](const std::optional<QList<Table>> &tables) {
            // An empty list still reaches the callback here, whereas TopDetail drops it.
            if (self && tables && self->m_callbacks.onChangeTable)
                self->m_callbacks.onChangeTable(*tables);
        });
}

void Top::handleUpdateGuest()
{
    if (m_callbacks.onChangeGuest)
        m_callbacks.onChangeGuest();
}

void Top::handleChangeStaff()
{
    pushStaffSignIn(this);
}

void Top::handleRecommend()
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    // Without a callback the products chosen there are added nowhere.
    openRecommendScreen(*navigator,
                        {.customer = m_customer, .onAdd = m_callbacks.onAddProductRecommends});
}

void Top::handleChangeCustomer()
{
    // Checked before navigating, so no customer screen opens whose choice nobody would take.
    if (!m_callbacks.onChangeCustomer)
        return;
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    // The screen opens on the customer given at construction, even after an earlier choice was
    // passed to onChangeCustomer.
    openCustomerScreen(*navigator, {.kind = customerScreenFor(m_customer),
                                    .customer = m_customer,
                                    .onSelect = m_callbacks.onChangeCustomer,
                                    .onRecommend = m_callbacks.onAddProductRecommends});
}

} // namespace brevane::mobile
