#pragma once

#include "app/core/json_support.h"

#include <QList>

#include <string>

namespace brevane {

// The records of a reply list: `list` must be a JSON array of objects, each decoded with `decode`
// in reply order. Anything else throws DecodeError naming `key` and the element's index, so a
// reply of the wrong shape reaches the caller rather than an empty or partial list.
template <class T, class Decode>
QList<T> recordList(const Json &list, const char *key, Decode &&decode)
{
    if (!list.is_array())
        json::wrongKind(key, "list", list);
    QList<T> records;
    records.reserve(static_cast<qsizetype>(list.size()));
    std::size_t index = 0;
    for (const Json &element : list) {
        const std::string at = std::string(key) + "[" + std::to_string(index++) + "]";
        if (!element.is_object())
            json::wrongKind(at.c_str(), "object", element);
        try {
            records.append(decode(element));
        } catch (const DecodeError &e) {
            throw e.within(at);
        }
    }
    return records;
}

} // namespace brevane
