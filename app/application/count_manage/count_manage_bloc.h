#pragma once

#include "app/bloc/bloc.h"

#include <QDateTime>
#include <QString>

#include "app/bloc/one_of.h"

namespace brevane {

// One tap on the counted control; its value is not used.
struct ECountManageIncreate
{
    int value = 0;
};

struct CountManageInitial
{
    static constexpr const char *kName = "CountManageInitial";
    bool operator==(const CountManageInitial &) const = default;
};
// Emitted after every tap: each tap changes the count or the time of the last tap.
struct CountManageUpdated
{
    static constexpr const char *kName = "CountManageUpdated";
    int count = 0;
    QDateTime lastTap;
    bool operator==(const CountManageUpdated &) const = default;
};

using CountManageEvent = OneOf<ECountManageIncreate>;
using CountManageState = OneOf<CountManageInitial, CountManageUpdated>;

// The state's text form: its class name.
inline QString stateText(const CountManageState &state)
{
    return visit(
        [](const auto &s) { return QString::fromLatin1(std::decay_t<decltype(s)>::kName); }, state);
}

// Counts quick taps: a tap less than two seconds after the previous one counts one more,
// a slower tap starts again at 1. Time comes from the application's clock.
class CountManageBloc : public Bloc<CountManageEvent, CountManageState>
{
public:
    static constexpr qint64 kWindowMs = 2000;

    explicit CountManageBloc(QObject *parent = nullptr);
};

} // namespace brevane
