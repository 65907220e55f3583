#pragma once

#include <QMutex>
#include <QMutexLocker>

#include <functional>
#include <memory>
#include <utility>

namespace brevane {

// One value of settings shared by the whole process. A reader takes the current value, a
// snapshot that stays whole for as long as it is held; a change builds a new value from a copy
// and swaps it in one step. So no reader ever sees half of an update, on any thread, and changes
// made one after the other never lose each other.
template <class T> class SettingsValue
{
public:
    SettingsValue() : m_value(std::make_shared<const T>()) {}
    SettingsValue(const SettingsValue &) = delete;
    SettingsValue &operator=(const SettingsValue &) = delete;

    std::shared_ptr<const T> get() const
    {
        QMutexLocker lock(&m_valueMutex);
        return m_value;
    }

    // Takes `next` as the whole value.
    void replace(T next)
    {
        QMutexLocker change(&m_changeMutex);
        swapIn(std::move(next));
    }

    // Copies the current value, lets `change` edit the copy, and takes the copy.
    void update(const std::function<void(T &)> &change)
    {
        QMutexLocker lock(&m_changeMutex);
        T next = *get();
        change(next);
        swapIn(std::move(next));
    }

private:
    void swapIn(T next)
    {
        std::shared_ptr<const T> fresh = std::make_shared<const T>(std::move(next));
        QMutexLocker lock(&m_valueMutex);
        m_value.swap(fresh);
        // The old value is released after the lock, by the last snapshot that holds it.
    }

    mutable QMutex m_valueMutex;
    QMutex m_changeMutex;
    std::shared_ptr<const T> m_value;
};

} // namespace brevane
