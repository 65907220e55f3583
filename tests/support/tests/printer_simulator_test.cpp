/*
 * Checks the receipt path from picture to paper against a simulated printer reached over TCP. A
 * drawn picture is cut into strips, encoded as ESC/POS bytes and sent, and the jobs that the
 * simulator decodes are compared with the picture dot by dot. Simulator settings such as refusing
 * or dropping connections have to be in place before the send they affect. Address parsing is
 * tested separately, with no printer.
 */
#include "app/printing/esc_pos_encoder.h"
#include "app/printing/image_strips.h"
#include "app/printing/network_printer_client.h"
#include "tests/support/printer_simulator.h"
#include "tests/support/test_env.h"

#include <QPainter>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace brevane;
using brevane::test::PrinterSimulator;

namespace {

// A picture with something in every strip: bands, diagonals and a frame, so a strip that is
// shifted, repeated or cut wrongly shows.
QImage testDocument(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 3));
    // The 3-dot pen is centred on the line, so starting at 1 keeps the frame inside the picture:
    // at width 550 the right edge is drawn at 548 and covers 547 to 549.
    painter.drawRect(1, 1, width - 3, height - 3);
    // Bands start 37 rows apart, which does not divide the 500-row strip height, so they sit at
    // different offsets in different strips. The band at row 999 is 9 rows high and straddles the
    // cut at row 1000.
    for (int y = 0; y < height; y += 37)
        painter.fillRect(10 + (y % 200), y, 40 + (y % 90), 9, Qt::black);
    painter.drawLine(0, 0, width, height);
    painter.drawLine(width, 0, 0, height);
    return image;
}

// The source as the printer sees it: one bit per dot at the encoder's threshold, padded to whole
// bytes with white.
bool sameDots(const QImage &source, const QImage &decoded)
{
    const QImage gray = source.convertToFormat(QImage::Format_Grayscale8);
    // The encoder sends whole bytes, so a width of 550 must come back as (550 + 7) / 8 * 8 = 552
    // dots.
    if (decoded.height() != gray.height() || decoded.width() != (gray.width() + 7) / 8 * 8)
        return false;
    for (int y = 0; y < gray.height(); ++y) {
        for (int x = 0; x < decoded.width(); ++x) {
            // Columns past the source width are padding and must be white; testing x first also
            // keeps pixelColor inside the picture. A decoded dot counts as printed only when it is
            // pure black.
            const bool printed = x < gray.width() &&
                                 gray.pixelColor(x, y).value() < EscPosEncoder::kDarknessThreshold;
            if (printed != (qGray(decoded.pixel(x, y)) == 0))
                return false;
        }
    }
    return true;
}

// Blocks until the asynchronous send has its result. The address must be one that parse accepts,
// because the optional is dereferenced directly.
SendResult sendJob(const QString &printer, const QByteArray &bytes)
{
    return test::awaitTask(NetworkPrinterClient::send(*PrinterAddress::parse(printer), bytes));
}

class PrinterSimulatorTest : public ::testing::Test
{
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs against a printer
    // that did not start.
    void SetUp() override { ASSERT_TRUE(printer.start()); }
    PrinterSimulator printer;
};

} // namespace

TEST_F(PrinterSimulatorTest, DocumentComesBackAsItsStripsWithOneFeedAndOneCut)
{
    QTemporaryDir out;
    printer.setOutputDir(out.path());
    const QImage document = testDocument(550, 1234);
    const QList<QImage> strips = splitIntoStrips(document);

    const SendResult sent = sendJob(printer.address(), EscPosEncoder::encodeDocument(strips));
    ASSERT_TRUE(sent.ok) << sent.error.toStdString();
    ASSERT_TRUE(printer.waitForJobs(1));
    ASSERT_TRUE(printer.waitForIdle());

    ASSERT_EQ(printer.jobs().size(), 1);
    const test::PrinterJob job = printer.jobs().front();
    EXPECT_TRUE(job.problems.isEmpty()) << job.problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(job.alignments, QList<int>{1});
    ASSERT_EQ(job.rasters.size(), 3);
    EXPECT_EQ(job.kanjiCancels, 3);
    const int heights[] = {500, 500, 234};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(job.rasters[i].mode, 0);
        EXPECT_EQ(job.rasters[i].widthBytes, 69);
        EXPECT_EQ(job.rasters[i].height, heights[i]);
        EXPECT_TRUE(sameDots(document.copy(0, i * 500, 550, heights[i]), job.rasters[i].image))
            << "strip " << i;
    }
    EXPECT_TRUE(sameDots(document, job.image()));
    EXPECT_EQ(job.feeds, QList<int>{2});
    EXPECT_EQ(job.lineFeeds, 5);
    EXPECT_EQ(job.cuts, QList<int>{48});
    EXPECT_TRUE(job.pulses.isEmpty());
    ASSERT_EQ(printer.savedFiles().size(), 1);
    EXPECT_TRUE(sameDots(document, QImage(printer.savedFiles().front())));
}

TEST_F(PrinterSimulatorTest, CommandsSplitAcrossPacketsAndSeveralJobsOnOneConnection)
{
    QByteArray stream = EscPosEncoder::encodeDocument(splitIntoStrips(testDocument(300, 120)));
    stream += EscPosEncoder::encodeDocument(splitIntoStrips(testDocument(550, 40)));
    stream += EscPosEncoder::drawerPulse();

    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), printer.port());
    ASSERT_TRUE(socket.waitForConnected(2000));
    // Seven-byte writes can cut commands and raster data anywhere, so the decoder must carry its
    // state from one read to the next. The event loop is pumped on every hundredth write, as 700 /
    // 7 = 100.
    for (qsizetype at = 0; at < stream.size(); at += 7) {
        socket.write(stream.mid(at, 7));
        socket.flush();
        if (at % 700 == 0)
            test::pumpEvents(1);
    }
    socket.disconnectFromHost();
    // The two documents each end with a cut, and the drawer pulse after them counts as a job of
    // its own, which gives three.
    ASSERT_TRUE(printer.waitForJobs(3));
    ASSERT_TRUE(printer.waitForIdle());

    const auto jobs = printer.jobs();
    ASSERT_EQ(jobs.size(), 3);
    EXPECT_EQ(jobs[0].rasters.size(), 1);
    EXPECT_EQ(jobs[0].rasters[0].widthBytes, 38);
    EXPECT_TRUE(sameDots(testDocument(300, 120), jobs[0].image()));
    EXPECT_TRUE(sameDots(testDocument(550, 40), jobs[1].image()));
    EXPECT_TRUE(jobs[1].isCut());
    EXPECT_FALSE(jobs[2].isCut());
    ASSERT_EQ(jobs[2].pulses.size(), 1);
    EXPECT_EQ(jobs[2].pulses[0].pin, 48);
    EXPECT_EQ(jobs[2].pulses[0].onTime, 51);
    EXPECT_EQ(jobs[2].pulses[0].offTime, 48);
    for (const auto &job : jobs)
        EXPECT_TRUE(job.problems.isEmpty());
    EXPECT_EQ(printer.connectionBytes().front(), stream);
}

TEST_F(PrinterSimulatorTest, RefusedConnectionFailsTheSendAndRecoveryWorks)
{
    printer.setRefuseConnections(true);
    const QByteArray job = EscPosEncoder::encodeDocument(splitIntoStrips(testDocument(550, 60)));
    EXPECT_FALSE(sendJob(printer.address(), job).ok);
    EXPECT_EQ(printer.connectionCount(), 0);

    printer.setRefuseConnections(false);
    EXPECT_TRUE(sendJob(printer.address(), job).ok);
    EXPECT_TRUE(printer.waitForJobs(1));
}

TEST_F(PrinterSimulatorTest, ConnectionDroppedMidJobFailsTheSend)
{
    // At 69 bytes a row, 2000 bytes end within the first 29 rows of the first strip, so the job is
    // broken off in raster data, long before its cut.
    printer.setDropAfterBytes(2000);
    const QByteArray job = EscPosEncoder::encodeDocument(splitIntoStrips(testDocument(550, 4000)));
    const SendResult sent = sendJob(printer.address(), job);
    EXPECT_FALSE(sent.ok);
    EXPECT_EQ(printer.droppedConnections(), 1);
    ASSERT_TRUE(printer.waitForIdle());
    ASSERT_EQ(printer.jobs().size(), 1);
    EXPECT_FALSE(printer.jobs().front().isCut());
    EXPECT_FALSE(printer.jobs().front().problems.isEmpty()); // ended inside the raster

    printer.setDropAfterBytes(-1);
    EXPECT_TRUE(sendJob(printer.address(), job).ok);
}

TEST(PrinterAddress, ParsesHostAndOptionalPort)
{
    struct Case
    {
        const char *text;
        std::optional<PrinterAddress> expected;
    };
    // Without a port, 9100 is used. An unbracketed text with several colons is taken whole as an
    // IPv6 host, so a port needs the bracketed form. Ports must lie in 1 to 65535, which rules out
    // 0 and 70000, and an unclosed bracket is refused.
    const Case cases[] = {
        {"192.168.1.50", PrinterAddress{QStringLiteral("192.168.1.50"), 9100}},
        {" printer.local ", PrinterAddress{QStringLiteral("printer.local"), 9100}},
        {"127.0.0.1:9101", PrinterAddress{QStringLiteral("127.0.0.1"), 9101}},
        {"fe80::1", PrinterAddress{QStringLiteral("fe80::1"), 9100}},
        {"[::1]:9200", PrinterAddress{QStringLiteral("::1"), 9200}},
        {"", std::nullopt},
        {"host:0", std::nullopt},
        {"host:70000", std::nullopt},
        {"host:abc", std::nullopt},
        {"[::1", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PrinterAddress::parse(QString::fromUtf8(c.text)), c.expected) << c.text;
}
