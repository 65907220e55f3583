#pragma once

#include <QPointer>
#include <QWidget>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace brevane {

class SignalClose;

// The application as the host program runs it: the frame the host shows in its window, and the
// app-wide state holders behind it. Releasing it deletes the frame (wherever the host has put it)
// and then the holders, while the Qt application still exists. While it runs, SIGTERM and SIGINT
// close the program as "Exit Pos" does (SignalClose).
class RunningApplication
{
public:
    explicit RunningApplication(std::unique_ptr<QWidget> frame);
    ~RunningApplication();
    RunningApplication(const RunningApplication &) = delete;
    RunningApplication &operator=(const RunningApplication &) = delete;

    // The frame, built with its first page but not shown; null once it has been deleted.
    QWidget *frame() const { return m_frame.data(); }

private:
    QPointer<QWidget> m_frame;
    // Released last: a signal during the frame's close is still a close, not a kill.
    std::unique_ptr<SignalClose> m_signals;
};

// The application's entry, called by the host program once its QApplication exists, with the
// command-line arguments (UTF-8 texts, without the program's path), which the application does
// not read. Returns the running application, or null when the start-up failed (reported on
// `console` and in the log; nothing was shown).
std::unique_ptr<RunningApplication> runApplication(const std::vector<std::string> &arguments,
                                                   std::FILE *console = stderr);

// The application's start, in order: the day's log and "Initializing App", the removal of old
// logs (not waited for), the HTTP settings, the state-holder observer, translations, the
// persisted-state box, config.json, the receipt settings, then the frame. A failure after the
// log set-up is written to `console` and logged, and no frame is built.
class StartUp
{
public:
    // The frame with its first page, not shown yet (the host shows it), or null after a failure.
    static std::unique_ptr<QWidget> run(std::FILE *console = stderr);
};

} // namespace brevane
