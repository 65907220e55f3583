#pragma once

// Records declared once. A record lists its fields in one table, each with its member, its JSON
// key and how it is read; decoding, encoding (keys in table order), equality and hashing all come
// from that table, so a field added to it can never be missed by one of the four:
//
//     BREVANE_RECORD(Region, field(&Region::race, "race", Compared),
//                    field(&Region::raceName, "race_name", Compared))
//
// defines Region::fromJson, Region::toJson, Region::operator== and qHash(Region). A record with
// rules of its own declares its table with BREVANE_RECORD_FIELDS and calls record::decode /
// record::encode from its own fromJson and toJson. How a field is read and written follows from
// its member's type (see docs/records.md): QString is a text, an integer type a whole number (a
// fraction, or one the type cannot hold, is refused), double a number (a whole number is accepted),
// bool true or false, a BREVANE_WIRE_ENUM its name, a record (a type with fromJson and toJson) a
// JSON object, QList a JSON list (of objects for records), std::optional and std::shared_ptr a
// value or null, Json any value as received. An absent or null key leaves the member as the record
// initialises it, or sets the field's fallback.

#include "app/core/json_parse.h"
#include "app/core/json_support.h"
#include "app/core/wire_enum.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <array>
#include <concepts>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace brevane::record {

// What a field asks of its key. Flags are types, so a table's choices are known when it is
// compiled and a record only generates the code its fields use; combine them with |.
template <unsigned Bits> struct Flags
{
    static constexpr unsigned value = Bits;
    constexpr operator unsigned() const { return Bits; }
};

template <unsigned A, unsigned B> constexpr Flags<A | B> operator|(Flags<A>, Flags<B>)
{
    return {};
}

// Nothing asked: the key may be absent or null.
inline constexpr Flags<0> Optional{};
// The key must be present: absent it fails with "required key is missing", null with the kind
// the field expects.
inline constexpr Flags<1u << 0> Required{};
// The field takes part in operator== and qHash.
inline constexpr Flags<1u << 1> Compared{};
// A text that repeats across the records of one reply, read through json::sharedQString.
inline constexpr Flags<1u << 2> Shared{};
// Compared and hashed as if an absent value (none, JSON null) were the empty one ("", 0).
inline constexpr Flags<1u << 3> NullIsEmpty{};
// Read by the table but never written (the record writes it by hand, or never).
inline constexpr Flags<1u << 4> ReadOnly{};
// Written by the table but never read (the record reads it by hand, or never).
inline constexpr Flags<1u << 5> WriteOnly{};

struct NoFallback
{
};

// One field: a member of the record (or of a base of it) and its key; an empty key is state of
// the terminal that never travels but may take part in equality. `reader` replaces the reading
// of a present, non-null value; `writer` replaces the writing.
template <class Owner, class M, unsigned Bits = 0, class Fallback = NoFallback> struct Field
{
    using Member = M;
    using FallbackType = Fallback;
    static constexpr unsigned flags = Bits;

    M Owner::*member;
    std::string_view key;
    Fallback fallback{};
    M (*reader)(const char *key, const Json &value) = nullptr;
    Json (*writer)(const M &value) = nullptr;

    constexpr Field readWith(M (*read)(const char *, const Json &)) const
    {
        Field f = *this;
        f.reader = read;
        return f;
    }
    constexpr Field writeWith(Json (*write)(const M &)) const
    {
        Field f = *this;
        f.writer = write;
        return f;
    }
};

// A key whose value the record reads and writes by hand, in its place among the keys: `read`
// gets the value under the key (null when absent), `write` gives the value to write. Either may
// be null (nothing read, nothing written).
template <class R> struct Custom
{
    static constexpr unsigned flags = 0; // never compared

    std::string_view key;
    void (*read)(R &record, const Json *value) = nullptr;
    Json (*write)(const R &record) = nullptr;
};

// A reader for a Json member that must hold a JSON object when it is not null.
Json objectValue(const char *key, const Json &value);

// A reader for a code the server sends as text but that may come as a whole number: a text as it
// is, a whole number as its decimal digits, any other kind fails.
std::optional<QString> textOrInteger(const char *key, const Json &value);

template <class Owner, class M, unsigned Bits = 0>
constexpr Field<Owner, M, Bits> field(M Owner::*member, const char *key, Flags<Bits> = {})
{
    return {member, key};
}

// A field whose absent or null value reads as `fallback` rather than the member's initial value.
// A text fallback is a u"" literal.
template <class Owner, class M, unsigned Bits, class V>
constexpr Field<Owner, M, Bits, V> field(M Owner::*member, const char *key, Flags<Bits>, V fallback)
{
    return {member, key, fallback};
}

// State of the terminal that never travels; with Compared it takes part in equality.
template <class Owner, class M, unsigned Bits>
constexpr Field<Owner, M, Bits> local(M Owner::*member, Flags<Bits>)
{
    return {member, {}};
}

template <class R>
constexpr Custom<R> custom(const char *key, void (*read)(R &, const Json *),
                           Json (*write)(const R &))
{
    return {key, read, write};
}

namespace detail {

template <class T> struct IsTuple : std::false_type
{
};
template <class... T> struct IsTuple<std::tuple<T...>> : std::true_type
{
};

// The parts as one tuple: fields as they are, a leading table (of a base record) spliced in.
// Building the tuple directly keeps long tables cheap to compile.
template <class First, class... Rest> constexpr auto concat(const First &first, const Rest &...rest)
{
    if constexpr (IsTuple<First>::value)
        return std::apply([&](const auto &...base) { return std::tuple(base..., rest...); }, first);
    else
        return std::tuple<First, Rest...>(first, rest...);
}

template <class Tuple> consteval bool keysAreDistinct(const Tuple &table)
{
    constexpr std::size_t n = std::tuple_size_v<Tuple>;
    std::array<std::string_view, n> keys{};
    std::apply(
        [&keys](const auto &...f) {
            std::size_t i = 0;
            ((keys[i++] = f.key), ...);
        },
        table);
    for (std::size_t a = 0; a < n; ++a) {
        for (std::size_t b = a + 1; b < n; ++b) {
            if (!keys[a].empty() && keys[a] == keys[b])
                return false;
        }
    }
    return true;
}

template <class T> struct IsOptional : std::false_type
{
};
template <class T> struct IsOptional<std::optional<T>> : std::true_type
{
};
template <class T> struct IsSharedPtr : std::false_type
{
};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type
{
};
// What a shared_ptr points to (made anew when decoding); any other type itself.
template <class T> struct Pointee
{
    using type = T;
};
template <class T> struct Pointee<std::shared_ptr<T>>
{
    using type = std::remove_const_t<T>;
};
template <class T> struct IsList : std::false_type
{
};
template <class T> struct IsList<QList<T>> : std::true_type
{
};
template <class T> struct IsSharedList : std::false_type
{
};
template <class T> struct IsSharedList<QList<std::shared_ptr<T>>> : std::true_type
{
};
template <class T> struct IsCustom : std::false_type
{
};
template <class R> struct IsCustom<Custom<R>> : std::true_type
{
};

// A record read from its JSON object by T::fromJson alone.
template <class T>
concept Record = requires(const Json &j)
{
    {
        T::fromJson(j)
        } -> std::same_as<T>;
};

// A record written as its JSON object by toJson().
template <class T>
concept Writable = requires(const T &r)
{
    {
        r.toJson()
        } -> std::same_as<Json>;
};

// Whether the table can read a member of type T (a record read with more than its JSON object
// is read by hand, its field WriteOnly).
template <class T> constexpr bool readable()
{
    if constexpr (IsOptional<T>::value)
        return readable<typename T::value_type>();
    else if constexpr (IsSharedPtr<T>::value)
        return Record<typename Pointee<T>::type>;
    else if constexpr (IsList<T>::value)
        return std::is_same_v<typename T::value_type, QString> ||
               std::is_same_v<typename T::value_type, Json> ||
               Record<typename Pointee<typename T::value_type>::type>;
    else
        return std::is_arithmetic_v<T> || WireEnum<T> || std::is_same_v<T, QString> ||
               std::is_same_v<T, Json> || Record<T>;
}

// Whether the table can write a member of type T.
template <class T> constexpr bool writable()
{
    if constexpr (IsOptional<T>::value || IsList<T>::value)
        return writable<typename T::value_type>();
    else if constexpr (IsSharedPtr<T>::value)
        return writable<typename Pointee<T>::type>();
    else
        return std::is_arithmetic_v<T> || WireEnum<T> || std::is_same_v<T, QString> ||
               std::is_same_v<T, Json> || Writable<T>;
}

template <class F> constexpr bool isWritten(const F &f)
{
    if constexpr (IsCustom<F>::value)
        return true;
    else
        return writable<typename F::Member>() || f.key.empty() || (F::flags & ReadOnly) ||
               f.writer != nullptr;
}

template <class F> constexpr bool isRead(const F &f)
{
    if constexpr (IsCustom<F>::value)
        return true;
    else
        return readable<typename F::Member>() || f.key.empty() || (F::flags & WriteOnly) ||
               f.reader != nullptr;
}

template <class Tuple> consteval bool everyFieldIsRead(const Tuple &table)
{
    return std::apply([](const auto &...f) { return (isRead(f) && ...); }, table);
}

template <class Tuple> consteval bool everyFieldIsWritten(const Tuple &table)
{
    return std::apply([](const auto &...f) { return (isWritten(f) && ...); }, table);
}

} // namespace detail

// The table of a record: fields and custom keys in key order. The first part may itself be a table
// (the fields a base record shares with the records built on it).
template <class... Parts> consteval auto fields(const Parts &...parts)
{
    auto table = detail::concat(parts...);
    if (!detail::keysAreDistinct(table))
        throw "a key stands twice in a record's table";
    if (!detail::everyFieldIsRead(table))
        throw "a field the table cannot read needs WriteOnly or readWith";
    if (!detail::everyFieldIsWritten(table))
        throw "a field the table cannot write needs ReadOnly or writeWith";
    return table;
}

namespace detail {

// The entries of an object, searched from just after the last key found: records are mostly
// sent in the order of their tables, so each key is then found at the first look. A table also
// asks for keys an object leaves out (an order line sends some 30 of its 55), and a key not
// found there would have every entry compared with it: an object of more than a few entries is
// then looked up by its keys' hashes, indexed at the first such key.
class Lookup
{
public:
    explicit Lookup(const Json &j)
        : m_object(j.is_object() ? &j.get_ref<const Json::object_t &>() : nullptr)
    {
    }

    const Json *find(std::string_view key);

private:
    static constexpr std::size_t kSlots = 128; // objects of up to half as many entries are indexed
    void index();

    const Json::object_t *m_object;
    std::size_t m_next = 0;
    bool m_indexed = false;
    // Entry index + 1 by hash (linear probing), 0 for a free slot; filled by index().
    std::array<std::uint8_t, kSlots> m_slots;
};

// The work that does not depend on a member's type, compiled once (record_fields.cpp) rather
// than in every record.
QString readText(const char *key, const Json &v, bool shared);
bool readBool(const char *key, const Json &v);
int readEnumIndex(const char *key, const Json &v, const WireEnumTable &table);
void checkKind(const char *key, const Json &v, Json::value_t kind);
void checkElement(const char *key, std::size_t index, const Json &v, Json::value_t kind);
[[noreturn]] void rethrowInElement(const DecodeError &e, const char *key, std::size_t index);
void append(Json::object_t &object, std::string_view key, Json value);
size_t hashJson(const Json &v, size_t seed);
bool sameJson(const Json &a, const Json &b);

template <class T> T readPresent(const char *key, const Json &v, unsigned flags);

// The elements of a list: texts, or JSON objects (each read as the record it holds).
template <class T> T readElement(const char *key, std::size_t index, const Json &v)
{
    if constexpr (std::is_same_v<T, QString>) {
        checkElement(key, index, v, Json::value_t::string);
        return json::toQString(v);
    } else {
        checkElement(key, index, v, Json::value_t::object);
        if constexpr (std::is_same_v<T, Json>) {
            return v;
        } else {
            using Value = typename Pointee<T>::type;
            static_assert(Record<Value>, "a list holds texts, JSON objects or records");
            try {
                if constexpr (IsSharedPtr<T>::value)
                    return std::make_shared<Value>(Value::fromJson(v));
                else
                    return Value::fromJson(v);
            } catch (const DecodeError &e) {
                rethrowInElement(e, key, index);
            }
        }
    }
}

template <class T> T readPresent(const char *key, const Json &v, unsigned flags)
{
    if constexpr (std::is_same_v<T, QString>) {
        return readText(key, v, flags & Shared);
    } else if constexpr (std::is_same_v<T, bool>) {
        return readBool(key, v);
    } else if constexpr (std::is_integral_v<T>) {
        return json::wholeNumber<T>(key, v);
    } else if constexpr (std::is_floating_point_v<T>) {
        return json::numberValue(key, v);
    } else if constexpr (WireEnum<T>) {
        return static_cast<T>(readEnumIndex(key, v, wireEnumTable(T{})));
    } else if constexpr (std::is_same_v<T, Json>) {
        return v;
    } else if constexpr (IsOptional<T>::value) {
        return readPresent<typename T::value_type>(key, v, flags);
    } else if constexpr (IsSharedPtr<T>::value) {
        using Value = typename Pointee<T>::type;
        return std::make_shared<Value>(readPresent<Value>(key, v, flags));
    } else if constexpr (IsList<T>::value) {
        checkKind(key, v, Json::value_t::array);
        T out;
        out.reserve(static_cast<qsizetype>(v.size()));
        std::size_t index = 0;
        for (const Json &element : v)
            out.push_back(readElement<typename T::value_type>(key, index++, element));
        return out;
    } else {
        static_assert(Record<T>, "no JSON form for this member type");
        checkKind(key, v, Json::value_t::object);
        return json::decodeNested(key, v, [](const Json &o) { return T::fromJson(o); });
    }
}

template <class M, class Fallback> M fallbackValue(const Fallback &fallback)
{
    if constexpr (std::is_same_v<M, QString>) {
        const QStringView text(fallback);
        return QString::fromRawData(text.data(), text.size());
    } else {
        return M(fallback);
    }
}

// Reads the value under a key (null when absent) into a member; false when the key is absent or
// null, leaving the member as it is. Shared by all the fields of one member type.
template <class M>
bool readMember(M &member, const Json *v, const char *key, unsigned flags,
                M (*reader)(const char *, const Json &) = nullptr)
{
    const bool required = flags & Required;
    if (!v) {
        if (required)
            json::missing(key);
        return false;
    }
    if (!required && v->is_null())
        return false;
    if (reader)
        member = reader(key, *v);
    else if constexpr (readable<M>())
        member = readPresent<M>(key, *v, flags);
    return true;
}

template <class R, class F> void readField(R &r, Lookup &lookup, const F &f)
{
    if constexpr (IsCustom<F>::value) {
        if (f.read)
            f.read(r, lookup.find(f.key));
    } else if constexpr ((F::flags & WriteOnly) == 0) {
        if (f.key.empty())
            return;
        const bool read =
            readMember(r.*f.member, lookup.find(f.key), f.key.data(), F::flags, f.reader);
        if constexpr (!std::is_same_v<typename F::FallbackType, NoFallback>) {
            if (!read)
                r.*f.member = fallbackValue<typename F::Member>(f.fallback);
        }
    }
}

template <class T> Json writeValue(const T &value)
{
    if constexpr (std::is_same_v<T, QString>) {
        return json::str(value);
    } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, Json>) {
        return Json(value);
    } else if constexpr (WireEnum<T>) {
        return json::str(toWire(value));
    } else if constexpr (IsOptional<T>::value || IsSharedPtr<T>::value) {
        return value ? writeValue(*value) : Json(nullptr);
    } else if constexpr (IsList<T>::value) {
        Json out = Json::array();
        auto &array = out.get_ref<Json::array_t &>();
        array.reserve(static_cast<std::size_t>(value.size()));
        for (const auto &element : value)
            array.push_back(writeValue(element));
        return out;
    } else {
        static_assert(Writable<T>, "no JSON form for this member type");
        return value.toJson();
    }
}

template <class R, class F> void writeField(Json::object_t &out, const R &r, const F &f)
{
    if constexpr (IsCustom<F>::value) {
        if (f.write)
            append(out, f.key, f.write(r));
    } else {
        if constexpr ((F::flags & ReadOnly) != 0)
            return;
        if (f.key.empty())
            return;
        const auto &value = r.*f.member;
        if (f.writer)
            append(out, f.key, f.writer(value));
        else if constexpr (writable<typename F::Member>())
            append(out, f.key, writeValue(value));
    }
}

// The value as equality sees it under NullIsEmpty.
template <class T> T emptyForNull(const T &value)
{
    if constexpr (std::is_same_v<T, Json>)
        return value.is_null() ? Json("") : value;
    else
        return value;
}
template <class T> T emptyForNull(const std::optional<T> &value)
{
    return value.value_or(T{});
}

template <class T> bool sameValue(const T &a, const T &b)
{
    if constexpr (std::is_same_v<T, Json>) {
        return sameJson(a, b);
    } else if constexpr (IsSharedPtr<T>::value) {
        if (!a || !b)
            return !a && !b;
        return a == b || *a == *b;
    } else if constexpr (IsSharedList<T>::value) {
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i) {
            if (!sameValue(a.at(i), b.at(i)))
                return false;
        }
        return true;
    } else {
        return a == b;
    }
}

template <class T> size_t hashValue(const T &value, size_t seed)
{
    // Qt's overloads for the plain types; records' own are found beside them.
    using ::qHash;
    if constexpr (std::is_same_v<T, Json>) {
        return hashJson(value, seed);
    } else if constexpr (WireEnum<T>) {
        return qHash(static_cast<int>(value), seed);
    } else if constexpr (IsOptional<T>::value || IsSharedPtr<T>::value) {
        return value ? hashValue(*value, qHash(true, seed)) : qHash(false, seed);
    } else if constexpr (IsList<T>::value) {
        for (const auto &element : value)
            seed = hashValue(element, seed);
        return qHash(value.size(), seed);
    } else if constexpr (requires { qHash(value, seed); }) {
        return qHash(value, seed);
    } else {
        // A type without a hash adds nothing; equal records still hash alike.
        return seed;
    }
}

} // namespace detail

// Reads one member as a field of the table would, for a custom key that fills a member by the
// usual rules: `value` is the value under `key` (null when absent); an absent or null value
// leaves the member as it is unless Required.
template <class M> void read(M &member, const char *key, const Json *value, unsigned flags = 0)
{
    detail::readMember(member, value, key, flags);
}

// Writes one value as a field of the table would.
template <class M> Json write(const M &value)
{
    return detail::writeValue(value);
}

// Reads a record from its JSON object: every field of the table, in table order. `R` starts
// as R{} would, so a key that is absent leaves the member's initial value.
template <class R, class Table> R decode(const Json &j, const Table &table)
{
    R r;
    detail::Lookup lookup(j);
    std::apply([&](const auto &...f) { (detail::readField(r, lookup, f), ...); }, table);
    return r;
}

namespace detail {

// A record that reads itself straight from the text of its JSON object (readJsonText) exactly as
// its fromJson reads the value; a list of them is read from the text element by element.
template <class T>
concept TextRecord = requires(json::TextReader &in, T &out, int depth)
{
    {
        T::readJsonText(in, out, depth)
        } -> std::same_as<bool>;
};

// The place in a table of each key an object's text holds: the key after the last one found is
// tried first (objects mostly come in table order), then a look-up by the key's hash.
template <class Table> class KeyIndex
{
    static constexpr std::size_t kSlots = 256;

public:
    static constexpr std::size_t kSize = std::tuple_size_v<Table>;
    static_assert(kSize < kSlots / 2, "a table of this size needs a larger index");

    explicit KeyIndex(const Table &table)
    {
        std::apply(
            [this](const auto &...f) {
                std::size_t i = 0;
                ((m_keys[i++] = f.key), ...);
            },
            table);
        m_slots.fill(0);
        for (std::size_t i = 0; i < kSize; ++i) {
            if (m_keys[i].empty())
                continue; // state of the terminal: no key of a text stands for it
            std::size_t slot = std::hash<std::string_view>{}(m_keys[i]) & (kSlots - 1);
            while (m_slots[slot] != 0)
                slot = (slot + 1) & (kSlots - 1);
            m_slots[slot] = static_cast<std::uint8_t>(i + 1);
        }
    }

    // The field of `key`, or -1 for a key the table does not read.
    int find(std::string_view key, std::size_t hint) const
    {
        if (key.empty())
            return -1;
        if (hint < kSize && m_keys[hint] == key)
            return static_cast<int>(hint);
        for (std::size_t slot = std::hash<std::string_view>{}(key) & (kSlots - 1);
             m_slots[slot] != 0; slot = (slot + 1) & (kSlots - 1)) {
            const std::size_t i = m_slots[slot] - 1;
            if (m_keys[i] == key)
                return static_cast<int>(i);
        }
        return -1;
    }

private:
    std::array<std::string_view, kSize> m_keys{};
    std::array<std::uint8_t, kSlots> m_slots{};
};

// A list of records read from its text: every element an object, read by its record.
template <class E> bool readListText(json::TextReader &in, QList<E> &member, int depth)
{
    // The list stands one deeper than its object, its elements two.
    if (depth + 2 > json::TextReader::kMaxDepth || !in.enter('['))
        return false;
    QList<E> out;
    if (!in.empty(']')) {
        for (;;) {
            // Anything but an object fails in the element's own words: left to the value's reading.
            if (in.peek() != '{')
                return false;
            E element;
            if (!E::readJsonText(in, element, depth + 2))
                return false;
            out.push_back(std::move(element));
            bool more = false;
            if (!in.next(']', more))
                return false;
            if (!more)
                break;
        }
    }
    member = std::move(out);
    return true;
}

// The value of field I read from the text, as readField reads it from the value.
template <class R, class Table, std::size_t I>
bool readFieldText(json::TextReader &in, R &r, const Table &table, int depth)
{
    const auto &f = std::get<I>(table);
    using F = std::decay_t<decltype(f)>;
    if constexpr (!IsCustom<F>::value && (F::flags & WriteOnly) == 0) {
        using M = typename F::Member;
        if constexpr (IsList<M>::value) {
            if constexpr (TextRecord<typename M::value_type>) {
                if (!f.reader && in.peek() == '[')
                    return readListText(in, r.*f.member, depth);
            }
        } else if constexpr (std::is_same_v<M, QString> ||
                             std::is_same_v<M, std::optional<QString>>) {
            // A text taken from where it stands, without a JSON value made of it first.
            if (!f.reader && in.peek() == '"') {
                std::string scratch;
                std::string_view text;
                if (!in.text(text, scratch))
                    return false;
                r.*f.member =
                    (F::flags & Shared)
                        ? json::sharedQString(text)
                        : QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
                return true;
            }
        }
    }
    Json v;
    if (!in.value(v, depth))
        return false;
    if constexpr (IsCustom<F>::value) {
        if (f.read)
            f.read(r, &v);
    } else if constexpr ((F::flags & WriteOnly) == 0) {
        const bool read = readMember(r.*f.member, &v, f.key.data(), F::flags, f.reader);
        if constexpr (!std::is_same_v<typename F::FallbackType, NoFallback>) {
            if (!read)
                r.*f.member = fallbackValue<typename F::Member>(f.fallback);
        }
    }
    return true;
}

// Field I of a key the object's text does not hold.
template <class R, class Table, std::size_t I> void readFieldAbsent(R &r, const Table &table)
{
    static const Json nothing;
    Lookup none(nothing);
    readField(r, none, std::get<I>(table));
}

template <class R, class Table, std::size_t... I>
constexpr auto textReaders(std::index_sequence<I...>)
{
    using Read = bool (*)(json::TextReader &, R &, const Table &, int);
    return std::array<Read, sizeof...(I)>{&readFieldText<R, Table, I>...};
}

template <class R, class Table, std::size_t... I>
constexpr auto absentReaders(std::index_sequence<I...>)
{
    using Read = void (*)(R &, const Table &);
    return std::array<Read, sizeof...(I)>{&readFieldAbsent<R, Table, I>...};
}

} // namespace detail

// Reads a record straight from the text of its JSON object, at `depth` (the document's own
// object is at 1), giving what decode() gives for the value json::parse() reads from that text.
// False where that is not certain here and nothing read may be used: text that is not read by
// json::TextReader, a key that stands twice (the value keeps the later one), an element of a
// list of records that is not an object; the caller then decodes the value. A field that fails
// throws its DecodeError, which may name another field than the value's decoding would (fields
// are read in the text's order): callers decode the value again for the error.
template <class R, class Table>
bool decodeText(json::TextReader &in, const Table &table, R &r, int depth)
{
    constexpr std::size_t n = std::tuple_size_v<Table>;
    if (depth > json::TextReader::kMaxDepth || !in.enter('{'))
        return false;
    static const detail::KeyIndex<Table> keys(table);
    static constexpr auto readers = detail::textReaders<R, Table>(std::make_index_sequence<n>{});
    static constexpr auto absent = detail::absentReaders<R, Table>(std::make_index_sequence<n>{});
    std::array<bool, n> seen{};
    if (!in.empty('}')) {
        std::string scratch;
        std::size_t hint = 0;
        for (;;) {
            std::string_view key;
            if (!in.key(key, scratch))
                return false;
            const int i = keys.find(key, hint);
            if (i < 0) {
                Json unread;
                if (!in.value(unread, depth))
                    return false;
            } else {
                const auto at = static_cast<std::size_t>(i);
                if (seen[at])
                    return false;
                seen[at] = true;
                if (!readers[at](in, r, table, depth))
                    return false;
                hint = at + 1;
            }
            bool more = false;
            if (!in.next('}', more))
                return false;
            if (!more)
                break;
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (!seen[i])
            absent[i](r, table);
    }
    return true;
}

// Writes a record as a JSON object whose keys stand in table order.
template <class R, class Table> Json encode(const R &r, const Table &table)
{
    Json j = Json::object();
    auto &object = j.get_ref<Json::object_t &>();
    object.reserve(std::tuple_size_v<Table>);
    // The table's keys are distinct (checked when it is built): appending skips the search for
    // an existing key that inserting would make.
    std::apply([&](const auto &...f) { (detail::writeField(object, r, f), ...); }, table);
    return j;
}

// Whether the Compared fields of two records agree.
template <class R, class Table> bool equal(const R &a, const R &b, const Table &table)
{
    const auto same = [&](const auto &f) {
        using F = std::decay_t<decltype(f)>;
        if constexpr (detail::IsCustom<F>::value || (F::flags & Compared) == 0)
            return true;
        else if constexpr ((F::flags & NullIsEmpty) != 0)
            return detail::sameValue(detail::emptyForNull(a.*f.member),
                                     detail::emptyForNull(b.*f.member));
        else
            return detail::sameValue(a.*f.member, b.*f.member);
    };
    return std::apply([&](const auto &...f) { return (same(f) && ...); }, table);
}

// A hash of the Compared fields, so that equal records hash alike.
template <class R, class Table> size_t hash(const R &r, size_t seed, const Table &table)
{
    const auto add = [&](const auto &f) {
        using F = std::decay_t<decltype(f)>;
        if constexpr (detail::IsCustom<F>::value || (F::flags & Compared) == 0)
            return;
        else if constexpr ((F::flags & NullIsEmpty) != 0)
            seed = detail::hashValue(detail::emptyForNull(r.*f.member), seed);
        else
            seed = detail::hashValue(r.*f.member, seed);
    };
    std::apply([&](const auto &...f) { (add(f), ...); }, table);
    return seed;
}

} // namespace brevane::record

// The table of a record, as a constant `name`; the arguments are its fields (see fields()), and
// the names of namespace record (field, Compared, ...) are in scope within them.
#define BREVANE_RECORD_FIELDS(name, ...)                                                           \
    constexpr auto name = [] {                                                                     \
        using namespace ::brevane::record;                                                         \
        return fields(__VA_ARGS__);                                                                \
    }();

// A record declared by its table alone: the table kTypeFields, Type::fromJson and Type::toJson,
// Type::operator== and qHash(Type). Used in Type's namespace, in Type's source file.
#define BREVANE_RECORD(Type, ...)                                                                  \
    BREVANE_RECORD_FIELDS(k##Type##Fields, __VA_ARGS__)                                            \
    BREVANE_RECORD_JSON(Type, k##Type##Fields)                                                     \
    BREVANE_RECORD_EQUALITY(Type, k##Type##Fields)

// Type::fromJson and Type::toJson read and write exactly the table, for a record that has no
// rules of its own beside it.
#define BREVANE_RECORD_JSON(Type, table)                                                           \
    Type Type::fromJson(const ::brevane::Json &j)                                                  \
    {                                                                                              \
        return ::brevane::record::decode<Type>(j, table);                                          \
    }                                                                                              \
    ::brevane::Json Type::toJson() const                                                           \
    {                                                                                              \
        return ::brevane::record::encode(*this, table);                                            \
    }

// Type::operator== and qHash(Type) over the table's Compared fields; used in Type's namespace.
#define BREVANE_RECORD_EQUALITY(Type, table)                                                       \
    bool Type::operator==(const Type &other) const                                                 \
    {                                                                                              \
        return ::brevane::record::equal(*this, other, table);                                      \
    }                                                                                              \
    size_t qHash(const Type &record, size_t seed)                                                  \
    {                                                                                              \
        return ::brevane::record::hash(record, seed, table);                                       \
    }
