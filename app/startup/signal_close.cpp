#include "app/startup/signal_close.h"

#include "app/application/settlement/settlement_gate.h"
#include "app/core/logger.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace brevane {

#ifdef Q_OS_UNIX
namespace {

// The socket pair's two ends: the handler writes, the event loop reads.
std::atomic<int> signalWriteEnd{-1};
int signalReadEnd = -1;
struct sigaction earlierTerm;
struct sigaction earlierInt;

// Only what is safe in a signal handler: one byte written, errno kept.
extern "C" void onCloseSignal(int number)
{
    const int saved = errno;
    const char byte = char(number);
    const int end = signalWriteEnd.load();
    if (end >= 0 && ::write(end, &byte, 1) < 0) {
        // Full or closed: a close is on its way already, or the program is ending.
    }
    errno = saved;
}

} // namespace
#endif

SignalClose::SignalClose(QObject *parent) : QObject(parent)
{
#ifdef Q_OS_UNIX
    if (signalWriteEnd.load() >= 0)
        return; // another one holds the signals
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends) != 0) {
        Logger::printInfo(QStringLiteral("the program cannot close on SIGTERM: no socket pair"));
        return;
    }
    signalReadEnd = ends[0];
    signalWriteEnd.store(ends[1]);
    m_notifier = new QSocketNotifier(qintptr(signalReadEnd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalClose::onSignal);
    struct sigaction action = {};
    action.sa_handler = onCloseSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &earlierTerm);
    ::sigaction(SIGINT, &action, &earlierInt);
#endif
}

SignalClose::~SignalClose()
{
#ifdef Q_OS_UNIX
    if (!m_notifier)
        return;
    ::sigaction(SIGTERM, &earlierTerm, nullptr);
    ::sigaction(SIGINT, &earlierInt, nullptr);
    delete m_notifier;
    const int writeEnd = signalWriteEnd.exchange(-1);
    ::close(writeEnd);
    ::close(signalReadEnd);
    signalReadEnd = -1;
#endif
}

void SignalClose::closeProgram()
{
    SettlementGate::saveBeforeClose();
    // The event loop the host program runs ends; the host then releases the frame of either
    // layout as at any close.
    QCoreApplication::exit(0);
}

void SignalClose::onSignal()
{
#ifdef Q_OS_UNIX
    // Every signal that came meanwhile is one close.
    char bytes[16];
    while (::read(signalReadEnd, bytes, sizeof bytes) > 0) {
    }
    Logger::printInfo(QStringLiteral("the program is ended by a signal"));
#endif
    closeProgram();
}

} // namespace brevane
