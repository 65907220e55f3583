/*
 * Switches sold-out mode with two buttons that share one place, a guarded one for switching on and
 * a plain one for switching off. Both send the same press to the mode holder and change nothing
 * themselves; follow() swaps them once the holder's state has changed.
 */
#include "app/view_desktop/screens/order/left_header/sold_out_button_widget.h"

#include "app/application/order_action_button/order_action_button_bloc.h"
#include "app/core/translator.h"
#include "app/view_desktop/screens/order/left_header/left_header_button.h"
#include "app/widgets/authorization/authorize_wrapper.h"

#include <QHBoxLayout>

namespace brevane {

SoldOutButtonWidget::SoldOutButtonWidget(OrderActionButtonBloc &mode,
                                         AuthenticationBloc *authentication, QWidget *parent)
    : QWidget(parent), m_mode(&mode)
{
    setObjectName(QStringLiteral("soldOutButton"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    const QString label = brevane::tr(QStringLiteral("action.soldOutRestock"));
    QPointer<OrderActionButtonBloc> holder(&mode);
    // One handler serves both buttons, and its guard makes a tap harmless once the holder has
    // gone.
    auto press = [holder] {
        if (holder)
            holder->add(SoldOutButtonPress{});
    };
    AuthorizeWrapper::Options options = AuthorizeWrapper::Options::tap(press);
    options.authenticationBloc = authentication;
    m_on = new AuthorizeWrapper(new LeftHeaderButton(label, QStringLiteral("sold-out.png")),
                                ScreenRoleRequiredName::orderDetailItemDelete, options, this);
    m_on->setObjectName(QStringLiteral("soldOutButtonOn"));
    m_off = new LeftHeaderButton(label, QStringLiteral("cancel-2.png"), this);
    m_off->setObjectName(QStringLiteral("soldOutButtonOff"));
    // Set once and for good, as this button shows only while the mode is on.
    m_off->setPressedLook(true);
    connect(m_off, &QAbstractButton::clicked, this, press);
    row->addWidget(m_on);
    row->addWidget(m_off);
    connect(m_mode, &BlocBase::stateChanged, this, &SoldOutButtonWidget::follow);
    follow();
}

QWidget *SoldOutButtonWidget::tapTarget() const
{
    // isVisible() is false as long as a parent is hidden, so the mode is asked as well; before the
    // screen shows, the answer is still right.
    return m_off->isVisible() || (m_mode && m_mode->isSoldOutMode()) ? static_cast<QWidget *>(m_off)
                                                                     : m_on;
}

void SoldOutButtonWidget::follow()
{
    // A holder that has gone counts as mode off, which leaves the guarded button showing.
    const bool on = m_mode && holds_alternative<SoldOutButtonPressed>(m_mode->state());
    m_on->setVisible(!on);
    m_off->setVisible(on);
}

} // namespace brevane
