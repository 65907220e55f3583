/*
 * Lays out the left header's controls and decides which of them can be used. Each change of the
 * mode or the order runs follow(), which asks canChangePrice() and canPrintCheck() and passes the
 * answers to the buttons. The actions ask the same tests again when they run, then send a request
 * to the table-order holder; the price change gets its value from a dialog first.
 */
#include "app/view_desktop/screens/order/left_header/left_header_group_button_widget.h"

#include "app/application/authentication/authentication_bloc.h"
#include "app/application/order_action_button/order_action_button_bloc.h"
#include "app/application/table_order/table_order_bloc.h"
#include "app/core/translator.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/screens/order/left_header/left_header_button.h"
#include "app/view_desktop/screens/order/left_header/sold_out_button_widget.h"
#include "app/widgets/authorization/authorization_dialogs.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>

namespace brevane {

LeftHeaderGroupButtonWidget::LeftHeaderGroupButtonWidget(OrderActionButtonBloc &mode,
                                                         TableOrderBloc &order, QWidget *parent)
    : QWidget(parent), m_mode(&mode), m_order(&order)
{
    setObjectName(QStringLiteral("leftHeaderGroup"));
    auto *row = new QHBoxLayout(this);
    const int gap = WindowHelper::adaptiveSize(6);
    row->setContentsMargins(gap, gap, gap, gap);
    row->setSpacing(gap);

    // No authentication holder is passed, so the guard inside falls back to the application's.
    m_soldOut = new SoldOutButtonWidget(mode, nullptr, this);
    row->addWidget(m_soldOut);

    // The price tap calls a member and so needs the header itself. Resend and order check need the
    // order holder alone and capture a guard to that.
    QPointer<LeftHeaderGroupButtonWidget> self(this);
    m_priceChange = new AuthorizeWrapper(
        new LeftHeaderButton(brevane::tr(QStringLiteral("action.priceChange")),
                             QStringLiteral("price-change.png")),
        ScreenRoleRequiredName::orderTablePriceChange, AuthorizeWrapper::Options::tap([self] {
            if (self)
                self->changePrice();
        }),
        this);
    m_priceChange->setObjectName(QStringLiteral("priceChangeButton"));
    row->addWidget(m_priceChange);
    // The stretch pushes resend and order check to the right edge.
    row->addStretch(1);

    QPointer<TableOrderBloc> holder(&order);
    m_resend = new AuthorizeWrapper(
        new LeftHeaderButton(brevane::tr(QStringLiteral("action.resend")),
                             QStringLiteral("printer.png")),
        ScreenRoleRequiredName::orderDetail, AuthorizeWrapper::Options::tap([holder] {
            if (holder)
                holder->add(ResendRequest{});
        }),
        this);
    m_resend->setObjectName(QStringLiteral("resendButton"));
    row->addWidget(m_resend);

    m_orderCheck = new AuthorizeWrapper(
        new LeftHeaderButton(brevane::tr(QStringLiteral("action.orderCheck")),
                             QStringLiteral("printer.png")),
        ScreenRoleRequiredName::orderDetail, AuthorizeWrapper::Options::tap([holder] {
            // Asked again at the tap, since the order may have changed after the button was last
            // enabled.
            if (!holder || !canPrintCheck(*holder))
                return;
            // Stays empty when the application has no authentication holder; the check is
            // requested all the same.
            std::optional<User> user;
            if (AuthenticationBloc *auth = AuthorizationDialogs::appAuthenticationBloc())
                user = auth->state().user;
            holder->add(PrintCheckRequested{user});
        }),
        this);
    m_orderCheck->setObjectName(QStringLiteral("orderCheckButton"));
    row->addWidget(m_orderCheck);

    connect(m_mode, &BlocBase::stateChanged, this, &LeftHeaderGroupButtonWidget::follow);
    connect(m_order, &BlocBase::stateChanged, this, &LeftHeaderGroupButtonWidget::follow);
    // The signals report later changes, so the first state is read by hand.
    follow();
}

bool LeftHeaderGroupButtonWidget::canChangePrice(const TableOrderBloc &order)
{
    const qsizetype index = order.selectedIndex();
    // No selection or an outdated one counts as no line: with two lines, index 2 is refused before
    // it is used.
    if (!order.order() || index < 0 || index >= order.order()->items.size())
        return false;
    const OrderItem &line = order.order()->items[index];
    // A line without a product cannot be repriced.
    return line.product && line.product->isPriceChange;
}

bool LeftHeaderGroupButtonWidget::canPrintCheck(const TableOrderBloc &order)
{
    if (!order.order())
        return false;
    // One line that was already sent is enough, whatever else is new. An order without lines gives
    // false.
    for (const OrderItem &line : order.order()->items) {
        if (!line.isNew)
            return true;
    }
    return false;
}

void LeftHeaderGroupButtonWidget::follow()
{
    if (!m_order)
        return;
    const bool price = canChangePrice(*m_order);
    // Both are needed: the wrapper's flag keeps a disabled control from asking for a password, and
    // the child's enabled state is what LeftHeaderButton paints its grey from.
    m_priceChange->setDisable(!price);
    m_priceChange->child()->setEnabled(price);
    const bool check = canPrintCheck(*m_order);
    m_orderCheck->setDisable(!check);
    m_orderCheck->child()->setEnabled(check);
}

void LeftHeaderGroupButtonWidget::changePrice()
{
    if (!m_order || !canChangePrice(*m_order))
        return;
    QPointer<TableOrderBloc> holder(m_order);
    // Fixed when the dialog opens, so selecting another line meanwhile does not redirect the
    // price.
    const qsizetype index = m_order->selectedIndex();
    DialogService::dialogPriceChange(this, [holder, index](qint64 price) {
        if (holder)
            holder->add(SetPriceToOrderItemRequest{index, price, false, false});
    });
}

} // namespace brevane
