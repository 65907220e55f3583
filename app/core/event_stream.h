#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <deque>
#include <functional>
#include <memory>
#include <utility>

namespace brevane {

// A single-listener stream. Items added before anyone listens are kept and handed over, in order,
// once the listener subscribes. Delivery is queued on the event loop, so the code that adds an
// item (for example a request that is about to throw) never runs the listener inside itself.
template <class T>
class EventStream
{
public:
    using Listener = std::function<void(const T &)>;

    EventStream() : m_core(std::make_shared<Core>()) {}
    EventStream(const EventStream &) = delete;
    EventStream &operator=(const EventStream &) = delete;
    ~EventStream() { m_core->listener = nullptr; }

    void add(T item)
    {
        m_core->queue.push_back(std::move(item));
        scheduleDelivery();
    }

    // Subscribes the one listener; a second subscription replaces the first.
    void listen(Listener listener)
    {
        m_core->listener = std::move(listener);
        scheduleDelivery();
    }

    void cancel() { m_core->listener = nullptr; }
    bool hasListener() const { return static_cast<bool>(m_core->listener); }
    std::size_t pending() const { return m_core->queue.size(); }

private:
    struct Core
    {
        Listener listener;
        std::deque<T> queue;
        bool scheduled = false;
    };

    void scheduleDelivery()
    {
        if (!m_core->listener || m_core->scheduled || m_core->queue.empty())
            return;
        m_core->scheduled = true;
        std::weak_ptr<Core> weak = m_core;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [weak] {
                auto core = weak.lock();
                if (!core)
                    return;
                core->scheduled = false;
                while (core->listener && !core->queue.empty()) {
                    T item = std::move(core->queue.front());
                    core->queue.pop_front();
                    auto listener = core->listener; // the listener may cancel itself
                    listener(item);
                }
            },
            Qt::QueuedConnection);
    }

    std::shared_ptr<Core> m_core;
};

} // namespace brevane
