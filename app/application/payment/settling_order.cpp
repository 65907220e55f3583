#include "app/application/payment/settling_order.h"

#include "app/application/application_log.h"
#include "app/core/user_notifier.h"
#include "app/domain/order/order_sequence.h"
#include "app/network/api_client.h"
#include "app/printing/documents/sales_documents.h"
#include "app/printing/printer_availability.h"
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
    try {
        co_return co_await repository.loadOrderWithMergeItem(key);
    } catch (const DecodeError &e) {
        // An order that came but does not decode (a field out of its range or of the wrong
        // type) has had no alert: it is told once here, as the REST client tells a reply it
        // could not read, and nothing of it is taken.
        qCWarning(lcApplication).noquote() << "settling order reply not read:" << e.what();
        ApiClient::errorStream().add(
            HttpError{QStringLiteral("clientError.orderNotRead"), {}, std::nullopt});
        throw;
    }
}

QCoro::Task<> printSettlingOrderCheck(Order order, Pos pos, std::optional<User> user,
                                      QList<AppFeature> features, PrinterSettings printer)
{
    try {
        if (!co_await printerAvailable(printer.type, printer.information))
            co_return;
        co_await SalesDocuments::printCheck(std::move(order), std::move(pos), std::move(user),
                                            std::move(features), std::move(printer));
    } catch (const std::exception &e) {
        qCWarning(lcApplication).noquote() << "check not printed:" << e.what();
    }
}

} // namespace brevane
