#pragma once

#include "app/core/json_support.h"
#include "app/network/api_exception.h"
#include "app/repositories/repositories_log.h"

#include <QDebug>
#include <QList>

#include <string>

namespace brevane {

// Reads a list of records from a reply: `list` must be a JSON array of objects, each decoded with
// `decode` in reply order. Anything else is a DecodeError naming `key` (and the element's index),
// so a reply of the wrong shape reaches the caller instead of an empty or made-up list.
template <class T, class Decode>
QList<T> decodeReplyList(const Json &list, const char *key, Decode &&decode)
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

// The value under `key` of a reply body that must be an object; null when the key is absent.
inline Json replyValue(const Json &body, const char *key)
{
    if (!body.is_object())
        json::wrongKind("", "object", body);
    const Json *value = json::find(body, key);
    return value ? *value : Json();
}

// A failed request that a repository absorbs into its empty result: the REST client has shown it
// already, so it goes to the console only, never to the log file.
inline void printErrorResponse(const ApiException &e)
{
    qCInfo(lcRepositories).noquote() << QStringLiteral("error response: ") + e.message();
}

} // namespace brevane
