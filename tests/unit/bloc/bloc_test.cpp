/*
 * Checks how a bloc runs its event handlers as coroutines, when it tells listeners of a new state,
 * how long it lives once its owner lets go, and how its state is stored and restored. The first
 * tests share one demo bloc whose slow handler stops at a gate: a test adds events, looks at the
 * half-finished situation, opens the gate and waits until the handler count falls to zero or the
 * bloc is gone. The last tests use a box file instead, opened again in place of a restart.
 */
#include "app/bloc/bloc.h"
#include "app/bloc/hydrated_bloc.h"
#include "tests/support/test_env.h"

#include <QFile>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

using namespace brevane;
using namespace std::chrono_literals;

namespace {

// A gate a handler can wait on; opened by the test.
class Gate : public QObject
{
    Q_OBJECT
public:
    void open() { Q_EMIT opened(); }
Q_SIGNALS:
    void opened();
};

struct Slow
{
    QString tag;
};
struct Fast
{
    QString tag;
};
struct Same
{};
using DemoEvent = OneOf<Slow, Fast, Same>;

struct Loaded
{
    QStringList log;
    bool operator==(const Loaded &) const = default;
};
// A one-off state without value equality: every emit is seen.
struct Notice
{
    QString text;
};
using DemoState = OneOf<Loaded, Notice>;

class DemoBloc : public Bloc<DemoEvent, DemoState>
{
public:
    explicit DemoBloc(Gate *gate, int *resumed = nullptr) : Bloc(Loaded{}), m_gate(gate)
    {
        // The log is read after the wait, so the tag goes onto the state as it is then. With a log
        // read before it, a fast event handled in between would be lost: the result would be
        // [slow] instead of [fast, slow].
        on<Slow>([this, resumed](const Slow &e, Emitter &emit) -> QCoro::Task<> {
            co_await qCoro(m_gate.data(), &Gate::opened);
            if (resumed)
                ++*resumed;
            emit(Loaded{log() << e.tag});
        });
        on<Fast>([this](const Fast &e, Emitter &emit) -> QCoro::Task<> {
            emit(Loaded{log() << e.tag});
            co_return;
        });
        on<Same>([](const Same &, Emitter &emit) -> QCoro::Task<> {
            emit(Notice{QStringLiteral("again")});
            co_return;
        });
    }

    // Gives a copy, so a handler can append with << without changing the current state. While the
    // state is a Notice the list is empty, so a Fast after a Same starts a new log.
    QStringList log() const
    {
        if (const auto *loaded = get_if<Loaded>(&state()))
            return loaded->log;
        return {};
    }

private:
    QPointer<Gate> m_gate;
};

// The connection has no context object and lasts as long as the bloc, so the counter must still
// exist at the last state change.
int changesOf(BlocBase *bloc, int *counter)
{
    QObject::connect(bloc, &BlocBase::stateChanged, [counter] { ++*counter; });
    return 0;
}

} // namespace

TEST(Bloc, SecondEventRunsWhileFirstAwaits)
{
    Gate gate;
    auto bloc = makeBloc<DemoBloc>(&gate);
    bloc->add(Slow{QStringLiteral("slow")});
    bloc->add(Fast{QStringLiteral("fast")});
    EXPECT_EQ(bloc->log(), QStringList{QStringLiteral("fast")});
    EXPECT_EQ(bloc->runningHandlers(), 1);
    gate.open();
    ASSERT_TRUE(test::waitUntil([&] { return bloc->runningHandlers() == 0; }));
    EXPECT_EQ(bloc->log(), (QStringList{QStringLiteral("fast"), QStringLiteral("slow")}));
}

TEST(Bloc, EqualStateIsNotEmittedAgainButNoEqualityStateIs)
{
    Gate gate;
    auto bloc = makeBloc<DemoBloc>(&gate);
    int changes = 0;
    changesOf(bloc.get(), &changes);

    bloc->add(Same{});
    bloc->add(Same{});
    EXPECT_EQ(changes, 2) << "a state without value equality is emitted every time";

    bloc->add(Fast{QStringLiteral("a")});
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(sameState(DemoState{Loaded{{QStringLiteral("a")}}}, bloc->state()));
    EXPECT_FALSE(sameState(DemoState{Notice{}}, DemoState{Notice{}}));
    EXPECT_TRUE(sameState(DemoState{Loaded{}}, DemoState{Loaded{}}));
}

TEST(Bloc, ClosedHolderIgnoresEventsAndEmits)
{
    Gate gate;
    auto bloc = makeBloc<DemoBloc>(&gate);
    int changes = 0;
    changesOf(bloc.get(), &changes);
    // This handler is already waiting when the bloc closes. It still runs to its end, but its emit
    // changes nothing, while the Fast event is not handled at all.
    bloc->add(Slow{QStringLiteral("late")});
    bloc->close();
    bloc->add(Fast{QStringLiteral("ignored")});
    gate.open();
    ASSERT_TRUE(test::waitUntil([&] { return bloc->runningHandlers() == 0; }));
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(bloc->log().isEmpty());
}

// Releasing the holder while a handler awaits must neither free it under the handler nor leak
// it: the handler resumes safely and the holder is deleted when it returns. Run under the asan
// preset, a use-after-free here is reported.
TEST(Bloc, ReleasedWhileHandlerAwaitsIsDeletedAfterItReturns)
{
    Gate gate;
    int resumed = 0;
    auto bloc = makeBloc<DemoBloc>(&gate, &resumed);
    QPointer<BlocBase> watch(bloc.get());
    bloc->add(Slow{QStringLiteral("x")});
    // Gives up the owner's hold in the middle of the wait: the bloc is closed at once but stays
    // allocated, which the QPointer shows by not being null.
    bloc.reset();
    ASSERT_FALSE(watch.isNull()) << "still running a handler";
    EXPECT_TRUE(watch->isClosed());
    gate.open();
    ASSERT_TRUE(test::waitUntil([&] { return watch.isNull(); }));
    EXPECT_EQ(resumed, 1);
}

namespace {

QCoro::Task<> waitForGate(Gate *gate, int *resumed)
{
    co_await qCoro(gate, &Gate::opened);
    ++*resumed;
}

QCoro::Task<> failAfterGate(Gate *gate)
{
    co_await qCoro(gate, &Gate::opened);
    throw std::runtime_error("printer gone");
}

class ErrorLog : public BlocObserver
{
public:
    // The old observer is read before this one is installed; the other order would store this
    // object as its own predecessor and leave a dangling pointer behind.
    ErrorLog() : m_previous(instance()) { setInstance(this); }
    ~ErrorLog() override { setInstance(m_previous); }
    void onError(BlocBase &, const QString &message) override { errors << message; }
    QStringList errors;

private:
    BlocObserver *m_previous;
};

} // namespace

// A task the holder started and nobody awaits (a print left to run) keeps the released holder
// until it ends, as a handler does; what escapes it is reported, not lost.
TEST(Bloc, AKeptTaskHoldsTheReleasedHolderUntilItEnds)
{
    ErrorLog log;
    Gate gate;
    int resumed = 0;
    auto bloc = makeBloc<DemoBloc>(&gate);
    QPointer<BlocBase> watch(bloc.get());
    // Both tasks wait on the same gate, so one open() ends one normally and the other with an
    // exception; runningHandlers() counts them like handlers.
    bloc->keep(waitForGate(&gate, &resumed));
    bloc->keep(failAfterGate(&gate));
    EXPECT_EQ(bloc->runningHandlers(), 2);
    bloc.reset();
    ASSERT_FALSE(watch.isNull()) << "deleted under its kept tasks";
    gate.open();
    ASSERT_TRUE(test::waitUntil([&] { return watch.isNull(); }));
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(log.errors, QStringList{QStringLiteral("printer gone")});
}

TEST(Bloc, ReleasedIdleHolderIsDeletedAtOnce)
{
    Gate gate;
    auto bloc = makeBloc<DemoBloc>(&gate);
    QPointer<BlocBase> watch(bloc.get());
    bloc.reset();
    // No waiting here: with nothing running, the bloc must be gone as soon as reset() returns.
    EXPECT_TRUE(watch.isNull());
}

namespace {

struct Counter
{
    int value = 0;
    bool operator==(const Counter &) const = default;
};
struct Bump
{
    int by = 1;
};

class CounterBloc : public HydratedBloc<Bump, Counter>
{
public:
    CounterBloc() : HydratedBloc(QStringLiteral("CounterBloc"), Counter{})
    {
        on<Bump>([](const Bump &b, Emitter &emit) -> QCoro::Task<> {
            emit(Counter{emit.state().value + b.by});
            co_return;
        });
        // Runs last, in this class's own constructor: a call from the base constructor would not
        // reach the fromJson() below.
        hydrate();
    }

protected:
    using Json = nlohmann::ordered_json;
    std::optional<Counter> fromJson(const Json &record) const override
    {
        // A record without the value makes at() throw, as {"v":1} does in the stale box test; the
        // bloc is expected to keep its initial 0 then.
        return Counter{record.at("value").get<int>()};
    }
    std::optional<Json> toJson(const Counter &s) const override
    {
        return Json{{"value", s.value}};
    }
};

class Hydration : public ::testing::Test
{
protected:
    void SetUp() override { HydratedStorage::open(env.documents()); }
    void TearDown() override { HydratedStorage::closeBox(); }
    test::TempAppEnv env;
};

} // namespace

TEST_F(Hydration, StateSurvivesARestart)
{
    {
        auto bloc = makeBloc<CounterBloc>();
        bloc->add(Bump{5});
        bloc->add(Bump{2});
    }
    HydratedStorage::open(env.documents()); // a new process reads the file again
    auto restored = makeBloc<CounterBloc>();
    EXPECT_EQ(restored->state().value, 7);

    QFile box(HydratedStorage::instance()->filePath());
    ASSERT_TRUE(box.open(QIODevice::ReadOnly));
    const auto stored = nlohmann::ordered_json::parse(box.readAll().toStdString());
    EXPECT_EQ(stored.at("CounterBloc").at("value"), 7);
}

TEST_F(Hydration, CorruptOrStaleBoxIsIgnored)
{
    for (const QByteArray &content :
         {QByteArray("{not json"), QByteArray("[1,2]"), QByteArray(R"({"CounterBloc":{"v":1}})")}) {
        env.writeFile(QStringLiteral("home/Documents/hydrated_box.json"), content);
        HydratedStorage::open(env.documents());
        auto bloc = makeBloc<CounterBloc>();
        EXPECT_EQ(bloc->state().value, 0) << content.constData();
        // 0 + 1 is stored over the bad content, so the bloc made after the next open starts from
        // 1.
        bloc->add(Bump{1});
        HydratedStorage::open(env.documents());
        EXPECT_EQ(makeBloc<CounterBloc>()->state().value, 1) << "the box is usable again";
    }
}

#include "bloc_test.moc"
