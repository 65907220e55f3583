#pragma once

#include "app/bloc/bloc.h"
#include "app/domain/order/order_key.h"
#include "app/domain/order/send_order_item_param.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;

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
class BodyBillCheck;

// Body and Bottom share their names with other screens' parts: they live in their own namespace.
namespace order_detail_screen {

// The bar under the line list: "Total: " and the order's total at the POS currency's digits.
class Bottom : public QWidget
{
    Q_OBJECT
public:
    explicit Bottom(QWidget *parent = nullptr);
    void setTotal(double total, int decimalDigits);
    // No amount while the order is being read, nor after a read that failed.
    void clearTotal();
    QString totalText() const;

private:
    QLabel *m_label;
    QLabel *m_total;
};

} // namespace order_detail_screen

class OrderDetailScreen;

namespace order_detail_screen {

// What the order detail screen shows under its bar: the bill-check view for an order in
// "CheckBill", else the header, the editable line list, the total and the action row. It keeps the
// target of the add screen and the total current with every loaded order, sends the working
// order's changes, opens the add screen otherwise and reloads after it, and brings lines added
// at the end into view.
class Body : public QWidget
{
    Q_OBJECT
public:
    Body(OrderDetailScreen *screen, std::optional<OrderKey> key, QWidget *parent = nullptr);
    ~Body() override;

    TopDetail *topDetail() const { return m_top; }
    MenuList *menuList() const { return m_list; }
    Bottom *bottom() const { return m_bottom; }
    QPushButton *orderCheckButton() const { return m_orderCheck; }
    QPushButton *paymentButton() const { return m_payment; }
    FeatureWrapper *paymentWrapper() const { return m_paymentWrapper; }
    QPushButton *sendButton() const { return m_send; }
    QProgressBar *sendProgress() const { return m_sendBusy; }
    // The bill-check view while the order is in "CheckBill", else null.
    BodyBillCheck *billCheck() const { return m_billCheck; }
    const SendOrderItemParam &sendTarget() const { return m_target; }
    double total() const { return m_total; }
    bool isAddedNewOrderItem() const { return m_isAddedNewOrderItem; }

    // Whether the working order holds changes to send: new or changed lines, or a line whose
    // print choice differs from the one the server holds.
    static bool hasChangesToSend(const OrderDetailBloc &bloc);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void onState();
    void refreshButtons();
    void scrollToEnd();
    void navigateUpdateOrder();
    void navigateAndDisplayPurchase();
    void navigateAndDisplayPayment();
    void navigateOrderCheck();
    void showBillCheck(bool shown);

    QPointer<OrderDetailScreen> m_screen;
    std::optional<OrderKey> m_key;
    SendOrderItemParam m_target;
    double m_total = 0;
    bool m_isAddedNewOrderItem = false;
    // The order is being read from the server; nothing of it is shown yet.
    bool m_reading = false;
    QWidget *m_editing;
    TopDetail *m_top;
    MenuListScrollController *m_scrollController;
    MenuList *m_list;
    Bottom *m_bottom;
    QPushButton *m_orderCheck;
    QPushButton *m_payment;
    FeatureWrapper *m_paymentWrapper;
    QPushButton *m_send;
    QProgressBar *m_sendBusy;
    BodyBillCheck *m_billCheck = nullptr;
    bool m_buildingBillCheck = false;
};

} // namespace order_detail_screen

// The handheld screen of one open order (see Body). It creates the order's holders (lines, header,
// catalog, table and customer updates, customer) and closes them with itself; on start it loads
// the lines with the key and the cleaning flag, and the header with the key. Opened by name
// without a key it loads nothing.
class OrderDetailScreen : public QWidget
{
    Q_OBJECT
public:
    OrderDetailScreen(std::optional<OrderKey> key, bool cleaning, QWidget *parent = nullptr);
    ~OrderDetailScreen() override;

    const std::optional<OrderKey> &orderKey() const { return m_key; }
    bool cleaning() const { return m_cleaning; }
    OrderDetailBloc &orderDetailBloc() const { return *m_orderDetail; }
    TopDetailBloc &topDetailBloc() const { return *m_topDetail; }
    CatalogBloc &catalogBloc() const { return *m_catalog; }
    OrderUpdateBloc &orderUpdateBloc() const { return *m_orderUpdate; }
    CustomerBloc &customerBloc() const { return *m_customer; }
    AppBar *appBar() const { return m_bar; }
    QToolButton *moreButton() const { return m_more; }
    // The "more" menu while it is open.
    QMenu *moreMenu() const { return m_menu; }
    order_detail_screen::Body *body() const { return m_body; }

    // The parameter map of the first load.
    static QVariantMap firstLoadParameters(const OrderKey &key, bool cleaning);

private:
    void readAgainAfterSignIn();
    void openMoreMenu();

    std::optional<OrderKey> m_key;
    bool m_cleaning;
    BlocPtr<OrderDetailBloc> m_orderDetail;
    BlocPtr<TopDetailBloc> m_topDetail;
    BlocPtr<CatalogBloc> m_catalog;
    BlocPtr<OrderUpdateBloc> m_orderUpdate;
    BlocPtr<CustomerBloc> m_customer;
    AppBar *m_bar;
    QToolButton *m_more;
    QPointer<QMenu> m_menu;
    order_detail_screen::Body *m_body;
};

} // namespace brevane::mobile
