#pragma once

#include "app/domain/customer/customer.h"
#include "app/domain/order/product_recommend.h"
#include "app/domain/table/table.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace brevane::mobile {

class OrderHeaderRow;

// The changes a screen takes from its order header; each is optional, and an item whose
// callback is missing does nothing when tapped (the staff and recommendation items excepted).
struct TopCallbacks
{
    std::function<void()> onChangeGuest;
    // The tables chosen in the table chooser (possibly none); not called when it was cancelled.
    std::function<void(const QList<Table> &tables)> onChangeTable;
    // The customer chosen on the customer screen, or none.
    std::function<void(const std::optional<Customer> &customer)> onChangeCustomer;
    std::function<void(const QList<OrderItem> &lines)> onAddProductRecommends;
};

// The order header drawn from plain values: the order-creation screen before its order exists
// (all four callbacks, no time) and the receipt detail (no callbacks, the receipt's table,
// guests, customer and opening time). It shows exactly what it is given.
class Top : public QWidget
{
    Q_OBJECT
public:
    Top(QString tableName, qint64 guest, std::optional<Customer> customer, QString time,
        TopCallbacks callbacks = {}, QWidget *parent = nullptr);

    OrderHeaderRow *row() const { return m_row; }

    // The table caption: the name, or the translation of "noData.noTableData" for none.
    static QString tableCaption(const QString &tableName);
    // The guest caption: the count, or the translation of "noData.noGuestData" below 1.
    static QString guestCaption(qint64 guest);

private:
    void handleUpdateTable();
    void handleUpdateGuest();
    void handleChangeStaff();
    void handleRecommend();
    void handleChangeCustomer();

    std::optional<Customer> m_customer;
    TopCallbacks m_callbacks;
    OrderHeaderRow *m_row;
};

} // namespace brevane::mobile
