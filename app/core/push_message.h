#pragma once

#include "app/core/json_support.h"

#include <QString>
#include <QVariantMap>

#include <optional>

namespace brevane {

// The Android part of a push's notification.
struct PushAndroidNotification
{
    QString smallIcon;

    bool operator==(const PushAndroidNotification &) const = default;
};

// What a push asks the device to show.
struct PushNotification
{
    QString title;
    QString body;
    std::optional<PushAndroidNotification> android;

    bool operator==(const PushNotification &) const = default;
};

// One push message: an optional notification part and the data map (texts, as the push service
// carries them). JSON form: {"notification": {"title", "body", "android": {"small_icon"}},
// "data": {...}}; a missing notification or Android part stays absent.
struct PushMessage
{
    std::optional<PushNotification> notification;
    QVariantMap data;

    static PushMessage fromJson(const Json &json);
    Json toJson() const;

    // A number that identifies the data map (the same map always gives the same number), and
    // one for the notification part; the ids of the notifications shown for a message.
    int dataHashCode() const;
    int notificationHashCode() const;

    bool operator==(const PushMessage &) const = default;
};

// A value of a message's data map as JSON: numbers and booleans keep their kind, anything else
// is its text.
Json jsonOfVariant(const QVariant &value);

} // namespace brevane
