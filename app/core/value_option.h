#pragma once

#include <QHashFunctions>
#include <QString>

#include <optional>

namespace brevane {

// A row of a drop-down list: the text shown, the value selected, and whether handhelds offer it
// (absent counts as false).
struct ValueOption
{
    QString label;
    QString value;
    std::optional<bool> isMobileSupported;

    bool operator==(const ValueOption &) const = default;
};

inline size_t qHash(const ValueOption &o, size_t seed = 0)
{
    return qHashMulti(seed, o.label, o.value, o.isMobileSupported.value_or(false),
                      o.isMobileSupported.has_value());
}

} // namespace brevane
