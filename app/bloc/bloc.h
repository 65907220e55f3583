#pragma once

// The state-holder framework. A holder (a "bloc") receives events and emits immutable states.
// Each event type has one handler, a coroutine, and handlers run concurrently: a handler waiting
// for the server does not hold back the next event. States are compared by value before they are
// emitted, so screens only rebuild on a real change.
//
// Lifetime: a holder is owned through BlocPtr. Releasing it closes the holder; the object itself
// stays alive until its last running handler returns, so a handler that resumes after the owner
// went away never touches freed memory. Emits after close are ignored. A task the holder starts
// and does not await (a print or an alert left to run after the reply) is handed to keep(): it
// counts as a running handler, so it finishes on a holder that still exists.

#include <QObject>
#include <QString>

#include "app/bloc/one_of.h"

#include <qcoro/qcorotask.h>

#include <array>
#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace brevane {

class BlocBase;

// Sees every holder's life: creation, events, state changes, errors and closing.
class BlocObserver
{
public:
    virtual ~BlocObserver() = default;
    virtual void onCreate(BlocBase &) {}
    virtual void onEvent(BlocBase &, const char * /*eventType*/) {}
    virtual void onChange(BlocBase &) {}
    virtual void onError(BlocBase &, const QString & /*message*/) {}
    virtual void onClose(BlocBase &) {}

    // The process-wide observer; null when none is installed. Not owned.
    static BlocObserver *instance();
    static void setInstance(BlocObserver *observer);
};

class BlocBase : public QObject
{
    Q_OBJECT
public:
    bool isClosed() const { return m_closed; }
    int runningHandlers() const { return m_running; }

    // Stops the holder: no more events are taken and no more states are emitted.
    void close();

    // Called by the owner (through BlocPtr) instead of delete: closes the holder and deletes it
    // now, or as soon as its last running handler has returned.
    void release();

    // Keeps a task started on this holder that nobody awaits: until it ends the holder counts it
    // as a running handler, so a release meanwhile deletes the holder only afterwards (the task
    // finishes; the states it emits after the close are ignored). A failure escaping the task is
    // reported like a handler's.
    void keep(QCoro::Task<> task);

Q_SIGNALS:
    void stateChanged();
    void closed();

protected:
    explicit BlocBase(QObject *parent = nullptr);
    ~BlocBase() override;

    void handlerStarted() { ++m_running; }
    // May delete this holder; nothing may touch `this` afterwards.
    void handlerFinished();
    void notifyError(const QString &message);

    // Counts the scope it lives in (a coroutine's frame) as a running handler. Declared first in
    // a coroutine, it is the last local to go, and it may delete the holder as it goes.
    class Running
    {
    public:
        explicit Running(BlocBase *bloc) : m_bloc(bloc) { m_bloc->handlerStarted(); }
        ~Running() { m_bloc->handlerFinished(); }
        Running(const Running &) = delete;
        Running &operator=(const Running &) = delete;

    private:
        BlocBase *m_bloc;
    };

private:
    QCoro::Task<> hold(QCoro::Task<> task);

    int m_running = 0;
    bool m_closed = false;
    bool m_released = false;
};

struct BlocDeleter
{
    void operator()(BlocBase *bloc) const
    {
        if (bloc)
            bloc->release();
    }
};

template <class T> using BlocPtr = std::unique_ptr<T, BlocDeleter>;

template <class T, class... Args> BlocPtr<T> makeBloc(Args &&...args)
{
    return BlocPtr<T>(new T(std::forward<Args>(args)...));
}

namespace detail {

template <class T, class V> struct VariantIndex;
template <class T, class... Ts> struct VariantIndex<T, OneOf<Ts...>>
{
    static constexpr std::size_t value = one_of_detail::indexOf<T, Ts...>();
};

template <class T> constexpr bool alwaysEmit()
{
    if constexpr (requires { T::kAlwaysEmit; })
        return T::kAlwaysEmit;
    else
        return !std::equality_comparable<T>;
}

template <class T> bool sameValue(const T &a, const T &b)
{
    if constexpr (alwaysEmit<T>())
        return false;
    else
        return a == b;
}

} // namespace detail

// Two states are the same when they are the same alternative and compare equal. A state type
// without operator==, or one declaring `static constexpr bool kAlwaysEmit = true`, is emitted
// every time.
template <class State> bool sameState(const State &a, const State &b)
{
    if constexpr (IsOneOf<State>::value) {
        if (a.index() != b.index())
            return false;
        return visit(
            [&b](const auto &x) {
                using T = std::decay_t<decltype(x)>;
                return detail::sameValue(x, *get_if<T>(&b));
            },
            a);
    } else {
        return detail::sameValue(a, b);
    }
}

template <class Event, class State> class Bloc : public BlocBase
{
public:
    // The emitter a handler is given. Emitting after the holder closed does nothing.
    class Emitter
    {
    public:
        explicit Emitter(Bloc *bloc) : m_bloc(bloc) {}
        void operator()(State state) const { m_bloc->emitState(std::move(state)); }
        bool isDone() const { return m_bloc->isClosed(); }
        const State &state() const { return m_bloc->state(); }

    private:
        Bloc *m_bloc;
    };

    using Handler = std::function<QCoro::Task<>(const Event &, Emitter &)>;

    const State &state() const { return m_state; }

    // Takes an event. Returns at once if the handler awaits; its later states arrive through
    // stateChanged().
    void add(Event event)
    {
        if (isClosed())
            return;
        const std::size_t slot = slotOf(event);
        if (slot >= m_handlers.size() || !m_handlers[slot]) {
            notifyError(QStringLiteral("no handler registered for event %1").arg(typeName(event)));
            return;
        }
        if (auto *observer = BlocObserver::instance())
            observer->onEvent(*this, typeName(event));
        onEventAdded(event);
        // The task runs on its own; when it finishes it frees itself.
        run(m_handlers[slot], std::move(event));
    }

protected:
    explicit Bloc(State initial, QObject *parent = nullptr)
        : BlocBase(parent), m_state(std::move(initial))
    {
        if (auto *observer = BlocObserver::instance())
            observer->onCreate(*this);
    }

    // Registers the handler of one event type.
    template <class E, class F> void on(F &&handler)
    {
        if constexpr (IsOneOf<Event>::value) {
            constexpr std::size_t index = detail::VariantIndex<E, Event>::value;
            static_assert(index < std::variant_size_v<Event>, "event type is not part of Event");
            m_handlers[index] = [h = std::forward<F>(handler)](const Event &e,
                                                               Emitter &emit) -> QCoro::Task<> {
                return h(*get_if<E>(&e), emit);
            };
        } else {
            static_assert(std::is_same_v<E, Event>, "event type is not Event");
            m_handlers[0] = std::forward<F>(handler);
        }
    }

    // Replaces the state without comparing or notifying; for restoring a persisted state.
    void setStateSilently(State state) { m_state = std::move(state); }

    // Hook for holders that persist their state.
    virtual void onStateEmitted(const State &) {}
    // Hook for holders that remember their events (to repeat one later); runs before the
    // event's handler starts.
    virtual void onEventAdded(const Event &) {}

private:
    static constexpr std::size_t kSlots = [] {
        if constexpr (IsOneOf<Event>::value)
            return std::variant_size_v<Event>;
        else
            return std::size_t{1};
    }();

    static std::size_t slotOf(const Event &event)
    {
        if constexpr (IsOneOf<Event>::value)
            return event.index();
        else
            return (void)event, 0;
    }

    static const char *typeName(const Event &event)
    {
        if constexpr (IsOneOf<Event>::value)
            return visit([](const auto &e) { return typeid(e).name(); }, event);
        else
            return typeid(event).name();
    }

    void emitState(State state)
    {
        if (isClosed() || sameState(state, m_state))
            return;
        m_state = std::move(state);
        onStateEmitted(m_state);
        if (auto *observer = BlocObserver::instance())
            observer->onChange(*this);
        Q_EMIT stateChanged();
    }

    QCoro::Task<> run(Handler handler, Event event)
    {
        handlerStarted();
        Emitter emitter(this);
        try {
            co_await handler(event, emitter);
        } catch (const std::exception &e) {
            notifyError(QString::fromUtf8(e.what()));
        } catch (...) {
            notifyError(QStringLiteral("unknown error"));
        }
        handlerFinished(); // may delete this; nothing below touches it
    }

    State m_state;
    std::array<Handler, kSlots> m_handlers{};
};

} // namespace brevane
