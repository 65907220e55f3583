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
class PromotionApply;
class PromotionList;

// The picker of bill-level reductions and vouchers of one type for the whole order: the tab grid
// of the type's promotions (the customer's e-promotions first when the store offers them), the
// applied list with removal, and "action.next". It works on the caller's order-detail holder and
// closes once the holder confirms the choice (AddPromotionOrderSuccessState).
class PromotionScreen : public QWidget
{
    Q_OBJECT
public:
    PromotionScreen(OrderKey key, QString type, OrderDetailBloc *orderDetail,
                    QWidget *parent = nullptr);
    ~PromotionScreen() override;

    const QString &type() const { return m_type; }
    PromotionMbBloc &promotionBloc() const { return *m_promotions; }
    AppBar *appBar() const { return m_bar; }
    PromotionList *promotionList() const { return m_list; }
    QProgressBar *progress() const { return m_progress; }
    PromotionApply *promotionApply() const { return m_applied; }
    QPushButton *nextButton() const { return m_next; }

private:
    void onPromotions();
    void onOrder();

    OrderKey m_key;
    QString m_type;
    QPointer<OrderDetailBloc> m_orderDetail;
    BlocPtr<PromotionMbBloc> m_promotions;
    AppBar *m_bar;
    QWidget *m_body;
    PromotionList *m_list;
    QProgressBar *m_progress;
    PromotionApply *m_applied;
    QPushButton *m_next;
    bool m_closing = false;
};

// The order's customer's phone number for the promotion fetch, absent without a customer.
std::optional<QString> orderCustomerPhone(const OrderDetailBloc *orderDetail);
// Whether the store offers e-promotions on the handheld ("E_PROMOTION_BUTTON" active).
bool ePromotionsOffered();

} // namespace brevane::mobile
