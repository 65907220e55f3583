#pragma once

#include "app/bloc/bloc.h"
#include "app/domain/customer/customer.h"
#include "app/repositories/table_repository.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace brevane {

// The guests, region or customer of an open order. A guest count of -1 changes only the
// customer. The screen without an order key sends sequence 0 and open date "".
struct EOrderUpdateGuestInfo
{
    qint64 orderSequence = 0;
    QString openDate;
    qint64 guest = -1;
    std::optional<QString> regionCode;
    std::optional<Customer> customer;
};
// Moves the order to the tables `tableCodes` (the code of each chosen table).
struct EOrderUpdateTableInfo
{
    QString openDate;
    qint64 orderSequence = 0;
    QStringList tableCodes;
};

struct OrderUpdateInitial
{
    bool operator==(const OrderUpdateInitial &) const = default;
};
struct SOrderUpdateProcessing
{
    bool operator==(const SOrderUpdateProcessing &) const = default;
};
struct SOrderUpdateSuccess
{
    bool operator==(const SOrderUpdateSuccess &) const = default;
};

namespace order_update {
// The update was not made. `message` is what the screen shows; it is empty when the REST client
// has already alerted about the failed request.
struct RequestFailure
{
    QString message;
    bool operator==(const RequestFailure &) const = default;
};
} // namespace order_update

using OrderUpdateEvent = OneOf<EOrderUpdateGuestInfo, EOrderUpdateTableInfo>;
using OrderUpdateState = OneOf<OrderUpdateInitial, SOrderUpdateProcessing, SOrderUpdateSuccess,
                               order_update::RequestFailure>;

// Changes an open order from the handheld's order screens: its guests, region and customer, or
// the tables it sits on.
class OrderUpdateBloc : public Bloc<OrderUpdateEvent, OrderUpdateState>
{
public:
    explicit OrderUpdateBloc(QObject *parent = nullptr);

private:
    QCoro::Task<> updateGuests(EOrderUpdateGuestInfo event, Emitter &emit);
    QCoro::Task<> updateTables(EOrderUpdateTableInfo event, Emitter &emit);

    TableRepository m_tables;
};

} // namespace brevane
