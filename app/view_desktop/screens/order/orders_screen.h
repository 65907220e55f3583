#pragma once

#include "app/bloc/bloc.h"
#include "app/domain/catalog/product.h"
#include "app/domain/customer/customer.h"
#include "app/domain/table/table.h"
#include "app/view_desktop/screens/order/order_screen_arguments.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QVBoxLayout;

namespace brevane {

class BarcodeKeyListener;
class BottomGroupWidget;
class ListOrderItemWidget;
class RightHeaderGroupButtonWidget;
class CatalogBloc;
class CategoriesGroupWidget;
class CustomerBloc;
class KeyboardBloc;
class LeftHeaderGroupButtonWidget;
class OrderActionButtonBloc;
class ProductsGroupWidget;
class TableOrderBloc;
class TotalPriceGroupWidget;

// The desktop order screen ("/order"): the order of one table (or of a recalled order, or a new
// order without a table) with the catalog on the left and the order's header, lines, total and
// keypad on the right. It owns the six holders of the editing and wires them together: product
// taps and scans go to the catalog holder, whose results become lines of the table-order holder;
// the table-order holder's one-off states open the reason dialog, close the screen after a send
// or go on to the payment.
class OrdersScreen : public QWidget
{
    Q_OBJECT
public:
    // The guest dialog of a new order. It opens the table on the table-order holder itself and
    // hands [guest count, region code] to `setSizeOfGuest`, or an empty list when it was
    // cancelled.
    using GuestDialog = std::function<void(
        OrdersScreen &screen, std::function<void(const QVariantList &)> setSizeOfGuest)>;
    // Replaces the guest dialog (tests); none restores the screen's own.
    static void setGuestDialog(GuestDialog dialog);

    explicit OrdersScreen(OrderScreenArguments arguments, QWidget *parent = nullptr);
    ~OrdersScreen() override;

    const OrderScreenArguments &arguments() const { return m_arguments; }
    const Table &table() const { return m_table; }
    QString tableName() const { return m_tableName; }
    qint64 sizeOfGuest() const { return m_sizeOfGuest; }
    QString sizeOfGuestText() const { return m_sizeOfGuestText; }
    QString regionCode() const { return m_regionCode; }
    QString startTime() const { return m_startTime; }

    OrderActionButtonBloc &orderActionButtonBloc() const { return *m_orderActionButtonBloc; }
    CatalogBloc &catalogBloc() const { return *m_catalogBloc; }
    CustomerBloc &customerBloc() const { return *m_customerBloc; }
    TableOrderBloc &tableBloc() const { return *m_tableBloc; }
    KeyboardBloc &keyboardQuantityBloc() const { return *m_keyboardQuantityBloc; }
    KeyboardBloc &keyboardBloc() const { return *m_keyboardBloc; }

    LeftHeaderGroupButtonWidget *leftHeader() const { return m_leftHeader; }
    ProductsGroupWidget *products() const { return m_products; }
    CategoriesGroupWidget *categories() const { return m_categories; }
    TotalPriceGroupWidget *totalBar() const { return m_totalBar; }
    RightHeaderGroupButtonWidget *rightHeader() const { return m_rightHeader; }
    ListOrderItemWidget *orderLines() const { return m_orderLines; }
    BottomGroupWidget *bottomGroup() const { return m_bottomGroup; }
    QDialog *toppingDialog() const { return m_toppingDialog; }
    BarcodeKeyListener *barcodeListener() const { return m_barcode; }

    // The header values, from [guest count, region code] or [guest count, region code, start
    // time]; an empty list (a cancelled guest dialog) clears them and goes back to the back route.
    void setSizeOfGuest(const QVariantList &values);
    void setRegionCode(const QString &code);
    // A product tapped in the grid or scanned.
    void onPressProduct(const Product &product);
    // A scanned product: the sold-out notice outside sold-out mode, else as a tap.
    void submitScanData(const Product &product);
    // A code the barcode listener read.
    void onBarcode(const QString &code);
    QDialog *openDialogNotifySoldOutItem(const QString &message);
    // The header's callbacks: the order moved to another table; the guests, region or customer
    // changed.
    void onTableChanged(const QString &name, const QString &id);
    void onGuestInformationChanged(qint64 numberOfGuest, const QString &regionCode,
                                   const std::optional<Customer> &customer);

    // The port the second display listens on (tests point it elsewhere).

Q_SIGNALS:
    // The header values changed.
    void headerChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildLayout();
    QCoro::Task<> start();
    void isInitTable();
    // The table's order is to be read from the server (a table with an order, a recalled one).
    bool loadsAnOrder() const;
    // Signed in again after the server refused the sign-in: what it refused goes again (the
    // table's opening, the order's read, the catalog); cancelled, the screen leaves when it has
    // no order to show.
    void goOnAfterSignIn();
    void dropAfterCancelledSignIn();
    void fetchGeneralInformationTable();
    void openGuestDialog();
    void onTableOrderState();
    // Staff decide whether the lines of a sending of unknown outcome go again (LostSendingUnknown).
    // The order could not be read (and the staff were told): without an order read before, the
    // screen leaves.
    void orderNotRead();
    void askAboutLostSending(const QStringList &lines, bool isPayment);
    void afterSending();
    void onCatalogState();
    void openReasonDialog(bool wholeLine, qint64 quantity);
    void openToppingDialog();
    void observerOrderNext();
    void closeScreen(const QVariant &result);
    void showHeader();
    // The product with the stock the open order leaves of it.
    Product withStockLeft(const Product &product) const;
    QCoro::Task<> openNote(std::function<void()> onClosed);

    OrderScreenArguments m_arguments;
    Table m_table;
    QString m_tableName;
    qint64 m_sizeOfGuest = 0;
    QString m_sizeOfGuestText;
    QString m_regionCode;
    QString m_startTime;

    BlocPtr<OrderActionButtonBloc> m_orderActionButtonBloc;
    BlocPtr<CatalogBloc> m_catalogBloc;
    BlocPtr<CustomerBloc> m_customerBloc;
    BlocPtr<TableOrderBloc> m_tableBloc;
    BlocPtr<KeyboardBloc> m_keyboardQuantityBloc;
    BlocPtr<KeyboardBloc> m_keyboardBloc;

    LeftHeaderGroupButtonWidget *m_leftHeader = nullptr;
    ProductsGroupWidget *m_products = nullptr;
    CategoriesGroupWidget *m_categories = nullptr;
    TotalPriceGroupWidget *m_totalBar = nullptr;
    RightHeaderGroupButtonWidget *m_rightHeader = nullptr;
    ListOrderItemWidget *m_orderLines = nullptr;
    BottomGroupWidget *m_bottomGroup = nullptr;
    QPointer<QDialog> m_toppingDialog;
    BarcodeKeyListener *m_barcode = nullptr;

    bool m_firstShow = true;
    bool m_started = false;
    bool m_guestDialogDue = false;
    bool m_closing = false;
    // A guest update is on its way: the header follows the order once the holder answers.
    bool m_guestUpdatePending = false;
};

} // namespace brevane
