#pragma once

#include "app/bloc/bloc.h"
#include "app/domain/order/order_key.h"

#include <QPointer>
#include <QWidget>

class QProgressBar;
class QPushButton;

namespace brevane {
class OrderDetailBloc;
class PromotionMbBloc;
} // namespace brevane

namespace brevane::mobile {

class AppBar;
class EPromotionButton;
class MenuList;
class PromotionList;

// The picker of item discounts: the order's lines (a tap selects one), under them the tab grid of
// the type's promotions, which apply to the selected line, and "action.next". A refused choice
// shows the holder's message in a snack bar. With a line selected the floating e-promotion menu
// works for that line. It works on the caller's order-detail holder and closes once the holder
// confirms the choice.
class DiscountItemScreen : public QWidget
{
    Q_OBJECT
public:
    DiscountItemScreen(OrderKey key, QString type, OrderDetailBloc *orderDetail,
                       QWidget *parent = nullptr);
    ~DiscountItemScreen() override;

    const QString &type() const { return m_type; }
    PromotionMbBloc &promotionBloc() const { return *m_promotions; }
    AppBar *appBar() const { return m_bar; }
    MenuList *menuList() const { return m_lines; }
    PromotionList *promotionList() const { return m_list; }
    QProgressBar *progress() const { return m_progress; }
    QPushButton *nextButton() const { return m_next; }
    // The floating menu for the selected line (null while no line is selected).
    EPromotionButton *ePromotionButton() const { return m_fab; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void onPromotions();
    void onOrder();
    void followSelection();

    OrderKey m_key;
    QString m_type;
    QPointer<OrderDetailBloc> m_orderDetail;
    BlocPtr<PromotionMbBloc> m_promotions;
    AppBar *m_bar;
    QWidget *m_body;
    MenuList *m_lines;
    PromotionList *m_list;
    QProgressBar *m_progress;
    QPushButton *m_next;
    QPointer<EPromotionButton> m_fab;
    std::optional<QString> m_fabMenuCode;
    bool m_closing = false;
};

} // namespace brevane::mobile
