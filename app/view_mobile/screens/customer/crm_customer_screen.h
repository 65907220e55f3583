#pragma once

#include "app/application/customer/customer_bloc.h"
#include "app/bloc/bloc.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QLineEdit;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;

namespace brevane {
class LazyListView;
}

namespace brevane::mobile {

class AppBar;

namespace customer_screens {
class SearchIconButton;
}

// The keyword field of a customer search: labelled "placeholder.keyword", with a search button at
// its end and the keyboard's search action. Both hide the keyboard and send
// SearchCustomerByKeyWord with the typed text, the tab's online-only flag and the handheld's brand.
class CustomerTextField : public QWidget
{
    Q_OBJECT
public:
    CustomerTextField(CustomerBloc &holder, bool onlineOnly, QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }
    QAbstractButton *searchButton() const;
    void search();

private:
    CustomerBloc &m_holder;
    bool m_onlineOnly;
    QLineEdit *m_field;
    customer_screens::SearchIconButton *m_button;
};

// The list body of the CRM search: the others have a Body too.
namespace crm_customer {

// One found customer: the phone number (empty when none) as the title, the full name under it.
class ResultCard : public QWidget
{
    Q_OBJECT
public:
    explicit ResultCard(const Customer &customer, QWidget *parent = nullptr);
    const Customer &customer() const { return m_customer; }
    QString titleText() const;
    QString nameText() const;

Q_SIGNALS:
    void tapped();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Customer m_customer;
    QString m_title;
    QString m_name;
};

// The keyword field, then the results of the holder: a progress while it loads,
// "clientError.customerNotFound" for none, the cards 5 apart for found customers. A tapped card
// opens the customer's CRM profile without a link button.
class Body : public QWidget
{
    Q_OBJECT
public:
    Body(CustomerBloc &holder, bool onlineOnly, QWidget *parent = nullptr);

    CustomerTextField *textField() const { return m_field; }
    // The cards made now: those in view.
    QList<ResultCard *> cards() const;
    QWidget *progress() const { return m_progress; }
    QWidget *notFound() const { return m_notFound; }
    void onState();

private:
    CustomerBloc &m_holder;
    CustomerTextField *m_field;
    QVBoxLayout *m_results;
    QPointer<LazyListView> m_list;
    QWidget *m_progress = nullptr;
    QWidget *m_notFound = nullptr;
};

} // namespace crm_customer

// The CRM search: "title.customerList" with the tabs "title.allCustomer" and "title.onlCustomer",
// each with its body on the one holder; another tab clears the results, the current one does not.
class CRMCustomerWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CRMCustomerWidget(CustomerBloc &holder, QWidget *parent = nullptr);
    ~CRMCustomerWidget() override;

    int currentTab() const { return m_current; }
    QTabBar *tabs() const { return m_tabs; }
    crm_customer::Body *body(int index) const { return m_bodies.value(index); }
    void selectTab(int index);

private:
    CustomerBloc &m_holder;
    int m_current = 0;
    AppBar *m_bar;
    QTabBar *m_tabs;
    QStackedWidget *m_pages;
    QList<crm_customer::Body *> m_bodies;
};

// The page of "/crm-customer": a customer holder of its own for the search widget.
class CRMCustomerScreen : public QWidget
{
    Q_OBJECT
public:
    explicit CRMCustomerScreen(QWidget *parent = nullptr);
    ~CRMCustomerScreen() override;

    CustomerBloc &holder() const { return *m_holder; }
    CRMCustomerWidget *widget() const { return m_widget; }

private:
    BlocPtr<CustomerBloc> m_holder;
    CRMCustomerWidget *m_widget;
};

} // namespace brevane::mobile
