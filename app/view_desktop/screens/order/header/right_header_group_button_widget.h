#pragma once

#include "app/application/table/table_state.h"
#include "app/widgets/order/table_guest_dialog.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QHBoxLayout;

namespace brevane {

class HeaderButtonWidget;
class KeyButton;
class KeyboardBloc;
class StaffInfoWithTime;
class TableOrderBloc;

// The header above the order lines, left to right: the table button (moves the order to other
// tables through the table chooser), the guests button (the guest-information dialog), the
// signed-in staff member above the order's start time, the back button and the settings button.
// Both header buttons ask for the order-detail role. While the order's customer loads, the guests
// button is a disabled spinner. Barcode scanning is paused while the guest and switch-staff
// dialogs are open.
class RightHeaderGroupButtonWidget : public QWidget
{
    Q_OBJECT
public:
    struct Arguments
    {
        QString tableName;
        QString guestText;
        qint64 guestCount = 0;
        // The guests' region, used when the table-order holder has none.
        QString regionCode;
        // Handed back by the back button as the order screen's result.
        QString currentArea;
        // Shown below the staff name; the live clock while it is empty.
        QString startTime;
        // Called with the first chosen table's name and code once the order has moved there.
        std::function<void(const QString &name, const QString &id)> onTableChanged;
        // Called with what the guest-information dialog handed back on OK.
        TableGuestConfirm onGuestInformationChanged;
    };

    // `tableOrder` and `guestKeyboard` are the order screen's and must outlive the header.
    RightHeaderGroupButtonWidget(Arguments arguments, TableOrderBloc &tableOrder,
                                 KeyboardBloc &guestKeyboard, QWidget *parent = nullptr);

    // The order screen hands its current values in at each redraw.
    void setArguments(Arguments arguments);
    const Arguments &arguments() const { return m_arguments; }

    bool isLoading() const { return m_loading; }
    HeaderButtonWidget *tableButton() const { return m_tableButton; }
    // Null while the spinner stands in for it.
    HeaderButtonWidget *guestButton() const { return m_guestButton; }
    QWidget *guestSpinner() const { return m_guestSpinner; }
    StaffInfoWithTime *staffInfo() const { return m_staff; }
    KeyButton *backButton() const { return m_back; }
    KeyButton *settingButton() const { return m_setting; }

    // What the buttons do (the table and guests buttons after the role check).
    void openTableChooser();
    QCoro::Task<> openGuestInformation();
    void goBack();

private:
    void onTableOrderState();
    void onGuestKeyboardState();
    void rebuildTableButton();
    void rebuildGuestButton();
    void rebuildStaff();
    // Adds the move and, once the holder reports it done, tells the order screen.
    void moveTo(const TableList &chosen);

    Arguments m_arguments;
    QPointer<TableOrderBloc> m_tableOrder;
    QPointer<KeyboardBloc> m_guestKeyboard;
    bool m_loading = false;
    QHBoxLayout *m_row;
    HeaderButtonWidget *m_tableButton = nullptr;
    HeaderButtonWidget *m_guestButton = nullptr;
    QWidget *m_guestSpinner = nullptr;
    QWidget *m_guestSlot = nullptr;
    StaffInfoWithTime *m_staff = nullptr;
    QWidget *m_staffSlot = nullptr;
    KeyButton *m_back = nullptr;
    KeyButton *m_setting = nullptr;
};

} // namespace brevane
