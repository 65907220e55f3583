#pragma once

#include <optional>
#include <string>

namespace brevane::test {

// How the stand-in gives back the new lines of a send when the order is read again. A store
// server may do either; the terminals must recognise their own lines after both.
enum class LineEcho {
    // Each line is filed under the POS that sent it (the send's "pos_code") and keeps the order
    // time it was sent with ("1305").
    Exact,
    // Each line keeps the "pos_code" it was sent with (the sending POS when it carries none) and
    // its order time is kept to the second of its arrival ("130512").
    Stored,
};

// "exact" and "stored", as the stand-in program's --line-echo option names them.
inline std::optional<LineEcho> lineEchoNamed(const std::string &name)
{
    if (name == "exact")
        return LineEcho::Exact;
    if (name == "stored")
        return LineEcho::Stored;
    return std::nullopt;
}

inline const char *lineEchoName(LineEcho echo)
{
    return echo == LineEcho::Stored ? "stored" : "exact";
}

} // namespace brevane::test
