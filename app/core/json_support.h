#pragma once

// Reading and writing the JSON forms of records. Records decode missing or null texts as empty,
// missing numbers as 0 and missing lists as empty; a value of the wrong JSON kind is never
// coerced and fails the decoding with an error naming the key (an integer is accepted where a
// number is expected; a fraction, or a whole number out of the field's range, is refused where an
// integer is expected). Enumerations travel by name: a name that is no value of its enumeration
// fails with an error that quotes it and lists the names it may take.

#include "app/core/wire_enum.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace brevane {

using Json = nlohmann::ordered_json;

class DecodeError : public std::runtime_error
{
public:
    DecodeError(std::string path, const std::string &problem)
        : std::runtime_error(path + ": " + problem), m_path(std::move(path)), m_problem(problem)
    {
    }
    // The key (with its enclosing keys) that failed, e.g. "items[2].price".
    const std::string &path() const { return m_path; }
    const std::string &problem() const { return m_problem; }
    // A value of the right kind that no field can hold (a whole number beyond its field's
    // type): the reply is as unreadable as one with a number beyond any double, which is not
    // JSON at all, rather than of the wrong shape.
    static DecodeError outOfRange(std::string path, const std::string &problem)
    {
        DecodeError error(std::move(path), problem);
        error.m_outOfRange = true;
        return error;
    }
    bool isOutOfRange() const { return m_outOfRange; }
    // The same error seen from the enclosing record.
    DecodeError within(const std::string &outerKey) const
    {
        const bool index = !m_path.empty() && m_path.front() == '[';
        DecodeError error(outerKey + (index ? "" : ".") + m_path, m_problem);
        error.m_outOfRange = m_outOfRange;
        return error;
    }

private:
    std::string m_path;
    std::string m_problem;
    bool m_outOfRange = false;
};

namespace json {

inline std::string kindName(const Json &v)
{
    return v.type_name();
}

// The value under `key`, or null when `j` is not an object or the key is absent.
inline const Json *find(const Json &j, const char *key)
{
    if (!j.is_object())
        return nullptr;
    const auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

// The value under `key` as it is, of any kind; null when absent.
inline Json anyValue(const Json &j, const char *key)
{
    const Json *v = find(j, key);
    return v ? *v : Json(nullptr);
}

inline bool isAbsent(const Json &j, const char *key)
{
    const Json *v = find(j, key);
    return !v || v->is_null();
}

[[noreturn]] inline void wrongKind(const char *key, const char *expected, const Json &v)
{
    throw DecodeError(key, std::string("expected ") + expected + ", got " + kindName(v));
}

[[noreturn]] inline void missing(const char *key)
{
    throw DecodeError(key, "required key is missing");
}

inline QString toQString(const Json &v)
{
    return QString::fromStdString(v.get_ref<const std::string &>());
}

inline QString optString(const Json &j, const char *key, const QString &fallback = {})
{
    const Json *v = find(j, key);
    if (!v || v->is_null())
        return fallback;
    if (!v->is_string())
        wrongKind(key, "text", *v);
    return toQString(*v);
}

// A text that repeats across the records of one reply (tax types and codes, colours, display
// modes): equal short texts read one after another share one copy instead of each allocating its
// own. The value is the same as toQString's.
inline QString sharedQString(std::string_view s)
{
    const auto toQString = [s] {
        return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    };
    if (s.size() > 32)
        return toQString();
    struct Slot
    {
        std::string text;
        QString value;
        bool used = false;
    };
    thread_local Slot slots[64];
    Slot &slot = slots[std::hash<std::string_view>{}(s)&63];
    if (!slot.used || slot.text != s) {
        slot.text = s;
        slot.value = toQString();
        slot.used = true;
    }
    return slot.value;
}

inline QString sharedQString(const Json &v)
{
    return sharedQString(std::string_view(v.get_ref<const std::string &>()));
}

// optString for a text that repeats across records (see sharedQString).
inline QString optSharedString(const Json &j, const char *key, const QString &fallback = {})
{
    const Json *v = find(j, key);
    if (!v || v->is_null())
        return fallback;
    if (!v->is_string())
        wrongKind(key, "text", *v);
    return sharedQString(*v);
}

inline std::optional<QString> nullableString(const Json &j, const char *key)
{
    const Json *v = find(j, key);
    if (!v || v->is_null())
        return std::nullopt;
    if (!v->is_string())
        wrongKind(key, "text", *v);
    return toQString(*v);
}

// A code that the server sends as text but that may come as a whole number: a text as it is, a
// whole number as its decimal digits; absent or null gives none, any other kind fails.
inline std::optional<QString> nullableTextOrInteger(const Json &j, const char *key)
{
    const Json *v = find(j, key);
    if (!v || v->is_null())
        return std::nullopt;
    if (v->is_string())
        return toQString(*v);
    if (v->is_number_unsigned())
        return QString::number(v->get<std::uint64_t>());
    if (v->is_number_integer())
        return QString::number(v->get<std::int64_t>());
    wrongKind(key, "text", *v);
}

inline QString reqString(const Json &j, const char *key)
{
    const Json *v = find(j, key);
    if (!v)
        missing(key);
    if (!v->is_string())
        wrongKind(key, "text", *v);
    return toQString(*v);
}

// A whole number read into a field of type T. One the field cannot hold (2^63 or more for a
// qint64, a negative one for an unsigned field, beyond 2^31 for an int) fails as out of range:
// cast into the field it would wrap and read as another number.
template <class T> T wholeNumber(const char *key, const Json &v)
{
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
    if (v.is_number_unsigned()) {
        const std::uint64_t n = v.get<std::uint64_t>();
        if (!std::in_range<T>(n))
            throw DecodeError::outOfRange(key,
                                          "whole number " + std::to_string(n) + " out of range");
        return static_cast<T>(n);
    }
    if (v.is_number_integer()) {
        const std::int64_t n = v.get<std::int64_t>();
        if (!std::in_range<T>(n))
            throw DecodeError::outOfRange(key,
                                          "whole number " + std::to_string(n) + " out of range");
        return static_cast<T>(n);
    }
    wrongKind(key, "whole number", v);
}

inline qint64 intValue(const char *key, const Json &v)
{
    return wholeNumber<qint64>(key, v);
}

inline qint64 optInt(const Json &j, const char *key, qint64 fallback = 0)
{
    const Json *v = find(j, key);
    if (!v || v->is_null())
        return fallback;
    return intValue(key, *v);
}

inline std::optional<qint64> nullableInt(const Json &j, const char *key)
{
    const Json *v = find(j, key);
    if (!v || v->is_null())
        return std::nullopt;
    return intValue(key, *v);
}

inline qint64 reqInt(const Json &j, const char *key)
{
    const Json *v = find(j, key);
    if (!v)
        missing(key);
    return intValue(key, *v);
}

inline double numberValue(const char *key, const Json &v)
{
    if (!v.is_number())
        wrongKind(key, "number", v);
    return v.get<double>();
}

inline double optDouble(const Json &j, const char *key, double fallback = 0.0)
{
    const Json *v = find(j, key);
    if (!v || v->is_null())
        return fallback;
    return numberValue(key, *v);
}

inline std::optional<double> nullableDouble(const Json &j, const char *key)
{
    const Json *v = find(j, key);
    if (!v || v->is_null())
        return std::nullopt;
    return numberValue(key, *v);
}

inline double reqDouble(const Json &j, const char *key)
{
    const Json *v = find(j, key);
    if (!v)
        missing(key);
    return numberValue(key, *v);
}

inline bool optBool(const Json &j, const char *key, bool fallback = false)
{
    const Json *v = find(j, key);
    if (!v || v->is_null())
        return fallback;
    if (!v->is_boolean())
        wrongKind(key, "true or false", *v);
    return v->get<bool>();
}

inline std::optional<bool> nullableBool(const Json &j, const char *key)
{
    const Json *v = find(j, key);
    if (!v || v->is_null())
        return std::nullopt;
    if (!v->is_boolean())
        wrongKind(key, "true or false", *v);
    return v->get<bool>();
}

// Decodes a nested record; errors inside it name the full path.
template <class Decode>
auto decodeNested(const char *key, const Json &v, Decode &&decode) -> decltype(decode(v))
{
    try {
        return decode(v);
    } catch (const DecodeError &e) {
        throw e.within(key);
    }
}

template <class T, class Decode>
std::optional<T> optRecord(const Json &j, const char *key, Decode &&decode)
{
    const Json *v = find(j, key);
    if (!v || v->is_null())
        return std::nullopt;
    if (!v->is_object())
        wrongKind(key, "object", *v);
    return decodeNested(key, *v, decode);
}

// Which elements a list of records accepts.
enum class ListElements { Any, Objects };

// The list under `key`: empty when absent or null; an element that fails names its index. With
// ListElements::Objects every element must be a JSON object (a record whose keys are all optional
// would otherwise read a stray number as a default record).
template <class T, class Decode>
QList<T> optList(const Json &j, const char *key, Decode &&decode,
                 ListElements elements = ListElements::Any)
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
        if (elements == ListElements::Objects && !element.is_object())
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

// A list of records under `key` whose every element must be a JSON object.
template <class T, class Decode>
QList<T> optObjectList(const Json &j, const char *key, Decode &&decode)
{
    return optList<T>(j, key, std::forward<Decode>(decode), ListElements::Objects);
}

inline QList<QString> optStringList(const Json &j, const char *key)
{
    return optList<QString>(j, key, [key](const Json &v) {
        if (!v.is_string())
            wrongKind(key, "text", v);
        return toQString(v);
    });
}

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

// Writing.
inline Json str(const QString &s)
{
    return s.toStdString();
}

inline Json nullable(const std::optional<QString> &s)
{
    return s ? Json(s->toStdString()) : Json(nullptr);
}

template <class T> Json nullable(const std::optional<T> &v)
{
    return v ? Json(*v) : Json(nullptr);
}

template <class T, class Encode> Json list(const QList<T> &items, Encode &&encode)
{
    Json out = Json::array();
    for (const T &item : items)
        out.push_back(encode(item));
    return out;
}

inline Json stringList(const QList<QString> &items)
{
    return list(items, [](const QString &s) { return str(s); });
}

} // namespace json
} // namespace brevane
