// Cost of one event through a state holder: handler dispatch, value comparison and notification.

#include "app/bloc/bloc.h"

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
}
BENCHMARK(BM_BlocEventToState);

} // namespace
