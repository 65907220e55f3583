// Cost of one event through a state holder: handler dispatch, value comparison and notification.

#include "app/bloc/bloc.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

struct Increment
{
    int by = 1;
};
struct Counted
{
    long long value = 0;
    bool operator==(const Counted &) const = default;
};

class CounterBloc : public brevane::Bloc<Increment, Counted>
{
public:
    CounterBloc() : Bloc(Counted{})
    {
        on<Increment>([](const Increment &e, Emitter &emit) -> QCoro::Task<> {
            emit(Counted{emit.state().value + e.by});
            co_return;
        });
    }
};

void BM_BlocEventToState(benchmark::State &state)
{
    auto bloc = brevane::makeBloc<CounterBloc>();
    long long changes = 0;
    QObject::connect(bloc.get(), &brevane::BlocBase::stateChanged, [&changes] { ++changes; });
    for (auto _ : state)
        bloc->add(Increment{1});
    benchmark::DoNotOptimize(changes);
    // Every event must have been handled into a state of its own.
    QElapsedTimer waited;
    waited.start();
    while (changes < static_cast<long long>(state.iterations()) && waited.elapsed() < 10000)
        QCoreApplication::processEvents();
    if (changes != static_cast<long long>(state.iterations()) ||
        bloc->state().value != static_cast<long long>(state.iterations()))
        state.SkipWithError("events were not all handled");
}
BENCHMARK(BM_BlocEventToState);

} // namespace
