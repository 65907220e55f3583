#pragma once

#include <QObject>

class QSocketNotifier;

namespace brevane {

// Ends the program on SIGTERM (a system shutdown, `kill`) and SIGINT (Ctrl+C) as "Exit Pos"
// does, on either layout and without reaching into one: the settlement record's last write to
// the local store (SettlementGate::saveBeforeClose), then the application's event loop quits and
// the host program releases the frame as at any close. The signal handler only writes a
// byte to a socket pair; the close runs on the UI thread when the event loop reads it. One at a
// time; its end gives the signals back to the handlers they had. Does nothing where the platform
// has no such signals.
class SignalClose : public QObject
{
public:
    explicit SignalClose(QObject *parent = nullptr);
    ~SignalClose() override;
    SignalClose(const SignalClose &) = delete;
    SignalClose &operator=(const SignalClose &) = delete;

    // The close the signals run: what the local store has not taken is written, then the
    // application's event loop ends (QCoreApplication::exit(0)), as "Exit Pos" ends it.
    static void closeProgram();

private:
    void onSignal();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace brevane
