#pragma once

#include "app/bloc/bloc.h"
#include "app/domain/order/order_key.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <functional>

class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace brevane {
class OrderDetailBloc;
class PromotionMbBloc;
struct Promotion;
} // namespace brevane

namespace brevane::mobile {

class AppBar;
class PromotionList;

// What the pickers of one promotion type share: the bar, the tab grid of the type's promotions
// with a busy bar in its place while they load, "action.next" (which confirms the choices to the
// caller's order-detail holder) and closing once the holder confirms. A page adds its own parts to
// the body between the steps of its constructor.
class PromotionPage : public QWidget
{
    Q_OBJECT
public:
    ~PromotionPage() override;

    const QString &type() const { return m_type; }
    PromotionMbBloc &promotionBloc() const { return *m_promotions; }
    AppBar *appBar() const { return m_bar; }
    PromotionList *promotionList() const { return m_list; }
    QProgressBar *progress() const { return m_progress; }
    QPushButton *nextButton() const { return m_next; }

protected:
    PromotionPage(OrderKey key, QString type, OrderDetailBloc *orderDetail, const QString &title,
                  QMargins bodyMargins, int spacing, QWidget *parent);

    // Adds the grid, `listHeight` high, whose choice goes to the holder through `choose`, and the
    // busy bar, `progressHeight` high.
    void addPromotionList(int listHeight, int progressHeight,
                          std::function<void(OrderDetailBloc &, const Promotion &)> choose);
    // Adds "action.next" in a row with `margins`, follows the holder and asks for the promotions.
    void addNextAndFetch(QMargins margins);
    // Called on each state of the order-detail holder.
    virtual void onOrder() = 0;
    // With the holder's confirmation and this page on top, closes the page (once).
    bool closeIfConfirmed();
    bool isOnTop() const;
    bool closing() const { return m_closing; }

    OrderDetailBloc *orderDetail() const { return m_orderDetail; }
    QWidget *body() const { return m_body; }
    QVBoxLayout *column() const { return m_column; }

private:
    void onPromotions();

    OrderKey m_key;
    QString m_type;
    QPointer<OrderDetailBloc> m_orderDetail;
    BlocPtr<PromotionMbBloc> m_promotions;
    AppBar *m_bar;
    QWidget *m_body;
    QVBoxLayout *m_column;
    PromotionList *m_list = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_next = nullptr;
    bool m_closing = false;
};

} // namespace brevane::mobile
