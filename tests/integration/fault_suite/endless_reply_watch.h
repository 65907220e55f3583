#pragma once

#include "app/network/api_client.h"
#include "app/repositories/base_repository/base_pos_repository.h"
#include "tests/support/fault_proxy.h"
#include "tests/support/test_env.h"

#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace brevane::test {

// Watches a cell whose request is answered by a reply that never ends: how much memory the
// process takes on top of what it held when the watch began, and whether Qt's reply was failed
// more than once. At the end of the cell, every such reply must have been cut off by the till:
// its connection closed by the till (not ended by the proxy) soon after the cap of what it
// answers (a read's or a change's, as the repositories' settings hold them), the memory bounded,
// and no reply failed twice.
class EndlessReplyWatch
{
public:
    // The most the till may take on top of its memory at the start while a reply never ends:
    // the limit held once, its buffer growing to it, Qt's read-ahead, and (under the address
    // sanitizer) the freed buffers it keeps for a while. A till that reads on past the limit
    // takes gigabytes.
    static constexpr qint64 kMemoryBound = 512 * 1024 * 1024;
    // What the proxy may have written past the limit when the till closes the connection: the
    // read-ahead and what the connection's buffers on both sides hold.
    static constexpr std::uint64_t kWrittenPastTheLimit = 32 * 1024 * 1024;

    EndlessReplyWatch() : m_baseline(residentBytes()), m_peak(m_baseline)
    {
        failedTwice() = 0;
        m_previousHandler = qInstallMessageHandler(&countFailedTwice);
        previousHandler() = m_previousHandler;
        m_sampler.setInterval(20);
        QObject::connect(&m_sampler, &QTimer::timeout, &m_sampler,
                         [this] { m_peak = std::max(m_peak, residentBytes()); });
        m_sampler.start();
    }
    ~EndlessReplyWatch() { qInstallMessageHandler(m_previousHandler); }
    EndlessReplyWatch(const EndlessReplyWatch &) = delete;
    EndlessReplyWatch &operator=(const EndlessReplyWatch &) = delete;

    // The till may take a while to reach the cap on a loaded machine: this is what it does,
    // waited for, not a time it must keep.
    static constexpr int kCutOffWaitMs = 60000;

    // The cap of a reply to `method`: every endless reply of the cells answers a GET (a read)
    // or a change.
    static std::uint64_t capOf(const std::string &method)
    {
        const ApiClient::ReplyCaps caps = BasePosRepository::settings()->replyCaps;
        return std::uint64_t(method == "GET" ? caps.read : caps.change);
    }

    void expectCutOffByTheTill(const FaultProxy &proxy)
    {
        const auto endlessReplies = [&] {
            std::vector<ProxiedRequest> replies;
            for (const ProxiedRequest &request : proxy.log()) {
                if (request.faulted && request.endlessBytes > 0)
                    replies.push_back(request);
            }
            return replies;
        };
        const bool allClosed = waitUntil(
            [&] {
                const std::vector<ProxiedRequest> replies = endlessReplies();
                return !replies.empty() &&
                       std::all_of(replies.begin(), replies.end(),
                                   [](const ProxiedRequest &r) { return r.closedByClient; });
            },
            kCutOffWaitMs);
        m_peak = std::max(m_peak, residentBytes());
        const std::vector<ProxiedRequest> replies = endlessReplies();
        if (replies.empty()) {
            // The cell failed before its request went out; it says so itself.
            EXPECT_TRUE(::testing::Test::HasFailure()) << "no reply that never ends was sent";
            return;
        }
        EXPECT_TRUE(allClosed) << "the till did not close the connection of a reply that never "
                                  "ends";
        for (const ProxiedRequest &reply : replies) {
            EXPECT_TRUE(reply.closedByClient) << reply.method << " " << reply.path;
            EXPECT_LT(reply.endlessBytes, capOf(reply.method) + kWrittenPastTheLimit)
                << reply.method << " " << reply.path << ": read on past the cap";
        }
        EXPECT_LT(m_peak - m_baseline, kMemoryBound)
            << "memory taken while the reply never ended: " << (m_peak - m_baseline) / 1048576
            << " MiB";
        EXPECT_EQ(failedTwice().load(), 0) << "a reply was failed twice";
    }

private:
    static qint64 residentBytes()
    {
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (!statm.open(QIODevice::ReadOnly))
            return 0;
        const QList<QByteArray> fields = statm.readAll().split(' ');
        return fields.size() > 1 ? fields[1].toLongLong() * ::sysconf(_SC_PAGESIZE) : 0;
    }
    static std::atomic<int> &failedTwice()
    {
        static std::atomic<int> count{0};
        return count;
    }
    static QtMessageHandler &previousHandler()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    // Qt warns so when a reply it already failed is failed again.
    static void countFailedTwice(QtMsgType type, const QMessageLogContext &context,
                                 const QString &message)
    {
        if (message.contains(QLatin1String("this method must only be called once")))
            ++failedTwice();
        if (previousHandler())
            previousHandler()(type, context, message);
        else
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }

    qint64 m_baseline;
    qint64 m_peak;
    QTimer m_sampler;
    QtMessageHandler m_previousHandler = nullptr;
};

} // namespace brevane::test
