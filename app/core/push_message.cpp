/*
 * Converts push messages between JSON and PushMessage and derives number ids from their content.
 * Reading accepts a missing or null part as absent but rejects one of the wrong kind. Data values
 * pass through variantOf on the way in and jsonOfVariant on the way out. The ids are hashes of the
 * JSON that toJson writes, so a change to that form changes the ids too.
 */
#include "app/core/push_message.h"

#include <QHash>

namespace brevane {

namespace {

QVariant variantOf(const Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_boolean())
        return value.get<bool>();
    // Must come before the is_number() test, which also holds for integers and would turn them
    // into doubles.
    if (value.is_number_integer())
        return QVariant::fromValue<qint64>(value.get<qint64>());
    if (value.is_number())
        return value.get<double>();
    if (value.is_null())
        return QVariant();
    // Lists and objects are kept as their JSON text, so {"a":1} is written back by toJson as a
    // string and not as an object.
    return QString::fromStdString(value.dump());
}


QString textOf(const Json &object, const char *key)
{
    const Json *value = json::find(object, key);
    // An absent key and a null both read as an empty text; any other kind that is not text is an
    // error.
    if (!value || value->is_null())
        return {};
    if (!value->is_string())
        json::wrongKind(key, "text", *value);
    return QString::fromStdString(value->get<std::string>());
}

int hashOfText(const std::string &text)
{
    // The mask clears the sign bit, which keeps the id between 0 and 2147483647. qHash runs with
    // its default seed here, not with the random one of the process.
    return int(qHash(QByteArray::fromStdString(text)) & 0x7fffffff);
}

} // namespace

Json jsonOfVariant(const QVariant &value)
{
    switch (value.typeId()) {
    // An invalid QVariant is what variantOf makes of a JSON null, so null survives the way there
    // and back.
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return nullptr;
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    default:
        return value.toString().toStdString();
    }
}

PushMessage PushMessage::fromJson(const Json &json)
{
    if (!json.is_object())
        json::wrongKind("message", "object", json);
    PushMessage message;
    if (const Json *notification = json::find(json, "notification");
        notification && !notification->is_null()) {
        if (!notification->is_object())
            json::wrongKind("notification", "object", *notification);
        PushNotification part;
        part.title = textOf(*notification, "title");
        part.body = textOf(*notification, "body");
        if (const Json *android = json::find(*notification, "android");
            android && !android->is_null()) {
            if (!android->is_object())
                json::wrongKind("notification.android", "object", *android);
            // An "android" object without "small_icon" still counts as present, with an empty icon
            // name.
            part.android = PushAndroidNotification{textOf(*android, "small_icon")};
        }
        message.notification = part;
    }
    if (const Json *data = json::find(json, "data"); data && !data->is_null()) {
        if (!data->is_object())
            json::wrongKind("data", "object", *data);
        for (const auto &[key, value] : data->items())
            message.data.insert(QString::fromStdString(key), variantOf(value));
    }
    return message;
}

Json PushMessage::toJson() const
{
    Json json = Json::object();
    if (notification) {
        Json part = {{"title", notification->title.toStdString()},
                     {"body", notification->body.toStdString()}};
        if (notification->android)
            part["android"] = {{"small_icon", notification->android->smallIcon.toStdString()}};
        json["notification"] = part;
    }
    Json map = Json::object();
    for (auto it = data.cbegin(); it != data.cend(); ++it)
        map[it.key().toStdString()] = jsonOfVariant(it.value());
    // Written even when the map is empty, unlike the notification, so dataHashCode can rely on the
    // key.
    json["data"] = map;
    return json;
}

int PushMessage::dataHashCode() const
{
    // QVariantMap iterates in key order, so two equal maps dump to the same text whatever order
    // their entries arrived in.
    return hashOfText(toJson()["data"].dump());
}

int PushMessage::notificationHashCode() const
{
    // A message without a notification part gives 0.
    return notification ? hashOfText(toJson()["notification"].dump()) : 0;
}

} // namespace brevane
