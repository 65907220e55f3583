#pragma once

#include "app/bloc/bloc.h"
#include "app/domain/reference/system_variable.h"

#include <QList>

#include "app/bloc/one_of.h"

namespace brevane {

struct SystemVariableInitial
{
    QList<SystemVariable> variables;
    bool operator==(const SystemVariableInitial &) const = default;
};
struct SystemVariableFetching
{
    QList<SystemVariable> variables;
    bool operator==(const SystemVariableFetching &) const = default;
};
struct SystemVariableFetchSuccess
{
    QList<SystemVariable> variables;
    bool operator==(const SystemVariableFetchSuccess &) const = default;
};
using SystemVariableState =
    OneOf<SystemVariableInitial, SystemVariableFetching, SystemVariableFetchSuccess>;

struct FetchSystemVariable
{
};
using SystemVariableEvent = OneOf<FetchSystemVariable>;

// The handheld's app-wide holder of its POS terminal's system variables. Readers use the current
// list whatever the kind of state, so until the variables arrive they see the defaults.
class SystemVariableBloc : public Bloc<SystemVariableEvent, SystemVariableState>
{
public:
    explicit SystemVariableBloc(QObject *parent = nullptr);

    const QList<SystemVariable> &variables() const;
};

} // namespace brevane
