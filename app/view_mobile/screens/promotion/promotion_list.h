#pragma once

#include "app/domain/order/order.h"
#include "app/domain/order/promotion.h"

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QStackedWidget;
class QTabBar;

namespace brevane {
class OrderDetailBloc;
class PromotionMbBloc;
} // namespace brevane

namespace brevane::mobile {

// One promotion of the grid: its name (two lines at most) and display value in its own colours,
// "x" and the quantity of a promotion from the CRM in the bottom right corner, and the selection
// frame when it is the one chosen.
class PromotionButton : public QAbstractButton
{
    Q_OBJECT
public:
    PromotionButton(Promotion promotion, int decimalDigits, bool selected,
                    QWidget *parent = nullptr);
    const Promotion &promotion() const { return m_promotion; }
    bool isSelectedPromotion() const { return m_selected; }
    QString valueText() const { return m_value; }
    // "x" and the quantity for a promotion from the CRM, else "".
    QString quantityText() const;
    QColor background() const;
    QColor foreground() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Promotion m_promotion;
    QString m_value;
    bool m_selected;
};

// The tab grid of the means of payment and reduction the promotion holder last fetched: one tab
// per group (labelled by its sub-type, else by its first promotion's type), under it a grid of
// three columns per group. Item promotions from the CRM are enabled only for a selected line of a
// menu they list. A tap selects the promotion in the promotion holder and calls `onSelected`.
class PromotionList : public QWidget
{
    Q_OBJECT
public:
    PromotionList(PromotionMbBloc *promotions, OrderDetailBloc *order, int height,
                  std::function<void(const Promotion &)> onSelected, QWidget *parent = nullptr);
    ~PromotionList() override;

    QTabBar *tabBar() const { return m_tabs; }
    // The buttons of the tab at `index`, in grid order.
    QList<PromotionButton *> buttonsOf(int index) const;
    int currentTab() const;

    // Whether `promotion` may be chosen for the line of `selectedIndex` in `order`.
    static bool isEnabledFor(const Promotion &promotion, const Order &order,
                             qsizetype selectedIndex);

private:
    void rebuild();

    QPointer<PromotionMbBloc> m_promotions;
    QPointer<OrderDetailBloc> m_order;
    std::function<void(const Promotion &)> m_onSelected;
    QTabBar *m_tabs;
    QStackedWidget *m_pages;
    QList<QList<PromotionButton *>> m_buttons;
    int m_chosenTab = 0;
};

// The promotions applied to the order of `order` in a dashed frame: one row each with its
// quantity, name and display value, and at the right either its applied amount (an order in
// "CheckBill") or a delete icon that calls `onRemove`. "noData.noDiscountVoucherApply" when none.
class PromotionApply : public QWidget
{
    Q_OBJECT
public:
    PromotionApply(OrderDetailBloc *order, std::function<void(const Promotion &)> onRemove,
                   int height, QWidget *parent = nullptr);
    ~PromotionApply() override;

    struct Row
    {
        QString title;  // "x" quantity, a blank and the name
        QString value;  // the display value
        QString amount; // the applied amount ("" when the row offers removal)
        QAbstractButton *remove = nullptr;
    };
    const QList<Row> &rows() const { return m_rows; }
    // The text shown without promotions ("" while rows show).
    QString emptyText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();

    QPointer<OrderDetailBloc> m_order;
    std::function<void(const Promotion &)> m_onRemove;
    QWidget *m_content;
    QList<Row> m_rows;
    QString m_empty;
};

} // namespace brevane::mobile
