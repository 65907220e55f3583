#pragma once

#include "app/bloc/bloc.h"
#include "app/domain/user.h"
#include "app/repositories/user_repository.h"

#include <QList>

namespace brevane {

// The events and states of the staff list. They live in their own namespace because their
// names (LoadEvent, LoadingState, ...) are common words other holders may use too.
namespace user_list {

struct LoadEvent
{
};

struct UserInitial
{
    bool operator==(const UserInitial &) const = default;
};
struct LoadingState
{
    bool operator==(const LoadingState &) const = default;
};
struct LoadedState
{
    QList<User> users;
    bool operator==(const LoadedState &other) const
    {
        // Staff compare by code alone; a list shows names too, so compare those as well.
        if (users.size() != other.users.size())
            return false;
        for (qsizetype i = 0; i < users.size(); ++i) {
            if (users[i].toJson() != other.users[i].toJson())
                return false;
        }
        return true;
    }
};
// A staff reply that could not be read: the sign-in screen offers to load again.
struct LoadFailedState
{
    bool operator==(const LoadFailedState &) const = default;
};

} // namespace user_list

using UserEvent = OneOf<user_list::LoadEvent>;
using UserState = OneOf<user_list::UserInitial, user_list::LoadingState, user_list::LoadedState,
                        user_list::LoadFailedState>;

// The staff list of the handheld sign-in screen. A failed request ends in an empty list (after
// the REST client's alert); a second load runs beside the first and the later reply wins.
class UserBloc : public Bloc<UserEvent, UserState>
{
public:
    explicit UserBloc(QObject *parent = nullptr);

private:
    UserRepository m_repository;
};

} // namespace brevane
