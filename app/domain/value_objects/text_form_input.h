#pragma once

#include "app/core/wire_enum.h"

#include <QString>

#include <optional>

namespace brevane {

// A text entered in a form: its value, whether it was edited yet, and its validation (only the
// empty text is invalid, and it is reported as the error's `empty` value). `Error` is the
// validation error enumeration of the field.
template <WireEnum Error> class TextFormInput
{
public:
    // The untouched input: an empty text not edited yet.
    TextFormInput() = default;
    // An edited input holding `value`.
    static TextFormInput dirty(const QString &value) { return TextFormInput(value, false); }

    const QString &value() const { return m_value; }
    bool isPure() const { return m_pure; }
    std::optional<Error> error() const
    {
        return m_value.isEmpty() ? std::optional<Error>(Error::empty) : std::nullopt;
    }
    bool isValid() const { return !error().has_value(); }

    bool operator==(const TextFormInput &) const = default;

private:
    TextFormInput(QString value, bool pure) : m_value(std::move(value)), m_pure(pure) {}

    QString m_value;
    bool m_pure = true;
};

} // namespace brevane
