/*
 * Plays the terminal against a simulated second display and checks what the display joins,
 * acknowledges and reports. A message is cut into newline-ended JSON frames numbered from 1 up to
 * their common length, and the display joins the data by number. Terminal blocks the test thread
 * without running an event loop, so the display has to work independently of that thread's events.
 * The display's mode is set before the terminal connects.
 */
#include "tests/support/second_display_simulator.h"
#include "tests/support/test_env.h"

#include <QTcpSocket>

#include <gtest/gtest.h>

namespace brevane::test {
namespace {

using Mode = SecondDisplaySimulator::Mode;

// dump() without an indent writes a single line and escapes line breaks within strings, so the
// added newline is the only one and marks the frame's end.
std::string frame(const std::string &type, int length, int sequence, const std::string &data)
{
    return Json{{"type_request", type}, {"length", length}, {"sequence", sequence}, {"data", data}}
               .dump() +
           "\n";
}

// A terminal-side connection driven with blocking calls.
class Terminal
{
public:
    explicit Terminal(int port)
    {
        m_socket.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(port));
        EXPECT_TRUE(m_socket.waitForConnected(2000));
    }
    void send(const std::string &bytes)
    {
        m_socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
        // No event loop runs here, so the wait is what pushes the bytes out.
        m_socket.waitForBytesWritten(2000);
    }
    // Reads acknowledgement lines until `count` arrived or `ms` passed.
    std::vector<Json> readAcks(size_t count, int ms = 2000)
    {
        std::vector<Json> acks;
        QElapsedTimer clock;
        clock.start();
        while (acks.size() < count && clock.elapsed() < ms) {
            // Waiting in 50 ms slices lets the time limit be checked between arrivals. The inner
            // loop takes every complete line at hand, so more than `count` can be returned and a
            // surplus acknowledgement shows in the size.
            if (!m_socket.canReadLine() && !m_socket.waitForReadyRead(50))
                continue;
            while (m_socket.canReadLine())
                acks.push_back(Json::parse(m_socket.readLine().toStdString()));
        }
        return acks;
    }
    bool closedByDisplay(int ms = 2000)
    {
        // Qt's waitForDisconnected fails on a socket that is already unconnected, so that state is
        // tested first.
        if (m_socket.state() == QAbstractSocket::UnconnectedState)
            return true;
        m_socket.waitForDisconnected(ms);
        return m_socket.state() == QAbstractSocket::UnconnectedState;
    }
    void close() { m_socket.disconnectFromHost(); }

private:
    QTcpSocket m_socket;
};

TEST(SecondDisplaySimulatorTest, JoinsFramesInSequenceOrderAndAcknowledgesEach)
{
    SecondDisplaySimulator display;
    const std::string payload =
        R"({"order":{"note":"phở bò"},"pos":null,"isProcessPayment":false})";
    // The cuts are byte offsets: 10 falls after the second opening brace and 30 after the comma
    // before "pos", so no accented letter is split. That matters because dump() throws on a string
    // with broken UTF-8.
    const std::string a = payload.substr(0, 10), b = payload.substr(10, 20), c = payload.substr(30);

    Terminal terminal(display.port());
    // The second frame arrives first; the display still joins by sequence.
    terminal.send(frame("Em an com chua", 3, 2, b) + frame("Em an com chua", 3, 1, a));
    terminal.send(frame("Em an com chua", 3, 3, c));
    const auto acks = terminal.readAcks(3);
    ASSERT_EQ(acks.size(), 3u);
    for (size_t i = 0; i < acks.size(); ++i) {
        EXPECT_EQ(acks[i]["type_request"], SecondDisplaySimulator::kAcknowledgement);
        EXPECT_EQ(acks[i]["length"], 3);
    }
    // Acknowledgements follow arrival, 2, 1, 3, while the joined payload follows the sequence
    // numbers.
    EXPECT_EQ(acks[0]["sequence"], 2);
    EXPECT_EQ(acks[2]["sequence"], 3);
    terminal.close();

    ASSERT_TRUE(waitUntil([&] { return display.connectionsOpen() == 0; }));
    const auto messages = display.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].typeRequest, "Em an com chua");
    EXPECT_EQ(messages[0].frameCount, 3);
    EXPECT_EQ(messages[0].payload, payload);
    EXPECT_EQ(messages[0].payloadJson()["order"]["note"], "phở bò");
    EXPECT_EQ(display.frames().size(), 3u);
    EXPECT_TRUE(display.errors().empty());
}

TEST(SecondDisplaySimulatorTest, SilentDisplayReadsButNeverAnswers)
{
    SecondDisplaySimulator display;
    display.setMode(Mode::Silent);
    Terminal terminal(display.port());
    terminal.send(frame("ToggleQr", 1, 1, "{}"));
    EXPECT_TRUE(terminal.readAcks(1, 300).empty());
    EXPECT_FALSE(terminal.closedByDisplay(100));
    // The frame was still read and joined: silence concerns the answer only.
    EXPECT_EQ(display.messageCount(), 1u);
    EXPECT_EQ(display.connectionsOpen(), 1);
}

TEST(SecondDisplaySimulatorTest, ClosesEarlyWithoutAcknowledging)
{
    // With 0 the display closes before it reads a frame; with 1 it keeps the first frame and
    // reports a message broken off at 1 of 2.
    const struct
    {
        int closeAfter;
        size_t framesRead;
    } cases[] = {{0, 0}, {1, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.closeAfter);
        SecondDisplaySimulator display;
        display.setMode(Mode::CloseEarly);
        display.setCloseAfterFrames(c.closeAfter);
        Terminal terminal(display.port());
        terminal.send(frame("Em an com chua", 2, 1, "{\"or") +
                      frame("Em an com chua", 2, 2, "der\":null}"));
        EXPECT_TRUE(terminal.readAcks(1, 300).empty());
        EXPECT_TRUE(terminal.closedByDisplay());
        EXPECT_EQ(display.messageCount(), 0u);
        EXPECT_EQ(display.frames().size(), c.framesRead);
        EXPECT_EQ(display.connectionsAccepted(), 1);
        if (c.framesRead == 1) {
            ASSERT_EQ(display.errors().size(), 1u);
            EXPECT_NE(display.errors()[0].find("1 of 2"), std::string::npos);
        }
    }
}

TEST(SecondDisplaySimulatorTest, ReportsBrokenFramesAndKeepsTheConnection)
{
    SecondDisplaySimulator display;
    Terminal terminal(display.port());
    terminal.send("not json\n");
    // Sequence 3 of length 2 is an error yet still acknowledged, so the three lines sent give two
    // acknowledgements, two errors and one message.
    terminal.send(frame("Em an com chua", 2, 3, "x"));
    terminal.send(frame("Em an com chua", 1, 1, "{}"));
    const auto acks = terminal.readAcks(2);
    EXPECT_EQ(acks.size(), 2u); // every frame is acknowledged, the broken line is not
    EXPECT_EQ(display.messageCount(), 1u);
    const auto errors = display.errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("not a JSON frame"), std::string::npos);
    EXPECT_NE(errors[1].find("out of range"), std::string::npos);
}

} // namespace
} // namespace brevane::test
