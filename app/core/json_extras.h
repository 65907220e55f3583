#pragma once

// Reading helpers beside json_support.h: enumerations that travel by name (a name that is no
// value of its enumeration fails the decoding with an error that quotes it and lists the names
// it may take), and lists whose elements must be JSON objects.

#include "app/core/json_support.h"
#include "app/core/wire_enum.h"

namespace brevane::json {

template <WireEnum E> [[noreturn]] void unknownName(const char *key, const Json &v)
{
    const WireEnumTable &table = wireEnumTable(E{});
    throw DecodeError(key, "unknown " + table.typeName().toStdString() + " \"" +
                               v.get_ref<const std::string &>() + "\"; expected one of " +
                               table.names().join(QStringLiteral(", ")).toStdString());
}

template <WireEnum E> E enumValue(const char *key, const Json &v)
{
    if (!v.is_string())
        wrongKind(key, "text", v);
    const std::optional<E> value = fromWire<E>(toQString(v));
    if (!value)
        unknownName<E>(key, v);
    return *value;
}

// The value under `key`; `fallback` when the key is absent or null.
template <WireEnum E> E optEnum(const Json &j, const char *key, E fallback)
{
    const Json *v = find(j, key);
    if (!v || v->is_null())
        return fallback;
    return enumValue<E>(key, *v);
}

// The value under `key`, which must be present and not null.
template <WireEnum E> E reqEnum(const Json &j, const char *key)
{
    const Json *v = find(j, key);
    if (!v)
        missing(key);
    if (v->is_null())
        wrongKind(key, "text", *v);
    return enumValue<E>(key, *v);
}

inline Json enumName(WireEnum auto value)
{
    return toWire(value).toStdString();
}

// The value under `key` exactly as received, of any kind; null when absent.
inline Json anyValue(const Json &j, const char *key)
{
    const Json *v = find(j, key);
    return v ? *v : Json(nullptr);
}

// A list of records under `key`: empty when absent or null; every element must be a JSON object
// (a record whose keys are all optional would otherwise read a stray number as a default record).
template <class T, class Decode>
QList<T> optObjectList(const Json &j, const char *key, Decode &&decode)
{
    QList<T> out;
    const Json *v = find(j, key);
    if (!v || v->is_null())
        return out;
    if (!v->is_array())
        wrongKind(key, "list", *v);
    out.reserve(static_cast<qsizetype>(v->size()));
    std::size_t index = 0;
    for (const Json &element : *v) {
        const std::string at = "[" + std::to_string(index) + "]";
        if (!element.is_object())
            throw DecodeError(key + at, "expected object, got " + kindName(element));
        try {
            out.push_back(decode(element));
        } catch (const DecodeError &e) {
            throw e.within(at).within(key);
        }
        ++index;
    }
    return out;
}

} // namespace brevane::json
