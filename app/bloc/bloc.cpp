/*
 * Counts running handlers, puts off deleting a released holder until none is left, and reports
 * errors and closing to one process-wide observer.
 */
#include "app/bloc/bloc.h"

#include <exception>
#include <utility>

namespace brevane {

namespace {
BlocObserver *g_observer = nullptr;
}

BlocObserver *BlocObserver::instance()
{
    return g_observer;
}

void BlocObserver::setInstance(BlocObserver *observer)
{
    g_observer = observer;
}

BlocBase::BlocBase(QObject *parent) : QObject(parent) {}

BlocBase::~BlocBase()
{
    if (!m_closed)
        close();
}

void BlocBase::close()
{
    if (m_closed)
        return;
    // Set before anyone is told, so a close() called from the observer or a closed() slot returns
    // at once.
    m_closed = true;
    if (auto *observer = BlocObserver::instance())
        observer->onClose(*this);
    Q_EMIT closed();
}

void BlocBase::release()
{
    close();
    // Set only after close(): a handler ending while closed() is delivered then cannot delete the
    // holder under this call; the check below does it.
    m_released = true;
    if (m_running == 0)
        delete this;
}

void BlocBase::handlerFinished()
{
    --m_running;
    // With two handlers running at release, the first to end leaves the count at 1 and the second
    // deletes.
    if (m_released && m_running == 0)
        delete this;
}

void BlocBase::keep(QCoro::Task<> task)
{
    // Runs on its own; it frees itself when the task has ended.
    static_cast<void>(hold(std::move(task)));
}

QCoro::Task<> BlocBase::hold(QCoro::Task<> task)
{
    const Running running(this);
    try {
        co_await task;
    } catch (const std::exception &e) {
        notifyError(QString::fromUtf8(e.what()));
    } catch (...) {
        notifyError(QStringLiteral("unknown error"));
    }
}

void BlocBase::notifyError(const QString &message)
{
    if (auto *observer = BlocObserver::instance())
        observer->onError(*this, message);
}

} // namespace brevane
