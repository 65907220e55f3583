#include "app/application/payment/settling_order.h"

#include "app/core/user_notifier.h"
#include "app/repositories/order_repository.h"

#include <QVariantMap>

namespace brevane {

namespace {

// The order sequence as the order query takes it: the server sends it as a number or a text.
QString settlingOrderSequenceText(const Json &sequence)
{
    if (sequence.is_number_integer())
        return QString::number(sequence.get<qint64>());
    if (sequence.is_number())
        return QString::number(sequence.get<double>(), 'f', 0);
    if (sequence.is_string())
        return QString::fromStdString(sequence.get<std::string>());
    return QString();
}

} // namespace

QCoro::Task<Order> reloadSettlingOrder(Order order)
{
    ScopedBusy busy(QStringLiteral("Fetching Order..."));
    OrderRepository repository;
    QVariantMap key{{QStringLiteral("store_code"), repository.getStoreNo()},
                    {QStringLiteral("open_date"), order.openDate},
                    {QStringLiteral("order_sequence"), settlingOrderSequenceText(order.orderCode)}};
    co_return co_await repository.loadOrderWithMergeItem(key);
}

} // namespace brevane
