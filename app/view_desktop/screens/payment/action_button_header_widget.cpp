/*
 * Lays out one row from the current order: two tiles and a staff block that takes the spare width,
 * then a back button at the right end. The order's values are copied into the child widgets in the
 * constructor and nothing is connected to later changes. The only control flow after that is the
 * back button, which either asks the payment holder to leave or pops the screen from the
 * navigator.
 */
#include "app/view_desktop/screens/payment/action_button_header_widget.h"

#include "app/application/payment/payment_bloc.h"
#include "app/widgets/asset_image.h"
#include "app/widgets/buttons/header_button_widget.h"
#include "app/widgets/header/staff_info_with_time.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QToolButton>

namespace brevane {

ActionButtonHeaderWidget::ActionButtonHeaderWidget(PaymentBloc *payment, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("actionButtonHeader"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(WindowHelper::adaptiveSize(4));
    // The list is checked before the current order is asked for. On the other branch the table,
    // guest and staff pointers stay null, so callers of their getters must be ready for that.
    if (payment && !payment->orders().isEmpty()) {
        const Order &order = payment->currentOrder();
        m_table = new HeaderButtonWidget(QStringLiteral("table.png"), order.tableName, 70, this);
        m_table->setObjectName(QStringLiteral("payment_table_tile"));
        m_guest = new HeaderButtonWidget(QStringLiteral("guests.png"), QString::number(order.guest),
                                         70, this);
        m_guest->setObjectName(QStringLiteral("payment_guest_tile"));
        // Nothing between the window and the header fills a background: the buttons are shown
        // on the window's colour.
        m_table->setGround(palette().color(QPalette::Window));
        m_guest->setGround(palette().color(QPalette::Window));
        StaffInfoWithTime::Options options;
        options.nameFontSize = 14;
        options.timeFontSize = 12;
        options.caption = order.displayStartTime();
        m_staff = new StaffInfoWithTime(options, this);
        row->addWidget(m_table);
        row->addWidget(m_guest);
        row->addWidget(m_staff, 1);
    } else {
        // Stands in for the staff block's stretch, so the back button keeps its place at the right
        // edge.
        row->addStretch(1);
    }
    m_back = new QToolButton(this);
    m_back->setObjectName(QStringLiteral("payment_back_button"));
    m_back->setAutoRaise(true);
    m_back->setCursor(Qt::PointingHandCursor);
    m_back->setIcon(QIcon(AssetImage::load(QStringLiteral("back.png"))));
    const int side = WindowHelper::adaptiveSize(45);
    // Integer arithmetic: a side of 45 gives an icon of 30.
    m_back->setIconSize(QSize(side * 2 / 3, side * 2 / 3));
    m_back->setFixedSize(side, side);
    // Guarded pointers turn null when their object is destroyed, so a click never reaches a holder
    // that went away before this widget.
    QPointer<QWidget> self(this);
    QPointer<PaymentBloc> holder(payment);
    connect(m_back, &QToolButton::clicked, this, [self, holder] {
        if (!self)
            return;
        // After a payment whose outcome is unknown the holder reads the server first; the screen
        // closes on its answer (or goes to the floor when the payment was recorded).
        if (holder && holder->isPaymentOutcomeUnknown()) {
            holder->add(LeavePaymentRequest{});
            return;
        }
        // Also reached with a null or destroyed holder, so the screen can still be left. Without a
        // navigator the click does nothing.
        if (Navigator *navigator = Navigator::of(self))
            navigator->pop();
    });
    row->addWidget(m_back);
}

} // namespace brevane
