#pragma once

#include "app/core/json_support.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace brevane::test {

// A customer-facing second display on a loopback TCP port. It reads the terminal's messages as
// newline-framed JSON frames {"type_request", "length", "sequence", "data"}, joins the frames of
// each message in sequence order and, by default, acknowledges every frame with a frame of the
// type "Em co ban trai roi" carrying that frame's length and sequence, so the terminal closes the
// connection on the last acknowledgement. It can instead stay silent or close the connection early.
//
// It runs on its own thread with plain sockets, independent of the Qt event loop; the destructor
// closes every connection and joins the thread.
class SecondDisplaySimulator
{
public:
    static constexpr const char *kAcknowledgement = "Em co ban trai roi";

    enum class Mode {
        Acknowledge, // acknowledge each frame
        Silent,      // read everything, answer nothing, keep the connection open
        CloseEarly,  // close the connection after closeAfterFrames() frames, unacknowledged
    };

    struct Frame
    {
        std::string typeRequest;
        long long length = 0;
        long long sequence = 0;
        std::string data;
    };

    // One message: its frames joined in sequence order.
    struct Message
    {
        std::string typeRequest;
        long long frameCount = 0;
        std::string payload;
        // The payload parsed as JSON; null when it is not JSON.
        Json payloadJson() const;
    };

    // Listens on 127.0.0.1:`port` (0: an ephemeral port). Throws std::runtime_error when it
    // cannot.
    explicit SecondDisplaySimulator(int port = 0);
    ~SecondDisplaySimulator();
    SecondDisplaySimulator(const SecondDisplaySimulator &) = delete;
    SecondDisplaySimulator &operator=(const SecondDisplaySimulator &) = delete;

    int port() const { return m_port; }

    void setMode(Mode mode) { m_mode = mode; }
    // For Mode::CloseEarly: frames read before closing (0: close as soon as a connection comes).
    void setCloseAfterFrames(int frames) { m_closeAfter = frames; }

    std::vector<Message> messages() const;
    size_t messageCount() const;
    std::vector<Frame> frames() const;
    // What went wrong on the wire: lines that are not frames, messages cut off by a closed
    // connection, frames of one message that disagree.
    std::vector<std::string> errors() const;
    int connectionsAccepted() const { return m_accepted; }
    int connectionsOpen() const { return m_open; }
    void clear();

private:
    struct Connection;
    void run();
    void handleLine(Connection &connection, const std::string &line);
    void finish(Connection &connection);
    void addError(std::string error);

    int m_port = 0;
    int m_listener = -1;
    int m_wake[2] = {-1, -1};
    std::thread m_thread;
    std::atomic<Mode> m_mode{Mode::Acknowledge};
    std::atomic<int> m_closeAfter{1};
    std::atomic<int> m_accepted{0};
    std::atomic<int> m_open{0};

    mutable std::mutex m_mutex;
    std::vector<Message> m_messages;
    std::vector<Frame> m_frames;
    std::vector<std::string> m_errors;
};

} // namespace brevane::test
