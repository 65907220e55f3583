/*
 * Helpers that read fields from JSON objects and report a wrong kind or an unknown name together
 * with the key. Lookup finds the fields: it expects them in the order in which they are asked for
 * and turns to a small hash table or a scan when they are not. The read and check functions then
 * test a value's kind before using it, so that errors name the field. The rest builds, compares
 * and hashes JSON values.
 */
#include "app/core/record_fields.h"

#include <QByteArrayView>

#include <cstdint>
#include <functional>
#include <string_view>

namespace brevane::record {

Json objectValue(const char *key, const Json &value)
{
    if (!value.is_object())
        json::wrongKind(key, "object", value);
    return value;
}

std::optional<QString> textOrInteger(const char *key, const Json &value)
{
    if (value.is_string())
        return json::toQString(value);
    // Asked before is_number_integer(), which is also true for unsigned values; reading those as
    // signed would spoil numbers above 9223372036854775807. A number with a fraction part, even
    // 12.0, is refused.
    if (value.is_number_unsigned())
        return QString::number(value.get<std::uint64_t>());
    if (value.is_number_integer())
        return QString::number(value.get<std::int64_t>());
    json::wrongKind(key, "text", value);
}

namespace detail {

// Builds an open-addressing table from name hashes to entry positions. Positions are stored plus
// one, so that 0 can mark a free slot. The mask needs kSlots to be a power of two, and entries
// must not move once the table is built.
void Lookup::index()
{
    m_indexed = true;
    m_slots.fill(0);
    const std::size_t n = m_object->size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::string &name = m_object->begin()[static_cast<std::ptrdiff_t>(i)].first;
        std::size_t slot = std::hash<std::string_view>{}(name) & (kSlots - 1);
        // A taken slot sends the entry on to the next one, wrapping at the end; find() walks the
        // same way.
        while (m_slots[slot] != 0)
            slot = (slot + 1) & (kSlots - 1);
        m_slots[slot] = static_cast<std::uint8_t>(i + 1);
    }
}

const Json *Lookup::find(std::string_view key)
{
    if (!m_object)
        return nullptr;
    const std::size_t n = m_object->size();
    // m_next is the entry after the last hit, so fields asked for in stored order cost one
    // comparison each. A miss leaves it where it was.
    if (m_next < n) {
        const auto &entry = m_object->begin()[static_cast<std::ptrdiff_t>(m_next)];
        if (entry.first == key) {
            ++m_next;
            return &entry.second;
        }
    }
    constexpr std::size_t kScanned = 8; // up to this many entries a scan is as quick
    // At most half the slots are ever filled, so each probe meets a free slot and ends. Objects
    // too large for that are scanned.
    if (n > kScanned && n <= kSlots / 2) {
        if (!m_indexed)
            index();
        for (std::size_t slot = std::hash<std::string_view>{}(key) & (kSlots - 1);
             m_slots[slot] != 0; slot = (slot + 1) & (kSlots - 1)) {
            // Undoes the plus one of index().
            const std::size_t i = m_slots[slot] - 1;
            const auto &entry = m_object->begin()[static_cast<std::ptrdiff_t>(i)];
            if (entry.first == key) {
                m_next = i + 1;
                return &entry.second;
            }
        }
        // Reaching a free slot proves the key absent, since index() would have put it there at the
        // latest.
        return nullptr;
    }
    for (std::size_t k = 0; k < n; ++k) {
        // The scan starts at the expected entry and wraps: with 5 entries and m_next at 3 it
        // visits 3, 4, 0, 1, 2.
        std::size_t i = m_next + k;
        if (i >= n)
            i -= n;
        const auto &entry = m_object->begin()[static_cast<std::ptrdiff_t>(i)];
        if (entry.first == key) {
            m_next = i + 1;
            return &entry.second;
        }
    }
    return nullptr;
}

QString readText(const char *key, const Json &v, bool shared)
{
    if (!v.is_string())
        json::wrongKind(key, "text", v);
    return shared ? json::sharedQString(v) : json::toQString(v);
}

bool readBool(const char *key, const Json &v)
{
    if (!v.is_boolean())
        json::wrongKind(key, "true or false", v);
    return v.get<bool>();
}

int readEnumIndex(const char *key, const Json &v, const WireEnumTable &table)
{
    if (!v.is_string())
        json::wrongKind(key, "text", v);
    // Names are ASCII: the UTF-8 text is matched in place, without making a QString of it.
    const std::string &text = v.get_ref<const std::string &>();
    // Reading the bytes as Latin-1 cannot cause a false match: a byte beyond ASCII becomes a
    // character that no ASCII name contains.
    const QLatin1String name(text.data(), static_cast<qsizetype>(text.size()));
    const QStringList &names = table.names();
    // The result is the position in names(), so reordering that list changes what a text decodes
    // to.
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names.at(i) == name)
            return static_cast<int>(i);
    }
    throw DecodeError(key, "unknown " + table.typeName().toStdString() + " \"" + text +
                               "\"; expected one of " +
                               names.join(QStringLiteral(", ")).toStdString());
}

namespace {

const char *kindText(Json::value_t kind)
{
    switch (kind) {
    case Json::value_t::string:
        return "text";
    case Json::value_t::array:
        return "list";
    // Every kind other than text and list is called "object", so callers should check for these
    // three kinds only.
    default:
        return "object";
    }
}

} // namespace

void checkKind(const char *key, const Json &v, Json::value_t kind)
{
    if (v.type() != kind)
        json::wrongKind(key, kindText(kind), v);
}

void checkElement(const char *key, std::size_t index, const Json &v, Json::value_t kind)
{
    // The path is put together only on failure; element 2 of "tags" is reported as "tags[2]".
    if (v.type() != kind)
        throw DecodeError(key + ("[" + std::to_string(index) + "]"),
                          std::string("expected ") + kindText(kind) + ", got " + json::kindName(v));
}

void rethrowInElement(const DecodeError &e, const char *key, std::size_t index)
{
    // The index goes on first and the key after it, since the path is built from the inside out.
    throw e.within("[" + std::to_string(index) + "]").within(key);
}

void append(Json::object_t &object, std::string_view key, Json value)
{
    // Adds at the end without looking for the key, so the caller must append each key once.
    object.emplace_back(std::string(key), std::move(value));
}

bool sameJson(const Json &a, const Json &b)
{
    return a == b;
}

size_t hashJson(const Json &v, size_t seed)
{
    using ::qHash;
    // Consistent with Json's equality, under which 12 and 12.0 are one number.
    if (v.is_number())
        return qHash(v.get<double>(), seed);
    if (v.is_string()) {
        const std::string &s = v.get_ref<const std::string &>();
        return qHash(QByteArrayView(s.data(), static_cast<qsizetype>(s.size())), seed);
    }
    if (v.is_boolean())
        return qHash(v.get<bool>(), seed);
    // Null, lists and objects hash by kind alone. Equal values still hash alike, as a hash must
    // ensure, but all lists collide and are told apart by sameJson.
    return qHash(static_cast<int>(v.type()), seed);
}

} // namespace detail

} // namespace brevane::record
