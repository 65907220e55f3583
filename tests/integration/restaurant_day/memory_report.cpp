// The memory the process holds after the restaurant day, printed when the whole program ends:
// the peak and the current resident set and how the resident set splits into the heap and other
// anonymous memory and mapped files, then the resident set by what holds it: what is the till's
// and what only the test's peers load (the stand-in store server's HTTP and TLS libraries, this
// test program with the peers' and the tests' code). docs/start-up.md and docs/responsiveness.md
// quote these lines.

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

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

// The resident kB of /proc/self/smaps by group: the mappings' files grouped by what they are.
std::map<QString, qint64> residentByGroup()
{
    QFile file(QStringLiteral("/proc/self/smaps"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString program = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    const auto groupOf = [&](const QString &path) {
        if (path.isEmpty() || path.startsWith(QLatin1Char('[')))
            return path == QLatin1String("[heap]") ? QStringLiteral("heap")
                                                   : QStringLiteral("other anonymous");
        if (path == program)
            return QStringLiteral("peers' and tests' (this program)");
        if (path.contains(QLatin1String("libcrypto")) || path.contains(QLatin1String("libssl")) ||
            path.contains(QLatin1String("httplib")))
            return QStringLiteral("peers' (HTTP and TLS libraries)");
        if (path.contains(QLatin1String("libbrevane_app")))
            return QStringLiteral("application library");
        if (path.contains(QLatin1String("libQt6")))
            return QStringLiteral("Qt");
        if (path.contains(QLatin1String("libicu")))
            return QStringLiteral("ICU");
        if (path.startsWith(QLatin1String("/usr/share/fonts")) ||
            path.contains(QLatin1String("fontconfig")))
            return QStringLiteral("fonts and their index");
        return QStringLiteral("other files");
    };
    std::map<QString, qint64> groups;
    QString group;
    // A file of /proc has no size: read to its end rather than asking for it.
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &raw : lines) {
        const QByteArray line = raw.trimmed();
        const qsizetype space = line.indexOf(' ');
        if (space < 0)
            continue;
        if (!line.left(space).endsWith(':')) {
            // A mapping's first line: "start-end perms offset dev inode [path]".
            const QList<QByteArray> fields = line.simplified().split(' ');
            group = groupOf(fields.size() > 5 ? QString::fromLocal8Bit(fields.mid(5).join(' '))
                                              : QString());
        } else if (line.startsWith("Rss:")) {
            groups[group] += line.mid(4).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return groups;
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
        QStringList groups;
        for (const auto &[group, kB] : residentByGroup())
            groups.append(QStringLiteral("%1 %2 kB").arg(group).arg(kB));
        if (!groups.isEmpty())
            std::printf("Resident by what holds it: %s\n",
                        qPrintable(groups.join(QStringLiteral(", "))));
        std::fflush(stdout);
    }
};

const auto *const registered = ::testing::AddGlobalTestEnvironment(new MemoryReport);

} // namespace
} // namespace brevane::test
