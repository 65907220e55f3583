#include "app/application/keyboard/keyboard_bloc.h"

#include <limits>

namespace brevane {

namespace {

// The decimal digits of a whole number typed so far, for text use.
QString asText(const KeyboardValue &value)
{
    if (const auto *number = get_if<qint64>(&value))
        return QString::number(*number);
    return get<QString>(value);
}

} // namespace

qint64 keyboardWholeNumber(const KeyboardValue &value)
{
    if (const auto *number = get_if<qint64>(&value))
        return *number;
    bool ok = false;
    const qint64 number = get<QString>(value).toLongLong(&ok);
    return ok ? number : 0;
}

KeyboardBloc::KeyboardBloc(KeyboardValue initialValue, int maxLength, QObject *parent)
    : Bloc(KeyboardInitial{initialValue, initialValue}, parent), m_value(initialValue),
      m_appliedValue(initialValue), m_maxLength(std::max(0, maxLength))
{
    on<PressNumber>([this](const PressNumber &e, Emitter &emit) -> QCoro::Task<> {
        pressNumber(e, emit);
        co_return;
    });
    on<BackSpace>([this](const BackSpace &e, Emitter &emit) -> QCoro::Task<> {
        backSpace(e, emit);
        co_return;
    });
    on<ClearValue>([this](const ClearValue &, Emitter &emit) -> QCoro::Task<> {
        clearValue(emit);
        co_return;
    });
    on<SetValue>([this](const SetValue &e, Emitter &emit) -> QCoro::Task<> {
        m_value = e.value; // owners preset whatever they need; the limit applies to typing only
        pressed(emit);
        co_return;
    });
    on<ApplyValue>([this](const ApplyValue &, Emitter &emit) -> QCoro::Task<> {
        m_appliedValue = m_value;
        const qint64 applied = keyboardWholeNumber(m_appliedValue);
        emit(KeyboardApply{keyboardWholeNumber(m_value), applied});
        co_return;
    });
    on<PowTripleRequest>([this](const PowTripleRequest &e, Emitter &emit) -> QCoro::Task<> {
        powTriple(e, emit);
        co_return;
    });
}

bool KeyboardBloc::withinDigits(qint64 candidate) const
{
    // 10^maxLength without overflow: beyond 18 digits every qint64 fits.
    if (m_maxLength > 18)
        return true;
    qint64 limit = 1;
    for (int i = 0; i < m_maxLength; ++i)
        limit *= 10;
    return candidate < limit;
}

void KeyboardBloc::pressNumber(const PressNumber &event, Emitter &emit)
{
    if (event.isNumber) {
        const qint64 digit = keyboardWholeNumber(event.input);
        const qint64 current = keyboardWholeNumber(m_value);
        qint64 candidate = 0;
        // A preset value may already be near the top of the range; such a key is refused.
        if (__builtin_mul_overflow(current, qint64(10), &candidate) ||
            __builtin_add_overflow(candidate, digit, &candidate) || !withinDigits(candidate))
            return;
        m_value = candidate;
        pressed(emit);
        return;
    }
    const QString input = asText(event.input);
    const QString current = asText(m_value);
    if (current.isEmpty())
        m_value = input;
    else if (current.size() + input.size() <= m_maxLength)
        m_value = current + input;
    // A refused character still reports the value as it stands.
    pressed(emit);
}

void KeyboardBloc::backSpace(const BackSpace &event, Emitter &emit)
{
    if (event.isNumber) {
        m_value = keyboardWholeNumber(m_value) / 10;
    } else {
        QString text = asText(m_value);
        if (!text.isEmpty())
            text.chop(1);
        m_value = text;
    }
    pressed(emit);
}

void KeyboardBloc::clearValue(Emitter &emit)
{
    // The kind of the value decides: a password pad that started with "0" clears to "".
    if (holds_alternative<qint64>(m_value))
        m_value = qint64(0);
    else
        m_value = QString();
    pressed(emit);
}

void KeyboardBloc::powTriple(const PowTripleRequest &event, Emitter &emit)
{
    if (event.isNumber) {
        const qint64 current = keyboardWholeNumber(m_value);
        qint64 candidate = 0;
        if (current > 0 && !__builtin_mul_overflow(current, qint64(1000), &candidate) &&
            withinDigits(candidate))
            m_value = candidate;
    }
    pressed(emit);
}

} // namespace brevane
