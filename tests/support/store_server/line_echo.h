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
    // As Exact, but a typed comment (the line's "comment", or one of its "comments" without a
    // code) is kept without the blanks around it.
    TrimmedComments,
    // As Exact, but the lines are given back without "order_by".
    NoOrderBy,
    // As Exact, but a new line of a dish the order already holds (the same product, print
    // choice and comments, neither with options nor a correction) is not filed as a line of its
    // own: its quantity is added to the earlier line.
    AddedToEarlier,
};

inline constexpr LineEcho kLineEchoes[] = {LineEcho::Exact, LineEcho::Stored,
                                           LineEcho::TrimmedComments, LineEcho::NoOrderBy,
                                           LineEcho::AddedToEarlier};

// "exact", "stored", "trimmed-comments", "no-order-by" and "added-to-earlier", as the stand-in
// program's --line-echo option names them.
inline const char *lineEchoName(LineEcho echo)
{
    switch (echo) {
    case LineEcho::Exact:
        return "exact";
    case LineEcho::Stored:
        return "stored";
    case LineEcho::TrimmedComments:
        return "trimmed-comments";
    case LineEcho::NoOrderBy:
        return "no-order-by";
    case LineEcho::AddedToEarlier:
        return "added-to-earlier";
    }
    return "exact";
}

inline std::optional<LineEcho> lineEchoNamed(const std::string &name)
{
    for (const LineEcho echo : kLineEchoes) {
        if (name == lineEchoName(echo))
            return echo;
    }
    return std::nullopt;
}

} // namespace brevane::test
