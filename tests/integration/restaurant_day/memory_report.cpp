// The memory the process holds after the restaurant day, printed when the whole program ends:
// the peak and the current resident set and how the resident set splits into the heap and other
// anonymous memory and mapped files. docs/start-up.md quotes these lines.

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <cstdio>

namespace brevane::test {
namespace {

// The values of `keys` (in kB) in a /proc file of "Key:   value kB" lines, in that order.
QStringList procFields(const QString &path, const QStringList &keys)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList values(keys.size());
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const qsizetype at = keys.indexOf(QString::fromLatin1(line.left(colon)));
        if (at >= 0)
            values[at] = QString::fromLatin1(line.mid(colon + 1).trimmed());
    }
    return values;
}

class MemoryReport : public ::testing::Environment
{
public:
    void TearDown() override
    {
        const QStringList status =
            procFields(QStringLiteral("/proc/self/status"),
                       {QStringLiteral("VmHWM"), QStringLiteral("VmRSS"),
                        QStringLiteral("RssAnon"), QStringLiteral("RssFile"),
                        QStringLiteral("Threads")});
        if (status.size() < 5 || status.contains(QString()))
            return;
        std::printf("Memory after the day: peak resident %s, resident %s (anonymous %s, "
                    "files %s), %s threads\n",
                    qPrintable(status[0]), qPrintable(status[1]), qPrintable(status[2]),
                    qPrintable(status[3]), qPrintable(status[4]));
        std::fflush(stdout);
    }
};

const auto *const registered = ::testing::AddGlobalTestEnvironment(new MemoryReport);

} // namespace
} // namespace brevane::test
