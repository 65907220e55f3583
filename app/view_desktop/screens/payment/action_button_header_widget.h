#pragma once

#include <QWidget>

class QToolButton;

namespace brevane {

class HeaderButtonWidget;
class PaymentBloc;
class StaffInfoWithTime;

// The head of the payment screen's right column: the table and guest tiles of the current order
// (display only), the signed-in staff member with the order's open time, and the back button.
// It reads the order once, when it is built.
class ActionButtonHeaderWidget : public QWidget
{
    Q_OBJECT
public:
    // Without orders only the back button is shown.
    ActionButtonHeaderWidget(PaymentBloc *payment, QWidget *parent = nullptr);

    HeaderButtonWidget *tableTile() const { return m_table; }
    HeaderButtonWidget *guestTile() const { return m_guest; }
    StaffInfoWithTime *staff() const { return m_staff; }
    QToolButton *backButton() const { return m_back; }

private:
    HeaderButtonWidget *m_table = nullptr;
    HeaderButtonWidget *m_guest = nullptr;
    StaffInfoWithTime *m_staff = nullptr;
    QToolButton *m_back = nullptr;
};

} // namespace brevane
