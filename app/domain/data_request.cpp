/*
 * Builds the message for the second display and compares two such requests. The order and POS
 * records are copied and stripped of passwords at every depth before they enter the message, so
 * the stored records stay whole. Comparison works on the stored records instead.
 */
#include "app/domain/data_request.h"

namespace brevane {

namespace {

void dropPasswords(Json &value)
{
    if (value.is_object()) {
        // Erasing comes before the loop, since removing a member during it would disturb the
        // iteration.
        value.erase("password");
        for (auto &[key, member] : value.items())
            dropPasswords(member);
    } else if (value.is_array()) {
        for (Json &element : value)
            dropPasswords(element);
    }
}

Json withoutPasswords(const std::optional<Json> &record)
{
    if (!record)
        return nullptr;
    Json copy = *record;
    dropPasswords(copy);
    return copy;
}

const Json &emptyEPayment()
{
    // Equality swaps this in for an absent payment, so its keys and values must match those of an
    // encoded empty payment.
    static const Json empty = {{"qr_code_url", ""},
                               {"status", ""},
                               {"expire_at", 0},
                               {"data_return_type", 0},
                               {"redirect_url", ""}};
    return empty;
}

} // namespace

Json DataRequest::toJson() const
{
    Json j = Json::object();
    j["order"] = withoutPasswords(order);
    j["pos"] = withoutPasswords(pos);
    j["EPaymentInformation"] = ePaymentInformation ? *ePaymentInformation : Json(nullptr);
    j["isProcessPayment"] = isProcessPayment;
    return j;
}

QString DataRequest::toJsonText() const
{
    // The replace handler substitutes invalid UTF-8, where the default one would throw.
    return QString::fromStdString(
        toJson().dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace));
}

bool DataRequest::operator==(const DataRequest &other) const
{
    const auto ePayment = [](const DataRequest &r) -> const Json & {
        return r.ePaymentInformation ? *r.ePaymentInformation : emptyEPayment();
    };
    return order == other.order && pos == other.pos && ePayment(*this) == ePayment(other);
}

} // namespace brevane
