#include "app/core/json_parse.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>
#include <functional>
#include <utility>
#include <vector>

namespace brevane::json {

TextReader::TextReader(const char *begin, const char *end)
    : m_begin(reinterpret_cast<const unsigned char *>(begin)),
      m_at(m_begin),
      m_end(reinterpret_cast<const unsigned char *>(end))
{
}

bool TextReader::document(Json &out)
{
    // A byte order mark is skipped, at the very start only.
    if (m_at != m_end && *m_at == 0xEF) {
        if (m_end - m_at < 3 || m_at[1] != 0xBB || m_at[2] != 0xBF)
            return false;
        m_at += 3;
    }
    skipSpace();
    if (m_at == m_end || !value(out, 0))
        return false;
    skipSpace();
    return m_at == m_end;
}

void TextReader::skipSpace()
{
    while (m_at != m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t'))
        ++m_at;
}

bool TextReader::value(Json &out, int depth)
{
    if (m_at == m_end)
        return false;
    switch (*m_at) {
    case '{':
        return object(out, depth + 1);
    case '[':
        return array(out, depth + 1);
    case '"': {
        std::string text;
        if (!string(text))
            return false;
        out = Json(std::move(text));
        return true;
    }
    case 't':
        return literal("true", 4) && (out = Json(true), true);
    case 'f':
        return literal("false", 5) && (out = Json(false), true);
    case 'n':
        return literal("null", 4) && (out = Json(nullptr), true);
    default:
        return number(out);
    }
}

bool TextReader::literal(const char *word, std::ptrdiff_t size)
{
    if (m_end - m_at < size)
        return false;
    for (std::ptrdiff_t i = 0; i < size; ++i) {
        if (m_at[i] != static_cast<unsigned char>(word[i]))
            return false;
    }
    m_at += size;
    return true;
}

std::string_view TextReader::keyOf(const Member &member) const
{
    const char *base = member.spelled ? m_spelled.data() : reinterpret_cast<const char *>(m_begin);
    return {base + member.at, member.size};
}

bool TextReader::memberKey(Member &member)
{
    // A key without escapes is viewed where it stands; one with escapes is spelled out after the
    // keys spelled before it. Both are kept as places, since m_spelled grows as keys are read.
    const unsigned char *start = m_at + 1;
    const unsigned char *at = start;
    while (at != m_end && *at >= 0x20 && *at < 0x80 && *at != '"' && *at != '\\')
        ++at;
    // Keys are measured in 32 bits: one of 4 GiB or more (no reply holds such a key) is refused.
    constexpr std::size_t kLongestKey = std::numeric_limits<std::uint32_t>::max();
    if (at != m_end && *at == '"') {
        if (std::size_t(at - start) > kLongestKey)
            return false;
        member.at = std::size_t(start - m_begin);
        member.size = std::uint32_t(at - start);
        member.spelled = false;
        m_at = at + 1;
        return true;
    }
    const std::size_t from = m_spelled.size();
    if (!string(m_spelled) || m_spelled.size() - from > kLongestKey)
        return false;
    member.at = from;
    member.size = std::uint32_t(m_spelled.size() - from);
    member.spelled = true;
    return true;
}

bool TextReader::object(Json &out, int depth)
{
    if (depth > kMaxDepth)
        return false;
    ++m_at; // '{'
    skipSpace();
    if (m_at != m_end && *m_at == '}') {
        ++m_at;
        out = Json(Json::value_t::object);
        return true;
    }
    // What this object adds to the reader's stacks is taken off again when it is done, read or
    // not: its members, its spelled-out keys and its index.
    const std::size_t mark = m_members.size();
    const std::size_t spelledMark = m_spelled.size();
    const std::size_t slotBase = m_slots.size();
    const auto leave = [&](bool read) {
        m_members.resize(mark);
        m_spelled.resize(spelledMark);
        m_slots.resize(slotBase);
        return read;
    };
    // The index of an object of more than kScannedKeys keys: open addressing over `indexSize`
    // places from slotBase, each the member's place after `mark` plus one (0 is free), never
    // more than half full. Objects read inside this one put theirs above it and take them off
    // before this one goes on, so this one's is always on top when it grows.
    std::size_t indexSize = 0;
    const auto same = [this](const Member &member, std::string_view key) {
        ++m_keyComparisons;
        return keyOf(member) == key;
    };
    const auto place = [&](std::string_view key) {
        std::size_t at = std::hash<std::string_view>{}(key) & (indexSize - 1);
        while (m_slots[slotBase + at] != 0 &&
               !same(m_members[mark + m_slots[slotBase + at] - 1], key))
            at = (at + 1) & (indexSize - 1);
        return slotBase + at;
    };
    const auto index = [&](std::size_t size) {
        indexSize = size;
        std::fill(m_slots.begin() + std::ptrdiff_t(slotBase), m_slots.end(), 0);
        m_slots.resize(slotBase + indexSize, 0);
        for (std::size_t i = mark; i < m_members.size(); ++i)
            m_slots[place(keyOf(m_members[i]))] = std::uint32_t(i - mark + 1);
    };
    for (;;) {
        if (m_at == m_end || *m_at != '"')
            return leave(false);
        Member member;
        if (!memberKey(member))
            return leave(false);
        skipSpace();
        if (m_at == m_end || *m_at != ':')
            return leave(false);
        ++m_at;
        skipSpace();
        if (!value(member.value, depth))
            return leave(false);
        // A key met again keeps its first place and takes the later value. The keys of a
        // small object are compared one by one; a larger one looks them up in its index, so
        // that an object of any size is read in time linear in its size.
        const std::string_view key = keyOf(member);
        std::size_t seen = m_members.size();
        std::size_t free = 0;
        if (indexSize == 0) {
            for (std::size_t i = mark; i < m_members.size(); ++i) {
                if (same(m_members[i], key)) {
                    seen = i;
                    break;
                }
            }
            if (seen == m_members.size() && m_members.size() - mark == kScannedKeys)
                index(4 * kScannedKeys);
        }
        if (indexSize != 0) {
            free = place(key);
            if (m_slots[free] != 0) {
                seen = mark + m_slots[free] - 1;
            } else if (2 * (m_members.size() - mark + 1) > indexSize) {
                index(2 * indexSize);
                free = place(key);
            }
        }
        if (seen != m_members.size()) {
            m_members[seen].value = std::move(member.value);
        } else {
            if (indexSize != 0)
                m_slots[free] = std::uint32_t(m_members.size() - mark + 1);
            m_members.push_back(std::move(member));
        }
        skipSpace();
        if (m_at == m_end)
            return leave(false);
        if (*m_at == ',') {
            ++m_at;
            skipSpace();
            continue;
        }
        if (*m_at != '}')
            return leave(false);
        ++m_at;
        break;
    }
    out = Json(Json::value_t::object);
    auto &members = *out.get_ptr<Json::object_t *>();
    members.reserve(m_members.size() - mark);
    for (std::size_t i = mark; i < m_members.size(); ++i)
        members.emplace_back(std::string(keyOf(m_members[i])), std::move(m_members[i].value));
    return leave(true);
}

bool TextReader::array(Json &out, int depth)
{
    if (depth > kMaxDepth)
        return false;
    ++m_at; // '['
    const std::size_t mark = m_items.size();
    skipSpace();
    if (m_at != m_end && *m_at == ']') {
        ++m_at;
        out = Json(Json::value_t::array);
        return true;
    }
    for (;;) {
        // A nested array leaves the list of items as it found it.
        Json item;
        if (!value(item, depth))
            return dropFrom(mark, m_items);
        m_items.push_back(std::move(item));
        skipSpace();
        if (m_at == m_end)
            return dropFrom(mark, m_items);
        if (*m_at == ',') {
            ++m_at;
            skipSpace();
            continue;
        }
        if (*m_at != ']')
            return dropFrom(mark, m_items);
        ++m_at;
        break;
    }
    out = Json(Json::value_t::array);
    auto &items = *out.get_ptr<Json::array_t *>();
    items.reserve(m_items.size() - mark);
    for (std::size_t i = mark; i < m_items.size(); ++i)
        items.push_back(std::move(m_items[i]));
    m_items.resize(mark);
    return true;
}

template <class List> bool TextReader::dropFrom(std::size_t mark, List &list)
{
    list.resize(mark);
    return false;
}

int TextReader::hexDigit(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Four hex digits after "\u".
bool TextReader::codeUnit(unsigned &unit)
{
    if (m_end - m_at < 4)
        return false;
    unit = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = hexDigit(m_at[i]);
        if (digit < 0)
            return false;
        unit = unit * 16 + unsigned(digit);
    }
    m_at += 4;
    return true;
}

void TextReader::appendUtf8(std::string &text, unsigned point)
{
    if (point < 0x80) {
        text += char(point);
    } else if (point < 0x800) {
        text += char(0xC0 | (point >> 6));
        text += char(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        text += char(0xE0 | (point >> 12));
        text += char(0x80 | ((point >> 6) & 0x3F));
        text += char(0x80 | (point & 0x3F));
    } else {
        text += char(0xF0 | (point >> 18));
        text += char(0x80 | ((point >> 12) & 0x3F));
        text += char(0x80 | ((point >> 6) & 0x3F));
        text += char(0x80 | (point & 0x3F));
    }
}

// The length of the well-formed UTF-8 sequence at the reader, or 0 (RFC 3629: no overlong
// forms, no surrogates, nothing above U+10FFFF).
std::ptrdiff_t TextReader::utf8Sequence() const
{
    const std::ptrdiff_t left = m_end - m_at;
    const unsigned char lead = m_at[0];
    const auto follows = [&](std::ptrdiff_t i, unsigned char low, unsigned char high) {
        return i < left && m_at[i] >= low && m_at[i] <= high;
    };
    if (lead >= 0xC2 && lead <= 0xDF)
        return follows(1, 0x80, 0xBF) ? 2 : 0;
    if (lead == 0xE0)
        return follows(1, 0xA0, 0xBF) && follows(2, 0x80, 0xBF) ? 3 : 0;
    if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF)
        return follows(1, 0x80, 0xBF) && follows(2, 0x80, 0xBF) ? 3 : 0;
    if (lead == 0xED)
        return follows(1, 0x80, 0x9F) && follows(2, 0x80, 0xBF) ? 3 : 0;
    if (lead == 0xF0)
        return follows(1, 0x90, 0xBF) && follows(2, 0x80, 0xBF) && follows(3, 0x80, 0xBF) ? 4 : 0;
    if (lead >= 0xF1 && lead <= 0xF3)
        return follows(1, 0x80, 0xBF) && follows(2, 0x80, 0xBF) && follows(3, 0x80, 0xBF) ? 4 : 0;
    if (lead == 0xF4)
        return follows(1, 0x80, 0x8F) && follows(2, 0x80, 0xBF) && follows(3, 0x80, 0xBF) ? 4 : 0;
    return 0;
}

bool TextReader::string(std::string &text)
{
    ++m_at; // '"'
    for (;;) {
        const unsigned char *run = m_at;
        while (m_at != m_end && *m_at >= 0x20 && *m_at < 0x80 && *m_at != '"' && *m_at != '\\')
            ++m_at;
        text.append(reinterpret_cast<const char *>(run), std::size_t(m_at - run));
        if (m_at == m_end)
            return false;
        const unsigned char c = *m_at;
        if (c == '"') {
            ++m_at;
            return true;
        }
        if (c < 0x20)
            return false;
        if (c >= 0x80) {
            const std::ptrdiff_t size = utf8Sequence();
            if (size == 0)
                return false;
            text.append(reinterpret_cast<const char *>(m_at), std::size_t(size));
            m_at += size;
            continue;
        }
        // A backslash.
        ++m_at;
        if (m_at == m_end)
            return false;
        const unsigned char escaped = *m_at++;
        switch (escaped) {
        case '"':
        case '\\':
        case '/':
            text += char(escaped);
            break;
        case 'b':
            text += '\b';
            break;
        case 'f':
            text += '\f';
            break;
        case 'n':
            text += '\n';
            break;
        case 'r':
            text += '\r';
            break;
        case 't':
            text += '\t';
            break;
        case 'u': {
            unsigned unit = 0;
            if (!codeUnit(unit))
                return false;
            if (unit >= 0xDC00 && unit <= 0xDFFF)
                return false; // a low surrogate alone
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                unsigned low = 0;
                if (m_end - m_at < 2 || m_at[0] != '\\' || m_at[1] != 'u')
                    return false;
                m_at += 2;
                if (!codeUnit(low) || low < 0xDC00 || low > 0xDFFF)
                    return false;
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            }
            appendUtf8(text, unit);
            break;
        }
        default:
            return false;
        }
    }
}

bool TextReader::digit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

bool TextReader::number(Json &out)
{
    const unsigned char *start = m_at;
    const bool negative = *m_at == '-';
    if (negative)
        ++m_at;
    if (m_at == m_end || !digit(*m_at))
        return false;
    // Integers of 0 and above are read as unsigned and negative ones as signed, as the
    // general reader does; one out of its kind's range as a fraction, as it does too.
    std::uint64_t magnitude = 0;
    bool overflow = false;
    if (*m_at == '0') {
        ++m_at;
    } else {
        while (m_at != m_end && digit(*m_at)) {
            const unsigned d = *m_at - '0';
            if (magnitude > (std::numeric_limits<std::uint64_t>::max() - d) / 10)
                overflow = true;
            magnitude = magnitude * 10 + d;
            ++m_at;
        }
    }
    bool floating = false;
    if (m_at != m_end && *m_at == '.') {
        floating = true;
        ++m_at;
        if (m_at == m_end || !digit(*m_at))
            return false;
        while (m_at != m_end && digit(*m_at))
            ++m_at;
    }
    if (m_at != m_end && (*m_at == 'e' || *m_at == 'E')) {
        floating = true;
        ++m_at;
        if (m_at != m_end && (*m_at == '+' || *m_at == '-'))
            ++m_at;
        if (m_at == m_end || !digit(*m_at))
            return false;
        while (m_at != m_end && digit(*m_at))
            ++m_at;
    }
    constexpr std::uint64_t lowest = std::uint64_t(std::numeric_limits<std::int64_t>::max()) + 1;
    // An integer beyond the range of its kind is read as a fraction.
    if (!floating && !overflow) {
        if (!negative) {
            out = Json(static_cast<Json::number_unsigned_t>(magnitude));
            return true;
        }
        if (magnitude <= lowest) {
            out = Json(magnitude == lowest ? std::numeric_limits<std::int64_t>::min()
                                           : -static_cast<std::int64_t>(magnitude));
            return true;
        }
    }
    double result = 0;
    const auto [end, error] = std::from_chars(reinterpret_cast<const char *>(start),
                                              reinterpret_cast<const char *>(m_at), result);
    if (end != reinterpret_cast<const char *>(m_at))
        return false;
    if (error == std::errc::result_out_of_range) {
        // Beyond the largest double the general reader refuses the text; below the smallest it
        // reads zero of the number's sign.
        if (overflows(start, m_at))
            return false;
        result = *start == '-' ? -0.0 : 0.0;
    } else if (error != std::errc()) {
        return false;
    }
    out = Json(static_cast<Json::number_float_t>(result));
    return true;
}

// Whether a number out of the range of a double is too large for one (rather than too small).
bool TextReader::overflows(const unsigned char *start, const unsigned char *end)
{
    const unsigned char *at = start;
    if (*at == '-')
        ++at;
    // The power of ten of the first digit that is not 0: its place before the point, or after
    // it (negative), plus the exponent, kept within bounds that any result lies well inside.
    constexpr std::int64_t kBound = 1'000'000'000;
    std::int64_t power = 0;
    bool significant = false;
    for (; at != end && digit(*at); ++at) {
        if (significant || *at != '0') {
            significant = true;
            power = std::min(power + 1, kBound);
        }
    }
    if (at != end && *at == '.') {
        for (++at; at != end && digit(*at); ++at) {
            if (!significant && *at == '0')
                power = std::max(power - 1, -kBound);
            else
                significant = true;
        }
    }
    std::int64_t exponent = 0;
    if (at != end && (*at == 'e' || *at == 'E')) {
        ++at;
        const bool below = at != end && *at == '-';
        if (at != end && (*at == '+' || *at == '-'))
            ++at;
        for (; at != end && digit(*at); ++at)
            exponent = std::min(exponent * 10 + (*at - '0'), kBound);
        if (below)
            exponent = -exponent;
    }
    return power + exponent > 0;
}

bool TextReader::enter(char open)
{
    skipSpace();
    if (m_at == m_end || *m_at != static_cast<unsigned char>(open))
        return false;
    ++m_at;
    skipSpace();
    return true;
}

bool TextReader::next(char close, bool &more)
{
    skipSpace();
    if (m_at == m_end)
        return false;
    if (*m_at == static_cast<unsigned char>(close)) {
        ++m_at;
        more = false;
        return true;
    }
    if (*m_at != ',')
        return false;
    ++m_at;
    skipSpace();
    more = true;
    return true;
}

bool TextReader::empty(char close)
{
    if (m_at != m_end && *m_at == static_cast<unsigned char>(close)) {
        ++m_at;
        return true;
    }
    return false;
}

bool TextReader::text(std::string_view &out, std::string &scratch)
{
    skipSpace();
    if (m_at == m_end || *m_at != '"')
        return false;
    // A text without escapes is viewed where it stands; one with escapes is spelled out in
    // `scratch`.
    const unsigned char *start = m_at + 1;
    const unsigned char *at = start;
    while (at != m_end && *at >= 0x20 && *at < 0x80 && *at != '"' && *at != '\\')
        ++at;
    if (at != m_end && *at == '"') {
        out = std::string_view(reinterpret_cast<const char *>(start), std::size_t(at - start));
        m_at = at + 1;
    } else {
        scratch.clear();
        if (!string(scratch))
            return false;
        out = scratch;
    }
    return true;
}

bool TextReader::key(std::string_view &out, std::string &scratch)
{
    if (m_at == m_end || *m_at != '"' || !text(out, scratch))
        return false;
    skipSpace();
    if (m_at == m_end || *m_at != ':')
        return false;
    ++m_at;
    skipSpace();
    return true;
}

bool TextReader::end()
{
    skipSpace();
    return m_at == m_end;
}

Json parse(const char *begin, const char *end)
{
    Json out;
    TextReader reader(begin, end);
    if (reader.document(out))
        return out;
    return Json(Json::value_t::discarded);
}

} // namespace brevane::json
