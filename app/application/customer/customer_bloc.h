#pragma once

#include "app/application/customer/customer_event.h"
#include "app/application/customer/customer_state.h"
#include "app/bloc/bloc.h"
#include "app/domain/customer/customer_point_history.h"
#include "app/domain/customer/payment_history.h"

#include <QList>

#include <optional>

namespace brevane {

// The customer selection of one screen or dialog: it searches CRM customers, holds the selected
// customer with its point and payment histories, and records which panel (points or history) the
// screen shows under the customer card. Each screen or dialog has its own; a selection made in
// one never changes another's until its owner applies it.
class CustomerBloc : public Bloc<CustomerEvent, CustomerState>
{
public:
    explicit CustomerBloc(std::optional<Customer> customer = std::nullopt,
                          QObject *parent = nullptr);

    // Selects `customer` as the server knows it now: its profile is read again by its id, and a
    // customer the server does not know (or a failed read) leaves no selection. Announces nothing.
    QCoro::Task<> initCustomer(std::optional<Customer> customer);

    // Read directly by the screens that own the holder.
    const std::optional<Customer> &customer() const { return m_customer; }
    const QList<Customer> &customers() const { return m_customers; }
    const QList<CustomerPointHistory> &pointHistories() const { return m_pointHistories; }
    const QList<PaymentHistory> &paymentHistories() const { return m_paymentHistories; }
    bool isShowDetail() const { return m_isShowDetail; }
    bool isShowHistory() const { return m_isShowHistory; }

private:
    QCoro::Task<> search(SearchCustomerByKeyWord event, Emitter &emit);
    QCoro::Task<> detailGet(CustomerDetailGet event, Emitter &emit);
    QCoro::Task<> create(CustomerRequestCreate event, Emitter &emit);
    QCoro::Task<> select(SelectCustomerRequest event, Emitter &emit);
    QCoro::Task<> fetchHistory(Emitter &emit);

    std::optional<Customer> m_customer;
    QList<Customer> m_customers;
    QList<CustomerPointHistory> m_pointHistories;
    QList<PaymentHistory> m_paymentHistories;
    bool m_isShowDetail = false;
    bool m_isShowHistory = false;
    quint64 m_searchTag = 0; // the newest search
};

} // namespace brevane
