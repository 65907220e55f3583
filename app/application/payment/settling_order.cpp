#include "app/application/payment/settling_order.h"

#include "app/core/user_notifier.h"
#include "app/domain/order/order_sequence.h"
#include "app/repositories/order_repository.h"

#include <QVariantMap>

namespace brevane {

QCoro::Task<Order> reloadSettlingOrder(Order order)
{
    ScopedBusy busy(QStringLiteral("Fetching Order..."));
    OrderRepository repository;
    QVariantMap key{{QStringLiteral("store_code"), repository.getStoreNo()},
                    {QStringLiteral("open_date"), order.openDate},
                    {QStringLiteral("order_sequence"), orderSequenceText(order.orderCode)}};
    co_return co_await repository.loadOrderWithMergeItem(key);
}

} // namespace brevane
