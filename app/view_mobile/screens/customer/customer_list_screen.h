#pragma once

#include "app/application/customer/customer_bloc.h"
#include "app/application/customer/payment_history_bloc.h"
#include "app/bloc/bloc.h"
#include "app/domain/customer/customer.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;

namespace brevane {
class LazyListView;
}

namespace brevane::mobile {

class AppBar;
class CustomerTextField;

namespace customer_screens {
class LinkButton;
}

using CustomerLinkAction = std::function<void(const std::optional<Customer> &customer)>;

// The rows and list body of the order's customer list: other screens have a Body too.
namespace customer_list {

// One found customer: "phone - name" on one line, the "NEW" tag (on the online tab, for a
// customer created today) and the link button, which shows unlink for the linked customer.
class Row : public QWidget
{
    Q_OBJECT
public:
    Row(const Customer &customer, bool showNewTag, bool linked, QWidget *parent = nullptr);

    const Customer &customer() const { return m_customer; }
    QString text() const;
    QWidget *newTag() const { return m_newTag; }
    customer_screens::LinkButton *linkButton() const { return m_link; }

Q_SIGNALS:
    void linkPressed();
    void opened();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Customer m_customer;
    QLabel *m_text;
    QWidget *m_newTag = nullptr;
    customer_screens::LinkButton *m_link;
};

// The search of one tab: the keyword field, then the holder's result as rows. Linking a row
// reports it to the host and keeps the list open; a row opens the customer's profile.
class Body : public QWidget
{
    Q_OBJECT
public:
    Body(CustomerBloc &holder, bool onlineOnly, std::optional<Customer> linked,
         CustomerLinkAction onChange, QWidget *parent = nullptr);

    CustomerTextField *textField() const { return m_field; }
    // The rows made now: those in view.
    QList<Row *> rows() const;
    QWidget *progress() const { return m_progress; }
    QWidget *notFound() const { return m_notFound; }
    const std::optional<Customer> &linked() const { return m_linked; }
    // Links `customer` (none: no customer) and tells the host.
    void link(const std::optional<Customer> &customer);
    void open(const Customer &customer);
    void onState();

private:
    CustomerBloc &m_holder;
    bool m_onlineOnly;
    std::optional<Customer> m_linked;
    CustomerLinkAction m_onChange;
    CustomerTextField *m_field;
    QVBoxLayout *m_results;
    QPointer<LazyListView> m_list;
    QWidget *m_progress = nullptr;
    QWidget *m_notFound = nullptr;
};

} // namespace customer_list

// The tabs of the customer list: "title.allCustomer", and "title.onlCustomer" when the store's
// feature SEARCH_CUSTOMER_ONLINE is active. Another tab clears the result.
class CustomerTabWidget : public QWidget
{
    Q_OBJECT
public:
    CustomerTabWidget(CustomerBloc &holder, std::optional<Customer> linked,
                      CustomerLinkAction onChange, QWidget *parent = nullptr);
    ~CustomerTabWidget() override;

    bool offersOnline() const { return m_offersOnline; }
    int currentTab() const { return m_current; }
    QTabBar *tabs() const { return m_tabs; }
    customer_list::Body *body(int index) const { return m_bodies.value(index); }
    void selectTab(int index);

private:
    CustomerBloc &m_holder;
    bool m_offersOnline;
    int m_current = 0;
    AppBar *m_bar;
    QTabBar *m_tabs;
    QStackedWidget *m_pages;
    QList<customer_list::Body *> m_bodies;
};

// The customer list an order opens when it has no customer: a customer holder of its own for the
// tabs. `onChange` receives each customer linked here (none when one is unlinked).
class CustomerListScreen : public QWidget
{
    Q_OBJECT
public:
    CustomerListScreen(std::optional<Customer> linked, CustomerLinkAction onChange,
                       QWidget *parent = nullptr);
    ~CustomerListScreen() override;

    CustomerBloc &holder() const { return *m_holder; }
    CustomerTabWidget *tabWidget() const { return m_tabs; }

private:
    BlocPtr<CustomerBloc> m_holder;
    CustomerTabWidget *m_tabs;
};

// The profile body and purchase history of a customer of the second loyalty system.
namespace customer_profile {

// The purchase history: the header row, then one row per bill once the history is loaded.
class PurchaseHistory : public QWidget
{
    Q_OBJECT
public:
    explicit PurchaseHistory(PaymentHistoryBloc &holder, QWidget *parent = nullptr);
    ~PurchaseHistory() override;
    // The texts of each row: invoice, date and time, total.
    QList<QStringList> rowTexts() const;
    void onState();

private:
    PaymentHistoryBloc &m_holder;
    QVBoxLayout *m_rows;
    QList<QStringList> m_texts;
};

// Follows the profile's customer holder: the card (name, link button, birthday, membership, last
// visit) with the purchase history under it, "clientError.customerNotFound", or a progress.
class Body : public QWidget
{
    Q_OBJECT
public:
    Body(CustomerBloc &holder, PaymentHistoryBloc &history, std::optional<Customer> linked,
         CustomerLinkAction onLink, QWidget *parent = nullptr);

    const std::optional<Customer> &linked() const { return m_linked; }
    customer_screens::LinkButton *linkButton() const { return m_link; }
    QLabel *nameLabel() const { return m_name; }
    // The values of the birthday, membership and last-visit rows.
    const QList<QLabel *> &values() const { return m_values; }
    PurchaseHistory *purchases() const { return m_purchases; }
    QWidget *progress() const { return m_progress; }
    QWidget *notFound() const { return m_notFound; }
    void onState();

private:
    void toggleLink(const Customer &shown);

    CustomerBloc &m_holder;
    PaymentHistoryBloc &m_history;
    std::optional<Customer> m_linked;
    CustomerLinkAction m_onLink;
    QVBoxLayout *m_column;
    customer_screens::LinkButton *m_link = nullptr;
    QLabel *m_name = nullptr;
    QList<QLabel *> m_values;
    PurchaseHistory *m_purchases = nullptr;
    QWidget *m_progress = nullptr;
    QWidget *m_notFound = nullptr;
};

} // namespace customer_profile

// The profile of a customer of the second loyalty system, read by its unique code with the
// handheld's brand, with its purchase history. Its link button links or unlinks the customer
// through `onLink` (none: unlinked).
class CustomerProfileScreen : public QWidget
{
    Q_OBJECT
public:
    CustomerProfileScreen(std::optional<Customer> linked, Customer shown, CustomerLinkAction onLink,
                          QWidget *parent = nullptr);
    ~CustomerProfileScreen() override;

    CustomerBloc &holder() const { return *m_holder; }
    PaymentHistoryBloc &historyHolder() const { return *m_history; }
    customer_profile::Body *body() const { return m_body; }

private:
    BlocPtr<CustomerBloc> m_holder;
    BlocPtr<PaymentHistoryBloc> m_history;
    customer_profile::Body *m_body;
};

} // namespace brevane::mobile
