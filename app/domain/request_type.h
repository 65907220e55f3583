#pragma once

#include "app/core/json_support.h"

#include <QHash>
#include <QString>

namespace brevane {

// One line exchanged with the second display: a piece of a message with its type tag, the
// number of pieces and this piece's position (from 1).
struct RequestType
{
    QString typeRequest;
    qint64 length = 0;
    qint64 sequence = 0;
    QString data;

    static RequestType fromJson(const Json &j);
    Json toJson() const;

    // The position is no part of the value: two pieces with the same tag and text are equal.
    bool operator==(const RequestType &other) const;
};

size_t qHash(const RequestType &value, size_t seed = 0);

} // namespace brevane
