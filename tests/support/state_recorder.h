#pragma once

#include "app/bloc/bloc.h"

#include <QObject>

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace brevane::test {

// Every state the holder announces from now on, kept while the holder lives (the connection goes
// with it, the list with the last owner of the pointer).
template <class B>
std::shared_ptr<std::vector<std::decay_t<decltype(std::declval<B>().state())>>>
recordStates(B &bloc)
{
    using S = std::decay_t<decltype(bloc.state())>;
    auto seen = std::make_shared<std::vector<S>>();
    QObject::connect(&bloc, &BlocBase::stateChanged, &bloc,
                     [seen, &bloc] { seen->push_back(bloc.state()); });
    return seen;
}

} // namespace brevane::test
