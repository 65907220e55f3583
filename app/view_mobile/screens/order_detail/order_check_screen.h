#pragma once

#include "app/bloc/bloc.h"
#include "app/domain/order/order_key.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class QPushButton;

namespace brevane {
class CatalogBloc;
class CustomerBloc;
class OrderDetailBloc;
class OrderUpdateBloc;
class TopDetailBloc;
} // namespace brevane

namespace brevane::mobile {

class AppBar;
class FeatureWrapper;
class MenuList;
class MenuListScrollController;
class TopDetail;

// A review of one open order with its lines summarised as for a bill check, on holders of its own:
// the header, the lines without prices (editable unless the order is in "CheckBill"; edits stay
// in this screen's copy and never reach the server) and "action.printCheck" behind the store
// feature "PAYMENT_BUTTON". After an edit the list comes to its end at the next loaded order.
class OrderCheckScreen : public QWidget
{
    Q_OBJECT
public:
    explicit OrderCheckScreen(OrderKey key, QWidget *parent = nullptr);
    ~OrderCheckScreen() override;

    const OrderKey &orderKey() const { return m_key; }
    OrderDetailBloc &orderDetailBloc() const { return *m_orderDetail; }
    TopDetailBloc &topDetailBloc() const { return *m_topDetail; }
    AppBar *appBar() const { return m_bar; }
    TopDetail *topDetail() const { return m_top; }
    MenuList *menuList() const { return m_list; }
    QPushButton *printCheckButton() const { return m_print; }
    FeatureWrapper *printCheckWrapper() const { return m_printWrapper; }
    bool isAddedNewOrderItem() const { return m_isAddedNewOrderItem; }
    // How many times the list was brought to its end after a change.
    int scrollsToEnd() const { return m_scrollsToEnd; }

    static QVariantMap loadParameters(const OrderKey &key);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void onState();
    void rebuildList(bool editable);
    void scrollToEnd();

    OrderKey m_key;
    BlocPtr<OrderDetailBloc> m_orderDetail;
    BlocPtr<TopDetailBloc> m_topDetail;
    BlocPtr<CatalogBloc> m_catalog;
    BlocPtr<OrderUpdateBloc> m_orderUpdate;
    BlocPtr<CustomerBloc> m_customer;
    AppBar *m_bar;
    TopDetail *m_top;
    QWidget *m_listHolder;
    MenuListScrollController *m_scrollController;
    MenuList *m_list = nullptr;
    bool m_listEditable = false;
    bool m_buildingList = false;
    QPushButton *m_print;
    FeatureWrapper *m_printWrapper;
    bool m_isAddedNewOrderItem = false;
    int m_scrollsToEnd = 0;
};

} // namespace brevane::mobile
