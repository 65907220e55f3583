#pragma once

#include "app/bloc/bloc.h"
#include "app/domain/customer/customer_point_history.h"

#include <QList>
#include <QString>

namespace brevane {

struct FetchCustomerPointList
{
    QString key;             // the customer key of the CRM
    bool useAppBrand = true; // the handheld's stored brand
};

struct PointHistoryInitial
{
    bool operator==(const PointHistoryInitial &) const = default;
};
struct CustomerPointListFetching
{
    bool operator==(const CustomerPointListFetching &) const = default;
};
struct CustomerPointListFetched
{
    QList<CustomerPointHistory> histories;
    bool operator==(const CustomerPointListFetched &) const = default;
};
// A reply that could not be read; a failed request shows as an empty history instead.
struct CustomerPointListFetchFailed
{
    bool operator==(const CustomerPointListFetchFailed &) const = default;
};

using PointHistoryEvent = FetchCustomerPointList;
using PointHistoryState = OneOf<PointHistoryInitial, CustomerPointListFetching,
                                CustomerPointListFetched, CustomerPointListFetchFailed>;

// The loyalty-point history of one customer for a handheld history tab. Each fetch (a pull to
// refresh too) starts again from the fetching state.
class PointHistoryBloc : public Bloc<PointHistoryEvent, PointHistoryState>
{
public:
    explicit PointHistoryBloc(QObject *parent = nullptr);
};

} // namespace brevane
