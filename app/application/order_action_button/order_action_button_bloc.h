#pragma once

#include "app/bloc/bloc.h"

#include <QString>

namespace brevane {

// The sold-out button of the order screen: pressed, a product or option-item tap toggles its
// sold-out mark instead of ordering.
struct SoldOutButtonPress
{
};
using OrderActionButtonEvent = OneOf<SoldOutButtonPress>;

// All states of one class are equal: a repeated state reaches the screen once.
struct SoldOutButtonUnPressed
{
    static constexpr const char *kName = "SoldOutButtonUnPressed";
    bool operator==(const SoldOutButtonUnPressed &) const = default;
};
struct SoldOutButtonPressed
{
    static constexpr const char *kName = "SoldOutButtonPressed";
    bool operator==(const SoldOutButtonPressed &) const = default;
};
using OrderActionButtonState = OneOf<SoldOutButtonUnPressed, SoldOutButtonPressed>;

// The state's text form: its class name.
inline QString stateText(const OrderActionButtonState &state)
{
    return visit(
        [](const auto &s) { return QString::fromLatin1(std::decay_t<decltype(s)>::kName); }, state);
}

// Keeps the order screen's sold-out mode; each press flips it.
class OrderActionButtonBloc : public Bloc<OrderActionButtonEvent, OrderActionButtonState>
{
public:
    explicit OrderActionButtonBloc(QObject *parent = nullptr);

    bool isSoldOutMode() const { return m_soldOutMode; }

private:
    bool m_soldOutMode = false;
};

} // namespace brevane
