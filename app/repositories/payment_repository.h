#pragma once

#include "app/domain/customer/payment_history.h"
#include "app/domain/epayment/e_payment_information.h"
#include "app/domain/order/category_recommend.h"
#include "app/domain/order/order.h"
#include "app/domain/order/product_recommend.h"
#include "app/domain/order/promotion.h"
#include "app/domain/pos.h"
#include "app/repositories/base_repository/base_pos_repository.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace brevane {

// The payment service of the store server: e-payment, a customer's payment history and the
// recommendations. A failed request is raised to the caller after the REST client has shown it,
// and so is a reply of the wrong shape (as a DecodeError).
class PaymentRepository : public BasePosRepository
{
public:
    // POST /pos/epayment-info/ with payment_type: the QR code or terminal request of one e-money
    // promotion (`method` 1 QR code, 2 terminal); none when the reply body is empty. An amount
    // with a fraction throws EPaymentAmountError before anything is sent. `mobilePosId` is the
    // terminal's id at the provider (see getMobilePosId()), sent as mobile_pos_id.
    QCoro::Task<std::optional<EPaymentInformation>>
    getEPaymentInformation(Promotion promotion, Pos pos, Order order, int method,
                           std::optional<QString> mobilePosId);
    // POST /pos/epayment-status/ with payment_type: the payment's status now ("0" paid, "2"
    // expired); none when the reply body is empty. Without `showsFailures` a failure is thrown
    // but shows no alert.
    QCoro::Task<std::optional<EPaymentInformation>> getEPaymentStatus(Promotion promotion, Pos pos,
                                                                      Order order, int method,
                                                                      bool showsFailures = true);

    // GET /pos/customer/{key}/history/ with user_isnull true: the bills the customer paid, under
    // "history" on status 200 (empty when absent), empty on another success status.
    QCoro::Task<QList<PaymentHistory>> getCustomerHistory(QString key);

    // GET /pos/categories-recommend/: the recommended categories with their products (empty for
    // an empty body, whatever the status).
    QCoro::Task<QList<CategoryRecommend>> getCategoryRecommend();
    // POST /pos/customer/{key}/recommend/ with user_isnull true, brand_code (this terminal's
    // brand, "1001" when it has none) and store_code: the products recommended for the customer
    // on status 200, empty on another success status or an empty body. An empty key asks
    // nothing and gives an empty list.
    QCoro::Task<QList<ProductRecommend>> getProductRecommend(QString key);

    // The brand sent when the terminal knows none.
    static inline const QString kDefaultBrandCode = QStringLiteral("1001");
};

} // namespace brevane
