#pragma once

#include "app/application/order_start/order_start.h"
#include "app/application/order_start/order_start_state.h"
#include "app/bloc/bloc.h"
#include "app/domain/pos.h"
#include "app/repositories/customer_repository.h"
#include "app/repositories/table_repository.h"

namespace brevane {

// The handheld's new order: collects the reservation, guests, region, tables, customer and
// recommended products in one OrderStart, checks the reservation's tables against the floor and
// its customer against the CRM, then opens the order on the store server and sends the
// recommended products as its first lines. Choices are taken only in OrderStartLoaded; every
// handler ends there again with the choices it leaves, after an error too, so staff can change
// them and try again.
class OrderStartBloc : public Bloc<OrderStartEvent, OrderStartState>
{
public:
    // The text of a failed opening.
    static constexpr const char *kOpeningFailed = "Error occur when calling API";

    // `isCustomerCrmActive`: the app feature "CUSTOMER_CRM_BUTTON" exists and is active.
    OrderStartBloc(Pos posInformation, bool isCustomerCrmActive, QObject *parent = nullptr);

private:
    // The choices, when they may be changed now.
    const OrderStart *current(const Emitter &emit) const;
    // Runs `change` on a copy of the current choices and shows the result; a change that throws
    // shows an error and keeps the choices.
    template <class F> void change(Emitter &emit, F &&edit);

    QCoro::Task<> addReservation(AddReservationToOrder event, Emitter &emit);
    QCoro::Task<> open(Emitter &emit);

    TableRepository m_tables;
    CustomerRepository m_customers;
    Pos m_pos;
    bool m_isCustomerCrmActive = false;
};

} // namespace brevane
