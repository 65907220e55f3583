#pragma once

#include "app/application/catalog/catalog_bloc.h"
#include "app/application/customer/customer_bloc.h"
#include "app/application/table_order/table_order_bloc.h"
#include "app/bloc/bloc.h"
#include "app/domain/pos.h"
#include "app/domain/table/table.h"
#include "app/view_desktop/dialogs/barrier_dialog.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace brevane {

class CRMCustomerCard;
class CustomerPanelArea;
class KeyboardBloc;
class SearchCustomerGroup;
class SelectOneToggleButton;

// What the guest dialog of a new order hands back on OK.
struct OpenTableGuestResult
{
    qint64 guestCount = 0;
    // Always empty: the region goes to the screen's table-order holder, not through the result.
    QString regionCode;

    bool operator==(const OpenTableGuestResult &) const = default;
};

// Called once when the dialog has closed: the result after OK, none after cancel.
using OpenTableGuestResultHandler = std::function<void(std::optional<OpenTableGuestResult>)>;

// The guest dialog of a table that has no order yet: the number of guests on the screen's guest
// keypad, their region and, optionally, a CRM customer. OK opens the table through the screen's
// table-order holder. Barcode scanning of the screen pauses while the dialog is open. The dialog
// has a customer holder, a catalog holder (for the regions) and a table-order holder (which
// remembers the customer chosen here) of its own; they close with it.
class OpenTableGuestDialog : public BarrierDialog
{
    Q_OBJECT
public:
    OpenTableGuestDialog(QWidget *context, OpenTableGuestResultHandler onResult,
                         TableOrderBloc *tableOrderBloc, QList<Table> tables,
                         KeyboardBloc *guestKeyboard, Pos pos, bool showCustomerSearch);
    ~OpenTableGuestDialog() override;

    // Opens the table and closes with the result, as "action.ok" does.
    void confirm();
    void done(int result) override;

    CustomerBloc *customerBloc() const { return m_customer.get(); }
    CatalogBloc *catalogBloc() const { return m_catalog.get(); }
    TableOrderBloc *rememberingBloc() const { return m_remembering.get(); }
    SearchCustomerGroup *searchGroup() const { return m_search; }
    CRMCustomerCard *customerCard() const { return m_card; }
    CustomerPanelArea *panels() const { return m_panels; }
    SelectOneToggleButton *regionButtons() const { return m_regionButtons; }

    static constexpr int kWidth = 800;

private:
    void showRegions();

    OpenTableGuestResultHandler m_onResult;
    QPointer<TableOrderBloc> m_tableOrder;
    QList<Table> m_tables;
    QPointer<KeyboardBloc> m_guestKeyboard;
    BlocPtr<CatalogBloc> m_catalog;
    BlocPtr<CustomerBloc> m_customer;
    BlocPtr<TableOrderBloc> m_remembering;
    std::optional<OpenTableGuestResult> m_result;
    bool m_finished = false;
    SearchCustomerGroup *m_search = nullptr;
    CRMCustomerCard *m_card = nullptr;
    CustomerPanelArea *m_panels = nullptr;
    QWidget *m_regionRow = nullptr;
    SelectOneToggleButton *m_regionButtons = nullptr;
};

// Shows the guest dialog of a new order over `context` and returns it at once; `onResult` is
// called when it closes. `tableOrderBloc` is the order screen's holder, `guestKeyboard` its guest
// keypad holder (at most 3 digits); `showCustomerSearch` is whether the app feature
// "CUSTOMER_CRM_BUTTON" is active.
OpenTableGuestDialog *initOpenTableGuestDialog(QWidget *context,
                                               OpenTableGuestResultHandler onResult,
                                               TableOrderBloc *tableOrderBloc, QList<Table> tables,
                                               KeyboardBloc *guestKeyboard, Pos pos,
                                               bool showCustomerSearch);

} // namespace brevane
