#pragma once

#include "app/application/catalog/catalog_bloc.h"
#include "app/application/customer/customer_bloc.h"
#include "app/application/keyboard/keyboard_bloc.h"
#include "app/bloc/bloc.h"
#include "app/domain/customer/customer.h"
#include "app/domain/order/order.h"
#include "app/widgets/overlay_dialog.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace brevane {

class SelectOneToggleButton;

// The customer part of the guest dialog: the search above the region row, the card beside the
// keypad and the panels under them. The desktop view builds it on the dialog's customer holder;
// a part left null is not shown.
struct TableGuestCustomerPart
{
    QWidget *search = nullptr;
    QWidget *card = nullptr;
    QWidget *panels = nullptr;
};
using TableGuestCustomerPartBuilder =
    std::function<TableGuestCustomerPart(CustomerBloc *customerBloc, bool showSearch)>;
// Installs the builder of the customer part (the desktop view does so when it is loaded); none
// leaves the dialog without one.
void setTableGuestCustomerPartBuilder(TableGuestCustomerPartBuilder builder);

// What the guest-information dialog hands back on OK.
struct TableGuestResult
{
    // The region chosen in the dialog; the one passed in when none was chosen.
    QString regionCode;
    // The customer selected in the dialog, none when none is selected.
    std::optional<Customer> customer;
    // The number on the guest-count keypad.
    qint64 numberOfGuest = 0;

    bool operator==(const TableGuestResult &) const = default;
};

// The guest-information dialog of an open table: the number of guests on its own keypad, the
// region of the guests and the customer of the order. It works on holders of its own, so nothing
// the staff does in it reaches the caller's order unless OK hands it back. It covers the caller's
// window; a tap outside does not close it.
class TableGuestDialog : public OverlayDialog
{
    Q_OBJECT
public:
    TableGuestDialog(qint64 numberOfGuest, QString regionCode, bool showCustomer,
                     std::optional<Order> order, QWidget *parent = nullptr);
    ~TableGuestDialog() override;

    // The result the dialog would hand back now.
    TableGuestResult result() const;
    // Applies the keypad and closes with OK.
    void confirm();

    KeyboardBloc *keyboardBloc() const { return m_keyboard.get(); }
    CustomerBloc *customerBloc() const { return m_customer.get(); }
    CatalogBloc *catalogBloc() const { return m_catalog.get(); }
    QString selectedRegionCode() const { return m_selectedRegion; }
    SelectOneToggleButton *regionButtons() const { return m_regionButtons; }
    const TableGuestCustomerPart &customerPart() const { return m_customerPart; }

    static constexpr int kWidth = 800;

protected:
    // The dialog is closed by its buttons only.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showRegions();

    BlocPtr<KeyboardBloc> m_keyboard;
    BlocPtr<CustomerBloc> m_customer;
    BlocPtr<CatalogBloc> m_catalog;
    QString m_regionCode;
    // The region the guests were given in the dialog, first the one passed in.
    QString m_selectedRegion;
    QVBoxLayout *m_regionRow = nullptr;
    SelectOneToggleButton *m_regionButtons = nullptr;
    TableGuestCustomerPart m_customerPart;
};

using TableGuestConfirm = std::function<void(const TableGuestResult &result, QWidget *context)>;

// Opens the guest-information dialog over `context` and finishes when it has closed. On OK,
// `onConfirm` is called after the dialog has closed; on Cancel it is not called.
// `showCustomer`: whether the customer feature is active (the app feature "CUSTOMER_CRM_BUTTON").
QCoro::Task<> openTableGuestDialog(QWidget *context, qint64 numberOfGuest, QString regionCode,
                                   bool showCustomer, TableGuestConfirm onConfirm,
                                   std::optional<Order> order);

} // namespace brevane
