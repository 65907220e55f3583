#pragma once

#include "app/bloc/bloc.h"

namespace brevane {

// The observer of all state holders installed at start-up; it watches without acting. The
// desktop frame replaces it by its own, which runs the idle sign-out.
class MyBlocObserver : public BlocObserver
{
public:
    static MyBlocObserver &shared()
    {
        static MyBlocObserver observer;
        return observer;
    }
};

} // namespace brevane
