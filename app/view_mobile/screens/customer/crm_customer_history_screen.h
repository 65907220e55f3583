#pragma once

#include "app/application/customer/payment_history_bloc.h"
#include "app/application/customer/point_history_bloc.h"
#include "app/bloc/bloc.h"
#include "app/widgets/customer/history_card.h"

#include <QList>
#include <QWidget>

class QStackedWidget;
class QTabBar;

namespace brevane::mobile {

class AppBar;

// The history rows of the CRM screens: the order detail and other screens have rows of these
// names too.
namespace crm_customer_history {

// One movement of points: what it was for (bold, 15), then "+ " and the points in green for an
// earning or "- " and the points in red for a spending (nothing for another type), and when.
class PointHistoryItem : public HistoryCard
{
    Q_OBJECT
public:
    explicit PointHistoryItem(const CustomerPointHistory &entry, QWidget *parent = nullptr);
};

// One paid bill: "paymentAtStore" with the store's name (bold, 15), the total in green in the
// main currency's decimals, and when.
class PaymentHistoryItem : public HistoryCard
{
    Q_OBJECT
public:
    PaymentHistoryItem(const PaymentHistory &entry, int decimalDigits, QWidget *parent = nullptr);
};

} // namespace crm_customer_history

namespace customer_screens {
class RefreshList;
}

// The point history of one customer: asks at once with the handheld's brand, shows a progress
// while it loads, the no-data page (which can be pulled) when the read failed or found nothing,
// else the rows in a list that can always be pulled; a pull asks again.
class PointHistoryTab : public QWidget
{
    Q_OBJECT
public:
    explicit PointHistoryTab(QString uniqueCode, QWidget *parent = nullptr);
    ~PointHistoryTab() override;

    PointHistoryBloc &holder() const { return *m_holder; }
    // What the tab shows now (null when not shown).
    QWidget *progress() const { return m_progress; }
    QWidget *noData() const { return m_noData; }
    customer_screens::RefreshList *list() const { return m_list; }
    const QList<crm_customer_history::PointHistoryItem *> &items() const { return m_items; }
    void refresh();

private:
    void onState();

    QString m_uniqueCode;
    BlocPtr<PointHistoryBloc> m_holder;
    QWidget *m_progress = nullptr;
    QWidget *m_noData = nullptr;
    customer_screens::RefreshList *m_list = nullptr;
    QList<crm_customer_history::PointHistoryItem *> m_items;
};

// The payment history of one customer, shown as the point history is.
class PaymentHistoryTab : public QWidget
{
    Q_OBJECT
public:
    explicit PaymentHistoryTab(QString uniqueCode, QWidget *parent = nullptr);
    ~PaymentHistoryTab() override;

    PaymentHistoryBloc &holder() const { return *m_holder; }
    QWidget *progress() const { return m_progress; }
    QWidget *noData() const { return m_noData; }
    customer_screens::RefreshList *list() const { return m_list; }
    const QList<crm_customer_history::PaymentHistoryItem *> &items() const { return m_items; }
    void refresh();

private:
    void onState();

    QString m_uniqueCode;
    BlocPtr<PaymentHistoryBloc> m_holder;
    QWidget *m_progress = nullptr;
    QWidget *m_noData = nullptr;
    customer_screens::RefreshList *m_list = nullptr;
    QList<crm_customer_history::PaymentHistoryItem *> m_items;
};

// The two histories of one customer under "title.customerHistory": points and payments, each
// in a tab of its own that keeps its list while the other shows. Each tab asks when it is first
// shown.
class CRMCustomerHistoryScreen : public QWidget
{
    Q_OBJECT
public:
    explicit CRMCustomerHistoryScreen(QString uniqueCode, QWidget *parent = nullptr);

    QTabBar *tabs() const { return m_tabs; }
    // The tabs, null until first shown.
    PointHistoryTab *pointTab() const { return m_pointTab; }
    PaymentHistoryTab *paymentTab() const { return m_paymentTab; }
    void showTab(int index);

private:
    QString m_uniqueCode;
    AppBar *m_bar;
    QTabBar *m_tabs;
    QStackedWidget *m_pages;
    PointHistoryTab *m_pointTab = nullptr;
    PaymentHistoryTab *m_paymentTab = nullptr;
};

} // namespace brevane::mobile
