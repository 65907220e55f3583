/*
 * Sends messages to a second display over local TCP connections and checks the framing, the
 * acknowledgement, the time limits and the switch for mirroring. initSocket() connects, then
 * sendData() takes the socket over and writes the payload as numbered frames. The connection can
 * outlast sendData(): it ends when the last frame is acknowledged, the limit passes or the display
 * leaves. Tests therefore wait with waitUntil() on the simulator's counters and on
 * secondDisplayOpenConnections(), a count shared by the whole process that should be back at 0
 * when a test ends.
 */
#include "app/core/file_reader.h"
#include "app/domain/data_request.h"
#include "app/network/second_display_socket.h"
#include "tests/support/scoped_settings.h"
#include "tests/support/second_display_simulator.h"
#include "tests/support/test_env.h"
#include "tests/support/unconnectable_port.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

using namespace brevane;
using namespace brevane::test;
using namespace std::chrono_literals;

namespace {

class SecondDisplaySocketTest : public ::testing::Test
{
protected:
    // The body runs before the members are destroyed, so display still exists while the remaining
    // connections wind down.
    ~SecondDisplaySocketTest() override
    {
        // No connection outlives its test.
        EXPECT_TRUE(waitUntil([] { return secondDisplayOpenConnections() == 0; }, 3000));
    }

    // Returns once the data has been handed over, possibly with the connection still open. The
    // socket is moved into sendData() and cannot be used here afterwards; limit bounds the wait
    // for the display's acknowledgement.
    void send(const QString &payload, const QString &tag = SecondDisplayTag::showOrder,
              std::chrono::milliseconds limit = kSecondDisplayReplyTimeLimit)
    {
        auto socket = awaitTask(initSocket(QStringLiteral("127.0.0.1"), display.port()));
        awaitTask(sendData(std::move(socket), payload, tag, limit));
    }

    SecondDisplaySimulator display;
};

TEST_F(SecondDisplaySocketTest, CutsAMessageIntoFramesOfAtMost16000Characters)
{
    struct Case
    {
        qsizetype size;
        std::vector<size_t> frameSizes;
    };
    // The edges of the cut: exactly 16000 characters stay one frame with no empty frame behind it,
    // and 32001 give 16000, 16000 and 1.
    const Case cases[] = {
        {1, {1}}, {16000, {16000}}, {16001, {16000, 1}}, {32001, {16000, 16000, 1}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        display.clear();
        QString payload;
        // The letters repeat every 26 places and 16000 % 26 is 10, so the second frame starts with
        // "k". Frames joined in the wrong order would not give the same payload.
        for (qsizetype i = 0; i < c.size; ++i)
            payload += QChar(char16_t(u'a' + i % 26));
        send(payload);
        ASSERT_TRUE(waitUntil([&] { return display.messageCount() == 1; }));
        const auto message = display.messages().front();
        // This is the text that SecondDisplayTag::showOrder, the default tag of send(), has on the
        // wire.
        EXPECT_EQ(message.typeRequest, "Em an com chua");
        EXPECT_EQ(message.payload, payload.toStdString());
        const auto frames = display.frames();
        ASSERT_EQ(frames.size(), c.frameSizes.size());
        for (size_t k = 0; k < frames.size(); ++k) {
            // In a frame, length is the number of frames in the message and not a count of
            // characters, and sequence starts at 1. A payload of 32001 characters gives length 3
            // with sequences 1, 2 and 3.
            EXPECT_EQ(frames[k].length, static_cast<long long>(c.frameSizes.size()));
            EXPECT_EQ(frames[k].sequence, static_cast<long long>(k + 1));
            EXPECT_EQ(frames[k].data.size(), c.frameSizes[k]);
        }
        // The display acknowledged the last frame: the terminal closed the connection.
        EXPECT_TRUE(waitUntil([&] { return display.connectionsOpen() == 0; }, 2000));
        EXPECT_TRUE(display.errors().empty()) << display.errors().front();
    }
}

TEST_F(SecondDisplaySocketTest, NeverCutsACharacterInTwo)
{
    // An emoji (two UTF-16 code units) straddles the 16000th position.
    const QString payload = QString(15999, QLatin1Char('x')) + QStringLiteral("🍜 Bàn 1");
    send(payload);
    ASSERT_TRUE(waitUntil([&] { return display.messageCount() == 1; }));
    EXPECT_EQ(QString::fromStdString(display.messages().front().payload), payload);
    const auto frames = display.frames();
    ASSERT_EQ(frames.size(), 2u);
    // A cut at 16000 would part the two halves of the emoji, so the first frame ends one unit
    // early and the emoji opens the second. The x characters take one byte each, which makes the
    // byte size equal to the character count.
    EXPECT_EQ(frames[0].data.size(), 15999u);
    EXPECT_TRUE(display.errors().empty());
}

TEST_F(SecondDisplaySocketTest, TheOrderReachesTheDisplayWithoutTheCustomerPassword)
{
    DataRequest request;
    request.order =
        Json{{"order_sequence", 3}, {"customer", {{"full_name", "Ana"}, {"password", "s3cret"}}}};
    request.pos = Json{{"pos_code", "P01"}};
    send(request.toJsonText(), SecondDisplayTag::openEPayment);
    ASSERT_TRUE(waitUntil([&] { return display.messageCount() == 1; }));
    const auto message = display.messages().front();
    EXPECT_EQ(message.typeRequest, "Xin loi ban khong the tra loi cuoc tro chuyen nay");
    // Searches the raw payload and not one JSON field, so the password would be found under any
    // key.
    EXPECT_EQ(message.payload.find("s3cret"), std::string::npos);
    const Json received = message.payloadJson();
    EXPECT_EQ(received["order"]["customer"]["full_name"], "Ana");
    EXPECT_EQ(received["pos"]["pos_code"], "P01");
    // The test never sets this field; false is what a fresh DataRequest sends.
    EXPECT_EQ(received["isProcessPayment"], false);
}

TEST_F(SecondDisplaySocketTest, ASilentDisplayIsLeftAfterTheTimeLimit)
{
    display.setMode(SecondDisplaySimulator::Mode::Silent);
    QElapsedTimer elapsed;
    // Started before send(), so the measured time includes connecting as well as the wait for the
    // acknowledgement.
    elapsed.start();
    // Long enough that a busy machine still sees the connection open before the limit.
    send(QString(16001, QLatin1Char('z')), SecondDisplayTag::toggleQr, 1500ms);
    // The silent display still receives the complete message, so what runs out below is the wait
    // for its acknowledgement.
    ASSERT_TRUE(waitUntil([&] { return display.messageCount() == 1; }));
    EXPECT_EQ(display.connectionsOpen(), 1);
    EXPECT_EQ(secondDisplayOpenConnections(), 1);
    ASSERT_TRUE(waitUntil([&] { return display.connectionsOpen() == 0; }, 5000));
    EXPECT_GE(elapsed.elapsed(), 1480);
    // The connection's watcher goes on the next turn of the event loop after it closed.
    EXPECT_TRUE(waitUntil([] { return secondDisplayOpenConnections() == 0; }));
}

TEST_F(SecondDisplaySocketTest, ADisplayThatLeavesEndsTheConnection)
{
    display.setMode(SecondDisplaySimulator::Mode::CloseEarly);
    // The payload "{}" fits in one frame, so the display leaves after having received the whole
    // message.
    display.setCloseAfterFrames(1);
    send(QStringLiteral("{}"));
    EXPECT_TRUE(waitUntil([] { return secondDisplayOpenConnections() == 0; }, 2000));
}

TEST_F(SecondDisplaySocketTest, AnEmptyMessageSendsNothing)
{
    // initSocket() has connected before the empty payload is seen, so the connection must be
    // closed although there is no frame to acknowledge.
    send(QString());
    EXPECT_TRUE(waitUntil([&] { return display.connectionsOpen() == 0; }, 2000));
    EXPECT_TRUE(display.frames().empty());
}

TEST(SecondDisplayConnect, FailsWithASocketErrorWhenRefusedOrSilent)
{
    quint16 closedPort;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    try {
        awaitTask(initSocket(QStringLiteral("127.0.0.1"), closedPort));
        // Without this line a connection that succeeds would let the test pass, since the
        // expectation sits in the catch block.
        ADD_FAILURE() << "connected to a closed port";
    } catch (const SocketException &e) {
        EXPECT_EQ(e.error(), QAbstractSocket::ConnectionRefusedError);
    }

    // A time limit beyond the default one: waited for in full, it is the one given that ended
    // the wait, not the default.
    UnconnectablePort silent;
    // With a default of 2000 ms the limit is 2300 ms, and 95 percent of that is 2185 ms. The lower
    // bound at the end thus stays above the default and can tell the two apart.
    const std::chrono::milliseconds limit = kSecondDisplayConnectTimeout + 300ms;
    QElapsedTimer elapsed;
    elapsed.start();
    try {
        awaitTask(initSocket(QStringLiteral("127.0.0.1"), silent.port(), limit));
        ADD_FAILURE() << "connected to a port that takes no connection";
    } catch (const SocketException &e) {
        EXPECT_EQ(e.error(), QAbstractSocket::SocketTimeoutError);
    }
    // Qt's coarse timers may fire a few percent early.
    EXPECT_GE(elapsed.elapsed(), limit.count() * 95 / 100);
}

// The reply side against a display that answers in its own way, byte by byte as scripted.
class ScriptedDisplay : public ::testing::Test
{
protected:
    ScriptedDisplay()
    {
        EXPECT_TRUE(server.listen(QHostAddress::LocalHost));
        // The handler runs from the event loop, so a test has to wait until peer is set before it
        // reads or replies.
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            peer = server.nextPendingConnection();
            QObject::connect(peer, &QTcpSocket::disconnected, peer, [this] { closed = true; });
        });
    }

    // Needs a connected peer. Flushing and then running the event loop for 60 ms lets the terminal
    // handle these bytes before the next call, so successive replies arrive as separate pieces.
    void reply(const QByteArray &bytes)
    {
        peer->write(bytes);
        peer->flush();
        pumpEvents(60);
    }

    QTcpServer server;
    // Owned by server, which is the parent of the sockets it hands out; null until a connection
    // has been taken.
    QTcpSocket *peer = nullptr;
    bool closed = false;
};

TEST_F(ScriptedDisplay, ClosesOnlyOnTheAcknowledgementOfTheLastFrame)
{
    auto socket = awaitTask(initSocket(QStringLiteral("127.0.0.1"), server.serverPort()));
    // This short payload makes a single frame, yet the replies below speak of three. The
    // acknowledgement is judged by its own numbers: it is the last one when sequence equals
    // length.
    awaitTask(sendData(std::move(socket), QStringLiteral("{\"order\":null}"),
                       SecondDisplayTag::showOrder));
    ASSERT_TRUE(waitUntil([&] { return peer && peer->bytesAvailable() > 0; }));
    // A newline ends a frame, and the replies are read line by line in the same way.
    EXPECT_TRUE(peer->readAll().endsWith('\n'));

    // None of these four replies may close the connection: the first is no JSON, the second
    // acknowledges frame 2 of 3, the third carries another type, and the fourth has its length as
    // text instead of a number.
    reply("not json at all\n");
    reply("{\"type_request\":\"Em co ban trai roi\",\"length\":3,\"sequence\":2}\n");
    reply("{\"type_request\":\"ToggleQr\",\"length\":3,\"sequence\":3}\n");
    reply("{\"type_request\":\"Em co ban trai roi\",\"length\":\"3\",\"sequence\":3}\n");
    EXPECT_FALSE(closed);
    EXPECT_EQ(secondDisplayOpenConnections(), 1);

    // The last acknowledgement arrives in pieces, cut inside a multi-byte character.
    const QByteArray last =
        QStringLiteral("{\"type_request\":\"Em co ban trai roi\",\"data\":\"Bàn\",\"length\":3,"
                       "\"sequence\":3}\r\n")
            .toUtf8();
    // In UTF-8 the letter à is the bytes C3 A0. Cutting at cut + 1 puts C3 into the first piece
    // and A0 into the second, so decoding the pieces separately would spoil the character.
    const qsizetype cut = last.indexOf("\xC3");
    reply(last.left(cut + 1));
    // No line end has arrived yet, so the first piece must wait in the buffer.
    EXPECT_FALSE(closed);
    reply(last.mid(cut + 1));
    EXPECT_TRUE(waitUntil([&] { return closed; }, 2000));
    EXPECT_TRUE(waitUntil([] { return secondDisplayOpenConnections() == 0; }, 2000));
}

} // namespace

namespace {

class MirrorTest : public ::testing::Test
{
protected:
    // True means the request was sent, false that mirroring is off or has no address. A failed
    // connection comes out as an exception.
    bool mirror(const DataRequest &request)
    {
        return awaitTask(mirrorOnSecondDisplay(request, SecondDisplayTag::showOrder));
    }

    QString displayAddress() const { return QStringLiteral("127.0.0.1:%1").arg(display.port()); }

    ScopedSettings settings;
    TempAppEnv env;
    SecondDisplaySimulator display;
};

TEST_F(MirrorTest, SendsOnlyWhenTheDisplayIsSwitchedOnAndConfigured)
{
    DataRequest request;
    request.order = Json{{"order_sequence", 8}, {"customer", {{"password", "p@ss"}}}};

    settings.config([&](FileReader::Settings &s) {
        s.secondDisplay = false;
        s.secondDisplayUrl = displayAddress();
    });
    EXPECT_FALSE(mirror(request));
    settings.config([&](FileReader::Settings &s) {
        s.secondDisplay = true;
        s.secondDisplayUrl.reset();
    });
    EXPECT_FALSE(mirror(request));
    // Gives a stray connection time to arrive; without the pause the count of 0 could be read too
    // early.
    pumpEvents(50);
    EXPECT_EQ(display.connectionsAccepted(), 0);

    // The display is still switched on from the block before, so the address is the one thing that
    // was lacking.
    settings.config([&](FileReader::Settings &s) { s.secondDisplayUrl = displayAddress(); });
    EXPECT_TRUE(mirror(request));
    ASSERT_TRUE(waitUntil([&] { return display.messageCount() == 1; }));
    const Json received = display.messages().front().payloadJson();
    EXPECT_EQ(received["order"]["order_sequence"], 8);
    EXPECT_FALSE(received["order"]["customer"].contains("password"));

    // A display that does not answer within the 2-second connect time-out.
    UnconnectablePort silent;
    settings.config([&](FileReader::Settings &s) {
        s.secondDisplayUrl = QStringLiteral("127.0.0.1:%1").arg(silent.port());
    });
    EXPECT_THROW(mirror(request), SocketException);
}

TEST(SecondDisplayAddress, TheConfiguredAddressGivesHostAndPort)
{
    struct Case
    {
        QString configured;
        QString host;
        quint16 port;
    };
    // Without a port, 4567 is used; outer spaces and the brackets around an IPv6 address are
    // dropped. In the last case a split at the final colon would wrongly give the port 1.
    const Case cases[] = {
        {QStringLiteral("192.168.1.20"), QStringLiteral("192.168.1.20"), 4567},
        {QStringLiteral(" 192.168.1.20:4600 "), QStringLiteral("192.168.1.20"), 4600},
        {QStringLiteral("display.local"), QStringLiteral("display.local"), 4567},
        {QStringLiteral("[fe80::1]:4600"), QStringLiteral("fe80::1"), 4600},
        // Not an address with a port: handed to the socket as written, on the usual port.
        {QStringLiteral("fe80::1"), QStringLiteral("fe80::1"), 4567},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.configured.toStdString());
        const SecondDisplayAddress address = parseSecondDisplayAddress(c.configured);
        EXPECT_EQ(address.host, c.host);
        EXPECT_EQ(address.port, c.port);
    }
}

} // namespace
