#pragma once

#include <random>
#include <string>

namespace brevane::test {

// `text` with one random slip of the kind a broken transfer or a faulty server makes: a byte
// replaced, one to three bytes dropped, or a byte put in, the bytes taken from what JSON text is
// made of (brackets, quotes, digits, the letters of its words, a control byte and the lead bytes
// of multi-byte UTF-8). `text` must not be empty.
inline std::string damagedText(const std::string &text, std::mt19937 &random)
{
    static const std::string alphabet = "{}[]\":,\\ -+.eE0123456789tfnu\x01\xC3\xA9\xF0";
    std::string copy = text;
    const std::size_t at = random() % copy.size();
    switch (random() % 3) {
    case 0:
        copy[at] = alphabet[random() % alphabet.size()];
        break;
    case 1:
        copy.erase(at, 1 + random() % 3);
        break;
    default:
        copy.insert(at, 1, alphabet[random() % alphabet.size()]);
        break;
    }
    return copy;
}

} // namespace brevane::test
