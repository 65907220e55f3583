#pragma once

#include "app/core/clock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace brevane::test {

// Points HOME, the XDG folders, APPDATA and the documents folder of the whole test process at a
// fresh temporary folder, so no test reads or writes the developer's own files.
void isolateProcessEnvironment();

// A fresh APPDATA, HOME, config folder and documents folder for one test; restored when it ends.
// The hydrated box and the translator are left closed/untouched; tests open what they need.
class TempAppEnv
{
public:
    TempAppEnv();
    ~TempAppEnv();
    TempAppEnv(const TempAppEnv &) = delete;
    TempAppEnv &operator=(const TempAppEnv &) = delete;

    QString root() const { return m_dir.path(); }
    QString appData() const;   // $APPDATA
    QString brvDir() const;    // $APPDATA/brv
    QString documents() const; // the documents folder
    // Writes a file under the root (relative path), creating folders.
    QString writeFile(const QString &relativePath, const QByteArray &content) const;

private:
    QTemporaryDir m_dir;
    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> m_saved;
};

// Runs the event loop until `done` holds or `timeoutMs` passes (four times as long in a sanitized
// build); returns whether it held.
bool waitUntil(const std::function<bool()> &done, int timeoutMs = 5000);

// Runs the event loop for `ms` milliseconds.
void pumpEvents(int ms = 0);

// Awaits a task on the event loop; throws std::runtime_error when it takes longer than the limit.
template <class T> T awaitTask(QCoro::Task<T> task, int timeoutMs = 10000)
{
    std::optional<T> result;
    std::exception_ptr error;
    bool finished = false;
    auto runner = [&]() -> QCoro::Task<> {
        try {
            result.emplace(co_await std::move(task));
        } catch (...) {
            error = std::current_exception();
        }
        finished = true;
    };
    auto running = runner();
    if (!waitUntil([&] { return finished; }, timeoutMs))
        throw std::runtime_error("task did not finish in time");
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

inline void awaitTask(QCoro::Task<> task, int timeoutMs = 10000)
{
    std::exception_ptr error;
    bool finished = false;
    auto runner = [&]() -> QCoro::Task<> {
        try {
            co_await std::move(task);
        } catch (...) {
            error = std::current_exception();
        }
        finished = true;
    };
    auto running = runner();
    if (!waitUntil([&] { return finished; }, timeoutMs))
        throw std::runtime_error("task did not finish in time");
    if (error)
        std::rethrow_exception(error);
}

// A clock that only moves when told to. While installed (for the life of the object) it is the
// application's clock; advance() fires the periodic ticks that fall due, in time order.
class ManualClock : public Clock
{
public:
    explicit ManualClock(QDateTime start = QDateTime(QDate(2026, 1, 15), QTime(12, 0, 0)));
    ~ManualClock() override;

    QDateTime now() const override { return m_now; }
    std::unique_ptr<Ticker> startPeriodic(int intervalMs, QObject *context,
                                          std::function<void()> tick) override;

    void set(const QDateTime &now) { m_now = now; }
    void advance(qint64 ms);
    int activeTickers() const;

private:
    struct Entry;
    class ManualTicker;
    QDateTime m_now;
    std::vector<std::shared_ptr<Entry>> m_entries;
};

} // namespace brevane::test
