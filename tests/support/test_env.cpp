/*
 * Gives tests their own folders, event-loop waits and a hand-driven clock. The isolation works
 * through environment variables: one call redirects them for the whole process, and a scoped
 * object redirects them again for a test and puts the earlier values back. Waiting is built from
 * short turns of the event loop, so timers and queued work go on while a test blocks. The clock
 * keeps its tickers in entries shared with the handles it returns, and fires them from inside
 * advance() without real time passing.
 */
#include "tests/support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>

namespace brevane::test {

namespace {

void setEnv(const char *name, const QString &value)
{
    qputenv(name, value.toUtf8());
}

// Has to list each variable that pointAt() sets: one missing here would keep pointing at a test's
// folder after that folder is gone.
const char *const kIsolatedVariables[] = {
    "APPDATA",        "HOME",           "XDG_CONFIG_HOME",      "XDG_DATA_HOME",
    "XDG_CACHE_HOME", "XDG_STATE_HOME", "BREVANE_DOCUMENTS_DIR"};

void pointAt(const QString &root)
{
    QDir(root).mkpath(QStringLiteral("appdata"));
    QDir(root).mkpath(QStringLiteral("home/Documents"));
    QDir(root).mkpath(QStringLiteral("config"));
    QDir(root).mkpath(QStringLiteral("data"));
    QDir(root).mkpath(QStringLiteral("cache"));
    setEnv("APPDATA", root + QStringLiteral("/appdata"));
    setEnv("HOME", root + QStringLiteral("/home"));
    setEnv("XDG_CONFIG_HOME", root + QStringLiteral("/config"));
    setEnv("XDG_DATA_HOME", root + QStringLiteral("/data"));
    setEnv("XDG_CACHE_HOME", root + QStringLiteral("/cache"));
    setEnv("XDG_STATE_HOME", root + QStringLiteral("/cache"));
    setEnv("BREVANE_DOCUMENTS_DIR", root + QStringLiteral("/home/Documents"));
}

} // namespace

void isolateProcessEnvironment()
{
    // Static, because QTemporaryDir deletes its folder when destroyed and the variables name it
    // until the process ends.
    static QTemporaryDir processRoot;
    pointAt(processRoot.path());
}

TempAppEnv::TempAppEnv()
{
    for (const char *name : kIsolatedVariables) {
        // A variable that was unset is kept as nullopt, apart from one set to an empty text, so
        // the destructor can unset it again.
        if (qEnvironmentVariableIsSet(name))
            m_saved.emplace_back(name, qgetenv(name));
        else
            m_saved.emplace_back(name, std::nullopt);
    }
    pointAt(m_dir.path());
}

TempAppEnv::~TempAppEnv()
{
    for (const auto &[name, value] : m_saved) {
        if (value)
            qputenv(name.constData(), *value);
        else
            qunsetenv(name.constData());
    }
}

QString TempAppEnv::appData() const
{
    return m_dir.path() + QStringLiteral("/appdata");
}

QString TempAppEnv::brvDir() const
{
    return appData() + QStringLiteral("/brv");
}

QString TempAppEnv::documents() const
{
    return m_dir.path() + QStringLiteral("/home/Documents");
}

QString TempAppEnv::writeFile(const QString &relativePath, const QByteArray &content) const
{
    const QString path = QDir(m_dir.path()).filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + path.toStdString());
    file.write(content);
    return path;
}

namespace {

// One turn of the event loop: handles what is pending, or else sleeps until something arrives or
// `ms` pass. Turning the loop without sleeping would keep a core busy doing nothing, taken from the
// stand-in server's threads and from the other test programs running beside this one.
void oneTurn(qint64 ms)
{
    // No time left still handles what is pending, without sleeping; pumpEvents(0) relies on this.
    if (ms <= 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return;
    }
    // WaitForMoreEvents has no time limit of its own; this timer's event ends the sleep when
    // nothing else arrives.
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(static_cast<int>(ms));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

} // namespace

bool waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    // A limit is when a test gives up, never how long it waits when all is well: under the
    // sanitizers every step runs several times slower, beside the rest of the suite, so the
    // limits stretch with it.
#if defined(__SANITIZE_ADDRESS__)
    constexpr qint64 kLimitScale = 4;
#else
    constexpr qint64 kLimitScale = 1;
#endif
    const qint64 limit = qint64(timeoutMs) * kLimitScale;
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the time, so one that already holds succeeds even with a
    // limit of 0.
    while (!done()) {
        const qint64 left = limit - timer.elapsed();
        if (left < 0)
            return false;
        // Checked again at least every 10 ms: a condition may change on another thread without
        // an event reaching this one.
        oneTurn(std::clamp<qint64>(left, 1, 10));
    }
    return true;
}

void pumpEvents(int ms)
{
    QElapsedTimer timer;
    timer.start();
    do {
        oneTurn(ms - timer.elapsed());
    } while (timer.elapsed() < ms);
}

struct ManualClock::Entry
{
    qint64 intervalMs = 0;
    QDateTime due;
    QPointer<QObject> context;
    // A null `context` can mean none was given or that it was destroyed; this flag tells them
    // apart, and the second ends the ticker.
    bool hasContext = false;
    std::function<void()> tick;
    bool active = true;
};

class ManualClock::ManualTicker : public Ticker
{
public:
    explicit ManualTicker(std::shared_ptr<Entry> entry) : m_entry(std::move(entry)) {}
    // The entry is just marked here and stays in the clock's list until advance() drops it, so a
    // tick may stop its own ticker.
    ~ManualTicker() override { m_entry->active = false; }
    void stop() override { m_entry->active = false; }
    bool isActive() const override { return m_entry->active; }

private:
    std::shared_ptr<Entry> m_entry;
};

ManualClock::ManualClock(QDateTime start) : m_now(std::move(start))
{
    Clock::setInstance(this);
}

ManualClock::~ManualClock()
{
    // Leaves a clock installed after this one in place.
    if (&Clock::instance() == this)
        Clock::setInstance(nullptr);
}

std::unique_ptr<Ticker> ManualClock::startPeriodic(int intervalMs, QObject *context,
                                                   std::function<void()> tick)
{
    auto entry = std::make_shared<Entry>();
    // An interval of 0 would never move `due` past the target, and advance() would loop forever.
    entry->intervalMs = std::max(1, intervalMs);
    entry->due = m_now.addMSecs(entry->intervalMs);
    entry->context = context;
    entry->hasContext = context != nullptr;
    entry->tick = std::move(tick);
    m_entries.push_back(entry);
    return std::make_unique<ManualTicker>(entry);
}

// Steps from one due time to the next, so a tick reads its own due time from now(). With a 400 ms
// ticker, advance(1000) fires at 400 and 800, ends at 1000 and leaves 1200 due.
void ManualClock::advance(qint64 ms)
{
    const QDateTime target = m_now.addMSecs(ms);
    for (;;) {
        // Repeated each round, since the last tick or the events after it may have stopped a
        // ticker or destroyed a context.
        std::erase_if(m_entries, [](const auto &e) {
            return !e->active || (e->hasContext && e->context.isNull());
        });
        std::shared_ptr<Entry> next;
        for (const auto &e : m_entries) {
            // Strictly earlier, so of tickers due together the one started first fires first.
            if (e->due <= target && (!next || e->due < next->due))
                next = e;
        }
        if (!next)
            break;
        m_now = next->due;
        // Moved on before the tick runs, so an advance() called from within it does not fire the
        // same due time again.
        next->due = next->due.addMSecs(next->intervalMs);
        next->tick();
        // Lets work queued by the tick run while the clock still shows that tick's time.
        QCoreApplication::processEvents();
    }
    m_now = target;
}

int ManualClock::activeTickers() const
{
    // Filters as advance() does, because ended entries can still be in the list.
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(), [](const auto &e) {
        return e->active && !(e->hasContext && e->context.isNull());
    }));
}

} // namespace brevane::test
