/*
 * Builds the toggle row once, in the constructor, from the state the holder has at that moment.
 * Nothing here listens for later states, so a new state needs a new widget, while a choice travels
 * back to the holder as an event.
 */
#include "app/view_desktop/screens/payment/payment_sub_type_widget.h"

#include "app/application/payment/payment_bloc.h"
#include "app/widgets/buttons/select_one_toggle_button.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace brevane {

PaymentSubTypeWidget::PaymentSubTypeWidget(PaymentBloc &payment, QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    const PaymentState &state = payment.state();
    const bool fetched = holds_alternative<FetchPromotionsSuccess>(state) ||
                         holds_alternative<FetchPromotionsSuccessAndHideIndicator>(state);
    const PromotionPagesBySubType &bySubType = payment.promotionsBySubType();
    // Returning here leaves toggles() null. The explicit hide() keeps the widget out of sight even
    // when its parent is shown later.
    if (!fetched || bySubType.isEmpty() || !payment.isAllHaveSubType()) {
        hide();
        return;
    }
    const QStringList subTypes = bySubType.keys();
    std::optional<QString> chosen;
    if (payment.selectedSubTypes().contains(payment.selectedCategoryType())) {
        chosen = payment.selectedSubTypes().value(payment.selectedCategoryType());
    } else {
        // Nothing chosen yet: the holder shows the pages of the first sub-type it met, so that
        // one is marked (the sub-types are listed by name, which need not be the order met).
        for (auto it = bySubType.cbegin(); it != bySubType.cend(); ++it) {
            // Pages are compared by content, so of two sub-types with equal pages the first by key
            // is marked. Without a match, chosen stays empty.
            if (it.value() == payment.promotionPages()) {
                chosen = it.key();
                break;
            }
        }
    }
    // The callback lives in the toggle row and may outlast the holder; the QPointer then turns
    // null and the choice is dropped.
    QPointer<PaymentBloc> holder(&payment);
    m_toggles = new SelectOneToggleButton(
        int(subTypes.size()), subTypes,
        [holder](const QString &value) {
            if (holder)
                holder->add(SelectSubPromotionTypeRequest{value});
        },
        subTypes, chosen, this);
    m_toggles->setObjectName(QStringLiteral("payment_sub_type"));
    for (int i = 0; i < subTypes.size(); ++i) {
        QPushButton *button = m_toggles->button(i);
        button->setObjectName(QStringLiteral("toggle_button_") + subTypes[i]);
        button->setMinimumWidth(WindowHelper::adaptiveSize(100));
    }
    row->addWidget(m_toggles);
}

} // namespace brevane
