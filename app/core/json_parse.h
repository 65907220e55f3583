#pragma once

#include "app/core/json_support.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brevane::json {

// Reads the JSON text in [begin, end) as `Json::parse(begin, end, nullptr, false)` does: the same
// value, with the same kinds of numbers (unsigned for integers of 0 and above, signed for negative
// ones, floating for fractions, exponents and integers beyond the range of their kind), the later
// of two equal keys kept in the place of the first, a byte order mark skipped, and a discarded
// value for text that is not JSON. It differs in one way: a document nested deeper than
// TextReader::kMaxDepth is refused (a discarded value), since copying and freeing such a value
// would take as many nested calls as it has levels.
//
// It reads the store server's answers in one pass without the general reader's copy of every
// token, in time linear in the text's size whatever its shape (objects of many keys included).
Json parse(const char *begin, const char *end);

// The one-pass reader behind parse(), for callers that read a document's objects straight into
// their records (see record::decodeText). Every method returns false where the text is not read
// (not JSON, or nested too deep); the caller then reads the whole text with parse() instead,
// which gives its own answer for it.
class TextReader
{
public:
    TextReader(const char *begin, const char *end);

    // The whole text as one value, nothing but space after it.
    bool document(Json &out);
    // One value at the reader; `depth` is the nesting of the object or list it stands in (0 for
    // the document itself).
    bool value(Json &out, int depth);

    // The opening bracket `open` ('{' or '['), after any space.
    bool enter(char open);
    // Right after enter(): whether the object or list is closed at once by `close`.
    bool empty(char close);
    // A key and its colon; `out` views the text, or `scratch` when the key holds escapes.
    bool key(std::string_view &out, std::string &scratch);
    // A text value (after any space); `out` views the text, or `scratch` when it holds escapes.
    bool text(std::string_view &out, std::string &scratch);
    // After a member or item: a comma (`more`), or the closing `close`.
    bool next(char close, bool &more);
    // Whether only space is left.
    bool end();

    // The next byte after any space, or 0 at the end.
    char peek()
    {
        skipSpace();
        return m_at == m_end ? '\0' : static_cast<char>(*m_at);
    }

    // How many times two keys of an object have been compared so far. Reading an object of n
    // keys compares a number of them that grows with n, not with n squared (the tests hold the
    // reader to that).
    std::size_t keyComparisons() const { return m_keyComparisons; }

    // Deeper nesting than this is refused.
    static constexpr int kMaxDepth = 200;
    // Objects of more keys than this find a key met again through an index.
    static constexpr std::size_t kScannedKeys = 16;

private:
    void skipSpace();
    bool literal(const char *word, std::ptrdiff_t size);
    bool object(Json &out, int depth);
    bool array(Json &out, int depth);
    template <class List> static bool dropFrom(std::size_t mark, List &list);
    static int hexDigit(unsigned char c);
    bool codeUnit(unsigned &unit);
    static void appendUtf8(std::string &text, unsigned point);
    std::ptrdiff_t utf8Sequence() const;
    bool string(std::string &text);
    static bool digit(unsigned char c);
    bool number(Json &out);
    static bool overflows(const unsigned char *start, const unsigned char *end);

    // A member of an object being read: its key, as a place in the text or (when the key holds
    // escapes) in m_spelled, and its value.
    struct Member
    {
        std::size_t at = 0;
        std::uint32_t size = 0;
        bool spelled = false;
        Json value;
    };
    std::string_view keyOf(const Member &member) const;
    // The key at the reader (at its opening quote).
    bool memberKey(Member &member);

    const unsigned char *m_begin;
    const unsigned char *m_at;
    const unsigned char *m_end;
    // The members and items of the objects and arrays being read, innermost last; the keys with
    // escapes of those members, spelled out; and the key indexes of the larger of those objects.
    std::vector<Member> m_members;
    std::vector<Json> m_items;
    std::string m_spelled;
    std::vector<std::uint32_t> m_slots;
    std::size_t m_keyComparisons = 0;
};

} // namespace brevane::json
