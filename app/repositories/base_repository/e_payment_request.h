#pragma once

#include "app/core/custom_exception.h"
#include "app/core/json_support.h"
#include "app/domain/epayment/e_payment_information.h"
#include "app/domain/order/order.h"
#include "app/domain/order/promotion.h"
#include "app/domain/pos.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace brevane {

// Refused before an e-payment request is sent: the amount to collect has a fraction. The
// provider takes whole amounts only, and dropping the fraction would collect less than the
// promotion records. The message is translated, for the payment screens to show as they are.
class EPaymentAmountError : public CustomException
{
public:
    using CustomException::CustomException;
};

// The two e-payment requests (information and status) of the order and payment clients. Both
// clients build their bodies, query and reading of the reply here, so they cannot drift apart.
namespace e_payment {

// Which of the two requests a body is for.
enum class Request { Information, Status };

// {store_code, pposno, posno, open_date, order_sequence, amount, type, mobile_pos_id} for the
// information request, {store_code, pposno, posno, open_date, order_sequence, type} for the
// status request. Codes and the business date come from `pos` as received, the sequence from
// `order` ("" when it has none). The amount is the promotion's keyed amount, else its applied
// amount, as a whole number; one with a fraction throws EPaymentAmountError. `mobile_pos_id` is
// `mobilePosId` (the terminal's id at the provider), null when unset.
Json requestBody(const Promotion &promotion, const Pos &pos, const Order &order, int method,
                 Request request, const std::optional<QString> &mobilePosId);

// The query value `payment_type`: the promotion's type code followed by its payment code.
QString paymentType(const Promotion &promotion);

// Sends one of the two requests (POST /pos/epayment-info/ or /pos/epayment-status/) with the body
// above and `payment_type`, plus `method` when `withMethod`, and reads the reply. Without
// `showsFailures` a failure is only thrown, never put on the error stream (no alert).
QCoro::Task<std::optional<EPaymentInformation>> send(Request request, Promotion promotion, Pos pos,
                                                     Order order, int method,
                                                     std::optional<QString> mobilePosId,
                                                     bool withMethod, bool showsFailures = true);

// The information in a reply body: none when the body is empty or the empty text; a body that
// is not an object throws DecodeError.
std::optional<EPaymentInformation> readReply(const Json &body);

} // namespace e_payment

} // namespace brevane
