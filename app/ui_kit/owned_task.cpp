/*
 * Lets a coroutine run with nobody awaiting it: a watcher coroutine takes the task over, counts it
 * while it runs and logs a failure that escapes it.
 */
#include "app/ui_kit/owned_task.h"

#include "app/ui_kit/ui_kit_log.h"

#include <QPointer>

#include <exception>
#include <utility>

namespace brevane {

namespace {

int g_ownedTasksRunning = 0;

// The parameters are taken by value because the coroutine's frame must hold them after
// keepWhileAlive() has returned.
QCoro::Task<> watchOwnedTask(QPointer<QObject> owner, QString name, QCoro::Task<> task)
{
    ++g_ownedTasksRunning;
    QString failure;
    try {
        co_await task;
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    --g_ownedTasksRunning;
    if (!failure.isEmpty())
        qCWarning(lcUiKit).noquote()
            << "a task of" << name << (owner ? "failed:" : "failed after it closed:") << failure;
}

} // namespace

void keepWhileAlive(QObject *owner, QCoro::Task<> task)
{
    // The name is read now, since the owner may be gone by the time a failure is logged.
    QString name = owner ? owner->objectName() : QString();
    if (name.isEmpty() && owner)
        name = QString::fromLatin1(owner->metaObject()->className());
    // Runs on its own; it frees itself when the task has ended.
    static_cast<void>(watchOwnedTask(QPointer<QObject>(owner), std::move(name), std::move(task)));
}

int ownedTasksRunning()
{
    return g_ownedTasksRunning;
}

} // namespace brevane
