#pragma once

#include "app/bloc/bloc.h"
#include "app/domain/order/promotion.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace brevane {

// Events.
struct FetchPaymentTabList
{
    bool operator==(const FetchPaymentTabList &) const = default;
};
struct FetchPaymentList
{
    QList<Promotion> categories; // the categories whose masters to load, in this order
    bool operator==(const FetchPaymentList &) const = default;
};
using PaymentMasterEvent = OneOf<FetchPaymentTabList, FetchPaymentList>;

// States, compared by value.
struct PaymentMasterDataInitial
{
    bool operator==(const PaymentMasterDataInitial &) const = default;
};
struct FetchPaymentTabSuccess
{
    QList<Promotion> categories;
    // The name of the kind of state the holder was in when the categories arrived.
    QString previousKind;
    bool operator==(const FetchPaymentTabSuccess &) const = default;
};
struct FetchPaymentMasterDataSuccess
{
    QList<Promotion> categories; // as requested
    QList<Promotion> groups;     // as returned, each with its masters in `items`
    bool operator==(const FetchPaymentMasterDataSuccess &) const = default;

    // The masters of every group, groups in order and items in order.
    QList<Promotion> masters() const;
};
using PaymentMasterState =
    OneOf<PaymentMasterDataInitial, FetchPaymentTabSuccess, FetchPaymentMasterDataSuccess>;

// The payment categories and the masters (notes and coins, cash-in and cash-out reasons) of the
// categories a cash screen counts. Each cash screen owns one. A failed request ends its event
// without a new state: the error has been shown once by the REST client.
class PaymentMasterBloc : public Bloc<PaymentMasterEvent, PaymentMasterState>
{
public:
    explicit PaymentMasterBloc(QObject *parent = nullptr);

    // The categories of the current state (none in the initial one).
    QList<Promotion> categories() const;
    // The category of a payment type among them, or null.
    const Promotion *categoryOfType(const QString &type) const;

    // The categories whose type is accepted, in the order received.
    static QList<Promotion> acceptedCategories(const QList<Promotion> &categories,
                                               const QStringList &acceptedTypes);

private:
    QCoro::Task<> fetchTabs(Emitter &emit);
    QCoro::Task<> fetchMasters(FetchPaymentList event, Emitter &emit);
};

} // namespace brevane
