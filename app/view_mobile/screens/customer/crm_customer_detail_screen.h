#pragma once

#include "app/application/customer/customer_bloc.h"
#include "app/bloc/bloc.h"
#include "app/domain/customer/customer.h"

#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QVBoxLayout;

namespace brevane::mobile {

class AppBar;
class CRMCustomerCard;
class CRMCustomerPoint;

namespace customer_screens {
class LinkButton;
}

using CustomerChoice = std::function<void(const std::optional<Customer> &customer)>;

// The detail body of the CRM profile: other screens have a Body too.
namespace crm_customer_detail {

// Follows the profile's holder: the link button (only when the screen was given a chosen
// customer or a callback), the ID card, the points and the way to the histories; for an
// unknown customer the link-off button and "clientError.customerNotFound".
class Body : public QWidget
{
    Q_OBJECT
public:
    Body(CustomerBloc &holder, std::optional<Customer> chosen, CustomerChoice onChoice,
         bool offersLink, QWidget *parent = nullptr);
    ~Body() override;

    const std::optional<Customer> &chosen() const { return m_chosen; }
    // What the body shows now (null when not shown).
    customer_screens::LinkButton *linkButton() const { return m_link; }
    CRMCustomerCard *card() const { return m_card; }
    CRMCustomerPoint *points() const { return m_points; }
    QAbstractButton *historyRow() const { return m_history; }
    QWidget *progress() const { return m_progress; }
    QWidget *notFound() const { return m_notFound; }

Q_SIGNALS:
    // The not-found button was pressed: the screen closes.
    void closeRequested();

private:
    void onState();
    void toggleLink(const Customer &shown);
    void choose(const std::optional<Customer> &customer);

    CustomerBloc &m_holder;
    std::optional<Customer> m_chosen;
    CustomerChoice m_onChoice;
    bool m_offersLink;
    QVBoxLayout *m_column;
    customer_screens::LinkButton *m_link = nullptr;
    CRMCustomerCard *m_card = nullptr;
    CRMCustomerPoint *m_points = nullptr;
    QAbstractButton *m_history = nullptr;
    QWidget *m_progress = nullptr;
    QWidget *m_notFound = nullptr;
};

} // namespace crm_customer_detail

// The CRM profile of one customer, read by its unique code with the handheld's brand through a
// customer holder of its own. Given a chosen customer or a callback, it lets the waiter link or
// unlink the customer and reports each choice through the callback; it stays open.
class CRMCustomerDetailScreen : public QWidget
{
    Q_OBJECT
public:
    CRMCustomerDetailScreen(Customer customer, std::optional<Customer> chosen = std::nullopt,
                            CustomerChoice onChoice = {}, QWidget *parent = nullptr);
    ~CRMCustomerDetailScreen() override;

    CustomerBloc &holder() const { return *m_holder; }
    crm_customer_detail::Body *body() const { return m_body; }
    QString title() const;

private:
    Customer m_customer;
    BlocPtr<CustomerBloc> m_holder;
    AppBar *m_bar;
    crm_customer_detail::Body *m_body;
};

} // namespace brevane::mobile
