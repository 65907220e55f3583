#pragma once

#include "app/bloc/bloc.h"
#include "app/domain/order/order_key.h"
#include "app/domain/order/promotion.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QPushButton;
class QGridLayout;

namespace brevane {
class CatalogBloc;
class OrderDetailBloc;
class OrderUpdateBloc;
class PromotionMbBloc;
class TopDetailBloc;
} // namespace brevane

namespace brevane::mobile {

class AppBar;
class EPromotionButton;
class MenuList;
class PromotionApply;
class TopDetail;

namespace check_bill {

// The band of promotion categories: four columns of cells (width to height 1.5), one per category
// of the promotion holder's list while it is in GetPromotionMbState, empty otherwise.
class CategoryGrid : public QWidget
{
    Q_OBJECT
public:
    CategoryGrid(PromotionMbBloc *promotions, QWidget *parent = nullptr);
    ~CategoryGrid() override;

    const QList<QPushButton *> &cells() const { return m_cells; }
    const QList<Promotion> &categories() const { return m_categories; }

Q_SIGNALS:
    void categoryChosen(const brevane::Promotion &category);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void sizeCells();

    QPointer<PromotionMbBloc> m_promotions;
    QWidget *m_content;
    QGridLayout *m_grid;
    QList<QPushButton *> m_cells;
    QList<Promotion> m_categories;
};

} // namespace check_bill

// The step between an order's detail and its payment: the header, the lines netted for the bill,
// the applied reductions with their removal, the categories of bill discount, item discount and
// voucher, "action.billCheck" (records the bill check) and "action.next" (the payment screen).
// It makes its own order-detail holder and hands it to every page it opens, so what they apply
// stays on the order; returning from one recomputes the order. A read that failed, or could not
// tell the order's standing receipts, shows none of the bill's figures and offers its retry.
class CheckBillScreen : public QWidget
{
    Q_OBJECT
public:
    explicit CheckBillScreen(OrderKey key, QWidget *parent = nullptr);
    ~CheckBillScreen() override;

    const OrderKey &orderKey() const { return m_key; }
    OrderDetailBloc &orderDetailBloc() const { return *m_orderDetail; }
    PromotionMbBloc &promotionBloc() const { return *m_promotions; }
    TopDetailBloc &topDetailBloc() const { return *m_topDetail; }
    AppBar *appBar() const { return m_bar; }
    TopDetail *topDetail() const { return m_top; }
    MenuList *menuList() const { return m_list; }
    PromotionApply *promotionApply() const { return m_applied; }
    check_bill::CategoryGrid *categoryGrid() const { return m_grid; }
    QPushButton *billCheckButton() const { return m_billCheck; }
    QPushButton *nextButton() const { return m_next; }
    // The retry shown in place of a bill that cannot be told; hidden otherwise.
    QPushButton *retryButton() const { return m_retry; }
    QPushButton *settleHereButton() const { return m_settleHere; }
    EPromotionButton *ePromotionButton() const { return m_fab; }

    // The parameter map of the first load.
    static QVariantMap loadParameters(const OrderKey &key);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void onState();
    void openCategory(const Promotion &category);
    void openPayment();
    bool isOnTop() const;

    OrderKey m_key;
    BlocPtr<OrderDetailBloc> m_orderDetail;
    BlocPtr<PromotionMbBloc> m_promotions;
    BlocPtr<TopDetailBloc> m_topDetail;
    BlocPtr<CatalogBloc> m_catalog;
    BlocPtr<OrderUpdateBloc> m_orderUpdate;
    AppBar *m_bar;
    QWidget *m_body;
    TopDetail *m_top;
    MenuList *m_list;
    PromotionApply *m_applied;
    check_bill::CategoryGrid *m_grid;
    QPushButton *m_billCheck;
    // The bill check was recorded: it is not taken a second time from this screen.
    bool m_billRecorded = false;
    QPushButton *m_next;
    QPushButton *m_retry;
    QPushButton *m_settleHere;
    // The alert for standing receipts that cannot be told was shown for the last read.
    bool m_untoldSaid = false;
    EPromotionButton *m_fab = nullptr;
};

} // namespace brevane::mobile
