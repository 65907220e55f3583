#pragma once

#include "app/view_mobile/screens/promotion/promotion_page.h"

#include <optional>

namespace brevane::mobile {

class EPromotionButton;
class MenuList;

// The picker of item discounts: the order's lines (a tap selects one), under them the tab grid of
// the type's promotions, which apply to the selected line, and "action.next". A refused choice
// shows the holder's message in a snack bar. With a line selected the floating e-promotion menu
// works for that line. It works on the caller's order-detail holder and closes once the holder
// confirms the choice.
class DiscountItemScreen : public PromotionPage
{
    Q_OBJECT
public:
    DiscountItemScreen(OrderKey key, QString type, OrderDetailBloc *orderDetail,
                       QWidget *parent = nullptr);
    ~DiscountItemScreen() override;

    MenuList *menuList() const { return m_lines; }
    // The floating menu for the selected line (null while no line is selected).
    EPromotionButton *ePromotionButton() const { return m_fab; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void onOrder() override;
    void followSelection();

    MenuList *m_lines;
    QPointer<EPromotionButton> m_fab;
    std::optional<QString> m_fabMenuCode;
};

} // namespace brevane::mobile
