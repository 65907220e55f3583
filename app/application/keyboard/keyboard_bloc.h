#pragma once

#include "app/bloc/bloc.h"

#include <QString>

#include <optional>
#include <variant>

namespace brevane {

// What a keypad is typing: a whole number (money, counts of notes, guests, quantities, tips) or a
// text of typed characters (staff passwords, the price change).
using KeyboardValue = std::variant<qint64, QString>;

// The value as a whole number: a number as it is, a text read as decimal digits (0 when it is
// not a whole number).
qint64 keyboardWholeNumber(const KeyboardValue &value);

// Events. `isNumber` tells a key of numeric use from a key of text use.
struct PressNumber
{
    bool isNumber = true;
    // A digit 0..9 in numeric use; a one-character text in text use.
    KeyboardValue input;
};
struct BackSpace
{
    bool isNumber = true;
};
struct ClearValue
{
    bool isNumber = true;
};
struct SetValue
{
    bool isNumber = true;
    KeyboardValue value;
};
struct ApplyValue
{
    bool isNumber = true;
};
struct PowTripleRequest
{
    bool isNumber = true;
};
using KeyboardEvent =
    OneOf<PressNumber, BackSpace, ClearValue, SetValue, ApplyValue, PowTripleRequest>;

// States.
struct KeyboardInitial
{
    KeyboardValue value;
    std::optional<KeyboardValue> appliedValue;
    bool operator==(const KeyboardInitial &) const = default;
};
struct KeyboardPressSuccess
{
    KeyboardValue value;
    std::optional<KeyboardValue> appliedValue; // always none
    bool operator==(const KeyboardPressSuccess &) const = default;
};
struct KeyboardApply
{
    qint64 value = 0;
    qint64 appliedValue = 0;
    bool operator==(const KeyboardApply &) const = default;
};
using KeyboardState = OneOf<KeyboardInitial, KeyboardPressSuccess, KeyboardApply>;

// The state behind one on-screen keypad. It keeps the value being typed under a length limit (a
// number of digits in numeric use, of characters in text use), emits each change, and on apply
// hands the typed value back as a whole number. Every handler finishes without waiting, so keys
// take effect strictly in the order they were pressed.
class KeyboardBloc : public Bloc<KeyboardEvent, KeyboardState>
{
public:
    KeyboardBloc(KeyboardValue initialValue, int maxLength, QObject *parent = nullptr);

    // The value being typed; owners may read it at any time.
    const KeyboardValue &value() const { return m_value; }
    const KeyboardValue &appliedValue() const { return m_appliedValue; }
    int maxLength() const { return m_maxLength; }

private:
    void pressNumber(const PressNumber &event, Emitter &emit);
    void backSpace(const BackSpace &event, Emitter &emit);
    void clearValue(Emitter &emit);
    void powTriple(const PowTripleRequest &event, Emitter &emit);
    // Whether a whole number stays below 10 to the power maxLength.
    bool withinDigits(qint64 candidate) const;
    void pressed(Emitter &emit) { emit(KeyboardPressSuccess{m_value, std::nullopt}); }

    KeyboardValue m_value;
    KeyboardValue m_appliedValue;
    int m_maxLength;
};

} // namespace brevane
