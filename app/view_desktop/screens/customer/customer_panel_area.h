#pragma once

#include "app/domain/pos.h"
#include "app/view_desktop/screens/customer/customer_detail.h"
#include "app/view_desktop/screens/customer/customer_history.h"

#include <QPointer>
#include <QWidget>

namespace brevane {

class CRMCustomerCard;
class CustomerBloc;

// The area under a guest dialog's customer card: the points panel when the holder shows the
// detail, the history panel when it shows the history, nothing otherwise or without a selected
// customer. It follows every state of the holder.
class CustomerPanelArea : public QWidget
{
    Q_OBJECT
public:
    CustomerPanelArea(CustomerBloc *customerBloc, Pos pos, QWidget *parent = nullptr);

    CustomerDetail *detail() const { return m_detail; }
    CustomerHistory *history() const { return m_history; }

private:
    void refresh();

    QPointer<CustomerBloc> m_bloc;
    Pos m_pos;
    QPointer<CustomerDetail> m_detail;
    QPointer<CustomerHistory> m_history;
};

// The card of the holder's selected customer, kept up to date with the holder: close clears the
// selection, the other two buttons show the points or the history panel (the history loads).
CRMCustomerCard *createHolderCustomerCard(CustomerBloc *customerBloc, QWidget *parent = nullptr);

} // namespace brevane
