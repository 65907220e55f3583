#include "tests/support/store_server/routes.h"
#include "tests/support/store_server/store_server.h"

#include <QDateTime>
#include <QString>

#include <algorithm>
#include <optional>

namespace brevane::test {

namespace {

// The CRM's customers live in the document "customers": {"customers": [...], "point_histories":
// {id: [...]}, "payment_histories": {id: [...]}}. A CRM with a large customer base keeps
// "base_size": N more customers in its own tables: customer i (from 1) is "Guest <i>", phone
// "09<i in 8 digits>", id "G<i>", unique code "UG-<i>" (i in 8 digits), searched like the others.

constexpr const char *kBaseKey = "base_size";

std::string baseNumber(qint64 i)
{
    return QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')).toStdString();
}

qint64 baseSize(const Json &document)
{
    const Json size = document.is_object() ? document.value(kBaseKey, Json()) : Json();
    return size.is_number_integer() ? std::max<qint64>(0, size.get<qint64>()) : 0;
}

Json baseCustomer(qint64 i)
{
    const std::string number = baseNumber(i);
    return Json{{"id", "G" + number},
                {"full_name", "Guest " + number},
                {"phone_number", "09" + number},
                {"unique_code", "UG-" + number},
                {"qr_code", "CRM:UG-" + number},
                {"crm_source", "CRM"}};
}

// The base customer a key names, if any.
std::optional<Json> findBaseCustomer(const Json &document, const std::string &key)
{
    const qint64 size = baseSize(document);
    for (const char *prefix : {"G", "UG-", "09"}) {
        const std::string p(prefix);
        if (key.size() != p.size() + 8 || key.compare(0, p.size(), p) != 0)
            continue;
        bool ok = false;
        const qint64 i = QString::fromStdString(key.substr(p.size())).toLongLong(&ok);
        if (ok && i >= 1 && i <= size)
            return baseCustomer(i);
    }
    return std::nullopt;
}

std::string text(const Json &value)
{
    return value.is_string() ? value.get<std::string>() : std::string();
}

// A customer as the CRM hands it out: never with its password.
Json published(Json customer)
{
    if (customer.is_object())
        customer.erase("password");
    return customer;
}

// The customer whose id, unique code or phone number is `key`.
std::optional<Json> findCustomer(StoreServer &server, const std::string &key)
{
    const Json document = server.data().get("customers");
    if (!document.is_object())
        return std::nullopt;
    if (std::optional<Json> base = findBaseCustomer(document, key))
        return base;
    if (!document.contains("customers"))
        return std::nullopt;
    for (const Json &customer : document["customers"]) {
        if (text(customer.value("id", Json())) == key ||
            text(customer.value("unique_code", Json())) == key ||
            text(customer.value("phone_number", Json())) == key)
            return customer;
    }
    return std::nullopt;
}

bool contains(const std::string &haystack, const std::string &needle)
{
    return QString::fromStdString(haystack).contains(QString::fromStdString(needle),
                                                     Qt::CaseInsensitive);
}

StoreReply search(const StoreRequest &request, StoreServer &server)
{
    const std::string q = request.query("q").value_or("");
    const Json document = server.data().get("customers");
    Json found = Json::array();
    if (!q.empty() && document.is_object() && document.contains("customers")) {
        for (const Json &customer : document["customers"]) {
            if (contains(text(customer.value("full_name", Json())), q) ||
                contains(text(customer.value("phone_number", Json())), q))
                found.push_back(published(customer));
        }
    }
    const qint64 size = baseSize(document);
    if (q.empty() || size == 0)
        return StoreReply::ok(Json{{"customers", found}});
    // The base is written out as it is read, as a CRM streams a large answer.
    std::string body = R"({"customers":)" + found.dump();
    body.pop_back(); // the array's "]"
    bool first = found.empty();
    for (qint64 i = 1; i <= size; ++i) {
        const std::string number = baseNumber(i);
        const std::string name = "Guest " + number;
        const std::string phone = "09" + number;
        if (!contains(name, q) && !contains(phone, q))
            continue;
        if (!first)
            body += ',';
        first = false;
        body += baseCustomer(i).dump();
    }
    body += "]}";
    // Sent as it is, as a CRM streams a long list: the HTTP library would otherwise squeeze it
    // at its strongest compression, which takes it seconds per megabyte.
    return StoreReply::file(std::move(body), "application/json; charset=utf-8");
}

StoreReply detail(const StoreRequest &request, StoreServer &server)
{
    // An unknown customer is answered with an empty profile, as the CRM does.
    const std::optional<Json> customer = findCustomer(server, request.params.at("key"));
    if (!customer)
        return StoreReply::ok(Json{{"id", nullptr}, {"full_name", ""}, {"phone_number", ""}});
    return StoreReply::ok(published(*customer));
}

// The histories are kept by customer id; the CRM finds the customer by any of its keys (the
// handheld asks by unique code).
Json historyOf(StoreServer &server, const char *kind, const std::string &key)
{
    const Json document = server.data().get("customers");
    const std::optional<Json> customer = findCustomer(server, key);
    const std::string id = customer ? text(customer->value("id", Json())) : key;
    if (!document.is_object() || !document.contains(kind) || !document[kind].contains(id))
        return Json::array();
    return document[kind][id];
}

// POST /pos/customer/create/: registers a customer with a name and a phone number no other
// customer has. The CRM keeps the password it was given and hands the customer out without it.
StoreReply createCustomer(const StoreRequest &request, StoreServer &server)
{
    Json customer = request.jsonObject();
    const std::string phone = text(customer.value("phone_number", Json()));
    if (text(customer.value("full_name", Json())).empty() || phone.empty())
        throw StoreError(400, "invalidCustomer");
    return server.data().update("customers", [&](Json &document) {
        if (!document.is_object())
            document = Json::object();
        Json &customers = document["customers"];
        if (!customers.is_array())
            customers = Json::array();
        for (const Json &known : customers) {
            if (text(known.value("phone_number", Json())) == phone)
                throw StoreError(400, "phoneNumberExists", Json::array({phone}));
        }
        const std::string number = std::to_string(1001 + customers.size());
        customer["id"] = "C" + number;
        customer["unique_code"] = "UC-" + number;
        customer["qr_code"] = "CRM:UC-" + number;
        customer["created_at"] = QDateTime::currentDateTime().toString(Qt::ISODate).toStdString();
        customers.push_back(customer);
        return StoreReply::ok(published(customer));
    });
}

} // namespace

void installCustomerRoutes(StoreServer &server)
{
    server.route("POST", "/pos/customer/create/", Access::Staff, createCustomer);
    server.route("GET", "/pos/customer/search/", Access::Staff, search);
    server.route("GET", "/pos/customer/{key}/detail/", Access::Staff, detail);
    server.route("GET", "/pos/customer/{key}/point-history/", Access::Staff,
                 [](const StoreRequest &request, StoreServer &s) {
                     return StoreReply::ok(
                         historyOf(s, "point_histories", request.params.at("key")));
                 });
    server.route("GET", "/pos/customer/{key}/history/", Access::Staff,
                 [](const StoreRequest &request, StoreServer &s) {
                     return StoreReply::ok(Json{
                         {"history", historyOf(s, "payment_histories", request.params.at("key"))}});
                 });
    // The guest regions of the store, from the store document.
    server.route("GET", "/pos/guest/", Access::Staff, [](const StoreRequest &, StoreServer &s) {
        const Json store = s.data().get("store");
        Json regions = store.is_object() ? store.value("regions", Json::array()) : Json::array();
        return StoreReply::ok(Json{{"result", regions}});
    });
}

} // namespace brevane::test
