#pragma once

#include "app/bloc/bloc.h"

namespace brevane {

// Before any cooking-status push was shown.
struct PushFcmCookingStatusInitial
{
    bool operator==(const PushFcmCookingStatusInitial &) const = default;
};
// A shown push: `counter` pushes since the holder was created (1 for the first). Two states are
// the same only with the same counter, so every push reaches every listener.
struct SPushFcmCookingStatusReceive
{
    qint64 counter = 0;

    bool operator==(const SPushFcmCookingStatusReceive &) const = default;
};
using PushFcmCookingStatusState = OneOf<PushFcmCookingStatusInitial, SPushFcmCookingStatusReceive>;

// A cooking-status push was shown while the application was in the foreground. Carries nothing:
// a listener fetches the cooking status again.
struct EPushFcmCookingStatusReceive
{
};

// The app-wide holder that turns each shown cooking-status push into a new state, for the
// screens that must then reload the cooking status. Created once by the handheld frame.
class PushFcmCookingStatusBloc
    : public Bloc<EPushFcmCookingStatusReceive, PushFcmCookingStatusState>
{
public:
    explicit PushFcmCookingStatusBloc(QObject *parent = nullptr);

    // The counter of the current state, 0 before the first push.
    qint64 counter() const;
};

} // namespace brevane
