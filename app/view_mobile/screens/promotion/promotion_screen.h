#pragma once

#include "app/view_mobile/screens/promotion/promotion_page.h"

#include <optional>

namespace brevane::mobile {

class PromotionApply;

// The picker of bill-level reductions and vouchers of one type for the whole order: the tab grid
// of the type's promotions (the customer's e-promotions first when the store offers them), the
// applied list with removal, and "action.next". It works on the caller's order-detail holder and
// closes once the holder confirms the choice (AddPromotionOrderSuccessState).
class PromotionScreen : public PromotionPage
{
    Q_OBJECT
public:
    PromotionScreen(OrderKey key, QString type, OrderDetailBloc *orderDetail,
                    QWidget *parent = nullptr);

    PromotionApply *promotionApply() const { return m_applied; }

private:
    void onOrder() override;

    PromotionApply *m_applied;
};

// The order's customer's phone number for the promotion fetch, absent without a customer.
std::optional<QString> orderCustomerPhone(const OrderDetailBloc *orderDetail);
// Whether the store offers e-promotions on the handheld ("E_PROMOTION_BUTTON" active).
bool ePromotionsOffered();

} // namespace brevane::mobile
