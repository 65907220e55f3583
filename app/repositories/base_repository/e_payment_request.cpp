/*
 * Builds, sends and reads the two e-payment requests. Control runs through send(), which makes the
 * body and query, posts them with a client from BasePosRepository and hands the reply's data to
 * readReply(). The body is made before the first suspension, so an amount that wholeAmount()
 * refuses ends the operation before a client exists.
 */
#include "app/repositories/base_repository/e_payment_request.h"

#include "app/core/translator.h"
#include "app/network/api_client.h"
#include "app/repositories/base_repository/base_pos_repository.h"

#include <cmath>

namespace brevane::e_payment {

namespace {

// Amounts reach here already rounded by the money engine; anything further from a whole number
// than binary rounding can explain is a real fraction.
constexpr double kWholeTolerance = 1e-6;

// Turns an amount into an integer, forgiving only binary noise: 12000.0000001 is 1e-7 from 12000
// and passes as 12000, while 12000.5 is 0.5 away and throws.
qint64 wholeAmount(double amount)
{
    const double whole = std::round(amount);
    // The finite test is needed on its own: for NaN or infinity the difference is NaN, and a
    // comparison with NaN is false, so the tolerance test would let it through. Fifteen digits
    // keep the amount readable in the message: 1234567.5 stays as it is, where the default six
    // would give 1.23457e+06.
    if (!std::isfinite(amount) || std::abs(amount - whole) > kWholeTolerance)
        throw EPaymentAmountError(tr(QStringLiteral("clientError.ePaymentAmountNotWhole"),
                                     {QString::number(amount, 'g', 15)}));
    return static_cast<qint64>(whole);
}

} // namespace

Json requestBody(const Promotion &promotion, const Pos &pos, const Order &order, int method,
                 Request request, const std::optional<QString> &mobilePosId)
{
    // Checked first: a refused amount sends nothing.
    const std::optional<qint64> amount =
        request == Request::Information
            ? std::optional<qint64>(wholeAmount(promotion.keyedAmount()))
            : std::nullopt;

    Json body = Json::object();
    body["store_code"] = json::nullable(pos.storeId);
    body["pposno"] = json::str(pos.primaryPosCode);
    body["posno"] = json::nullable(pos.id);
    body["open_date"] = json::str(pos.currentOpenDate);
    // The code is passed on as the JSON value it came as, number or text; only null is replaced.
    body["order_sequence"] = order.orderCode.is_null() ? Json("") : order.orderCode;
    // A status body leaves the key out altogether instead of sending null.
    if (amount)
        body["amount"] = *amount;
    body["type"] = method;
    if (request == Request::Information)
        body["mobile_pos_id"] = json::nullable(mobilePosId);
    return body;
}

QString paymentType(const Promotion &promotion)
{
    return promotion.parentType + promotion.code;
}

// The arguments are taken by value because a coroutine outlives the call expression, and
// references to a caller's temporaries could dangle after the first co_await.
QCoro::Task<std::optional<EPaymentInformation>> send(Request request, Promotion promotion, Pos pos,
                                                     Order order, int method,
                                                     std::optional<QString> mobilePosId,
                                                     bool withMethod, bool showsFailures)
{
    // Built before anything is sent: a refused amount sends nothing.
    const Json body = requestBody(promotion, pos, order, method, request,
                                  request == Request::Information ? mobilePosId : std::nullopt);
    QueryParameters query{{QStringLiteral("payment_type"), paymentType(promotion)}};
    if (withMethod)
        query.append({QStringLiteral("method"), method});
    const QString path = request == Request::Information ? QStringLiteral("/pos/epayment-info/")
                                                         : QStringLiteral("/pos/epayment-status/");
    ApiClient client = co_await BasePosRepository::createClient();
    client.setShowsFailures(showsFailures);
    const ApiResponse reply = co_await client.post(path, body, query);
    // The status code plays no part here: the body alone decides between a result, none and an
    // error.
    co_return readReply(reply.data);
}

std::optional<EPaymentInformation> readReply(const Json &body)
{
    // Null and "" mean no information, but an empty object {} still goes to fromJson and an empty
    // list [] is refused below.
    if (body.is_null() || (body.is_string() && body.get_ref<const std::string &>().empty()))
        return std::nullopt;
    if (!body.is_object())
        json::wrongKind("", "object", body);
    return EPaymentInformation::fromJson(body);
}

} // namespace brevane::e_payment
