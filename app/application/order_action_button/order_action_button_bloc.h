#pragma once

#include "app/bloc/bloc.h"

#include <variant>

namespace brevane {

// The sold-out button of the order screen: pressed, a product or option-item tap toggles its
// sold-out mark instead of ordering.
struct SoldOutButtonPress
{
};
using OrderActionButtonEvent = std::variant<SoldOutButtonPress>;

struct SoldOutButtonUnPressed
{
    bool operator==(const SoldOutButtonUnPressed &) const = default;
};
struct SoldOutButtonPressed
{
    bool operator==(const SoldOutButtonPressed &) const = default;
};
using OrderActionButtonState = std::variant<SoldOutButtonUnPressed, SoldOutButtonPressed>;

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
