#pragma once

#include "app/bloc/bloc.h"

#include "app/bloc/one_of.h"

namespace brevane {

struct EUserRegisterShowDialog
{
};

struct UserRegisterInitial
{
    bool operator==(const UserRegisterInitial &) const = default;
};
// The registration form may show its comparison dialog now.
struct SUserRegisterLoaded
{
    bool operator==(const SUserRegisterLoaded &) const = default;
};

using UserRegisterEvent = EUserRegisterShowDialog;
using UserRegisterState = OneOf<UserRegisterInitial, SUserRegisterLoaded>;

// The handheld registration form's trigger of its comparison dialog: the form sends
// EUserRegisterShowDialog once when it has a second record, and shows the dialog on the state
// SUserRegisterLoaded. Being value-compared, that state is announced once per holder.
class UserRegisterBloc : public Bloc<UserRegisterEvent, UserRegisterState>
{
public:
    explicit UserRegisterBloc(QObject *parent = nullptr);
};

} // namespace brevane
