#pragma once

#include "app/bloc/bloc.h"

#include <QDateTime>

#include <variant>

namespace brevane {

// One tap on the counted control; its value is not used.
struct ECountManageIncreate
{
    int value = 0;
};

struct CountManageInitial
{
    bool operator==(const CountManageInitial &) const = default;
};
// Emitted after every tap, even when the count repeats.
struct CountManageUpdated
{
    static constexpr bool kAlwaysEmit = true;
    int count = 0;
    QDateTime lastTap;
};

using CountManageEvent = std::variant<ECountManageIncreate>;
using CountManageState = std::variant<CountManageInitial, CountManageUpdated>;

// Counts quick taps: a tap less than two seconds after the previous one counts one more,
// a slower tap starts again at 1. Time comes from the application's clock.
class CountManageBloc : public Bloc<CountManageEvent, CountManageState>
{
public:
    static constexpr qint64 kWindowMs = 2000;

    explicit CountManageBloc(QObject *parent = nullptr);
};

} // namespace brevane
