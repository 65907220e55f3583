/*
 * Sends rendered documents, drawer pulses and raw bytes through the printing code to a printer
 * simulator on this machine, then checks both ends: the bytes, jobs and connections the simulator
 * recorded, and the results and notifications the sender gave. A widget is rendered to an image,
 * cut into strips and encoded, so the delivery tests cover that path as a whole. The fixture
 * starts the simulator before a test body runs, and its notifier collects events as text in the
 * order they came. That list grows until it is cleared, so a test with several phases clears it
 * between them.
 */
#include "app/core/app_data.h"
#include "app/core/custom_exception.h"
#include "app/core/platform.h"
#include "app/printing/document_printer.h"
#include "app/printing/document_renderer.h"
#include "app/printing/esc_pos_encoder.h"
#include "app/printing/network_printer_client.h"
#include "app/printing/printer_availability.h"
#include "app/printing/printer_service.h"
#include "app/printing/printer_util.h"
#include "app/printing/receipt_config.h"
#include "app/printing/system_printer_queue.h"
#include "tests/support/printer_simulator.h"
#include "tests/support/recording_notifier.h"
#include "tests/support/scoped_settings.h"
#include "tests/support/test_env.h"

#include <QPainter>
#include <QTcpServer>

#include <gtest/gtest.h>

using namespace brevane;
using test::PrinterSimulator;

namespace {

// A 550 × 1234 document with marks in every strip.
class Sample : public QWidget
{
public:
    // The default height of 1234 does not divide by 500, so the last strip is a short one of 234
    // rows.
    explicit Sample(int height = 1234) { setFixedSize(550, height); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(QPen(Qt::black, 4));
        // The 4 pixel pen is centred on the outline, so an inset of 2 keeps the whole stroke
        // inside the widget and marks its outermost pixels.
        painter.drawRect(rect().adjusted(2, 2, -2, -2));
        // The x offset changes with y, so strips printed in the wrong order or shifted sideways
        // would not match the source.
        for (int y = 20; y < height(); y += 45)
            painter.drawText(20 + y % 300, y, QStringLiteral("Line %1").arg(y));
        painter.drawLine(0, 0, width(), height());
    }
};

// Port 0 lets the system pick a free port; once the server is closed nothing listens there and a
// connection is refused. The number is free only until another socket takes it, so use it straight
// away.
quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

class PrinterDeliveryTest : public ::testing::Test
{
protected:
    // A fatal failure here makes the test framework skip the test body, so no test runs against a
    // simulator that did not start.
    void SetUp() override { ASSERT_TRUE(printer.start()); }
    PrinterSettings settings() const { return {QStringLiteral("0"), printer.address()}; }

    // Members are destroyed in reverse order: the simulator goes first, then the notifier, and the
    // environment last.
    test::TempAppEnv env;
    test::RecordingNotifier notifier;
    PrinterSimulator printer;
};

} // namespace

TEST_F(PrinterDeliveryTest, JobBytesAreCentringStripsFeedAndCut)
{
    DocumentRenderer renderer(std::make_unique<Sample>());
    const QImage document = renderer.image();
    ASSERT_EQ(document.size(), QSize(550, 1234));
    const QList<QImage> strips = PrinterUtil::splitImage(document);
    ASSERT_TRUE(
        test::awaitTask(PrinterService::printData(strips, QStringLiteral("0"), printer.address())));
    // The sender's success does not show that the simulator has finished reading, so wait for the
    // job before looking at its bytes. Stopping here also keeps front() off an empty list.
    ASSERT_TRUE(printer.waitForJobs(1));

    // The exact stream: centre once; per strip FS . and GS v 0 0 with 69 bytes per row and the
    // height low byte first; then ESC d 2, five line feeds and GS V 48.
    const QByteArray bytes = printer.connectionBytes().front();
    qsizetype at = 0;
    // Compares the next piece of the stream and moves on by its expected length. Past the end
    // mid() gives fewer bytes or none, so a short stream fails the comparison instead of reading
    // out of range.
    auto expect = [&](const QByteArray &part, const char *what) {
        EXPECT_EQ(bytes.mid(at, part.size()).toHex(' '), part.toHex(' ')) << what;
        at += part.size();
    };
    expect(QByteArray("\x1b\x61\x01", 3), "centre");
    const int heights[] = {500, 500, 234};
    for (int h : heights) {
        // The explicit length of 8 matters because the header holds zero bytes, which would end a
        // plain C string. Width is 0x45 = 69 bytes, 550 pixels rounded up to whole bytes. A height
        // of 500 is 0x01F4 and goes out as F4 01; 234 goes out as EA 00.
        expect(QByteArray("\x1c\x2e\x1d\x76\x30\x00\x45\x00", 8) + QByteArray(1, char(h & 0xff)) +
                   QByteArray(1, char(h >> 8)),
               "raster header");
        // Raster data is skipped here, since the pixel comparison below covers it.
        at += 69 * h;
    }
    expect(QByteArray("\x1b\x64\x02", 3), "feed");
    expect(QByteArray(5, '\n') + QByteArray("\x1d\x56\x30", 3), "cut");
    // Catches extra bytes after the cut. The total is 69 * 1234 + 44 = 85190 bytes.
    EXPECT_EQ(at, bytes.size());

    // What the printer decoded is the rendered document.
    const test::PrinterJob job = printer.jobs().front();
    ASSERT_EQ(job.rasters.size(), 3);
    const QImage printed = job.image();
    // A source pixel darker than 128 must be a printed black dot and any other must not, so this
    // pins the black and white threshold as well as the position of the dots.
    const QImage source = document.convertToFormat(QImage::Format_Grayscale8);
    int differences = 0;
    for (int y = 0; y < 1234; ++y)
        for (int x = 0; x < 550; ++x)
            differences += (qGray(source.pixel(x, y)) < 128) != (qGray(printed.pixel(x, y)) == 0);
    EXPECT_EQ(differences, 0);
}

TEST_F(PrinterDeliveryTest, DrawerPulseBytes)
{
    ASSERT_TRUE(
        test::awaitTask(PrinterService::openCashDrawer(QStringLiteral("0"), printer.address())));
    ASSERT_TRUE(printer.waitForJobs(1));
    // The whole connection is compared, so centring, feeds or a cut added around the pulse would
    // fail here.
    EXPECT_EQ(printer.connectionBytes().front(), QByteArray("\x1b\x70\x30\x33\x30", 5));
}

TEST_F(PrinterDeliveryTest, AvailabilityAgainstTheSimulatorOpensAndClosesATestConnection)
{
    EXPECT_TRUE(test::awaitTask(printerAvailable(QStringLiteral("0"), printer.address())));
    EXPECT_EQ(notifier.events, (QStringList{QStringLiteral("busy:Checking printer..."),
                                            QStringLiteral("done:Checking printer...")}));
    // The check really connects, once, yet leaves no job behind and no connection open in the
    // shared printer manager.
    EXPECT_EQ(printer.connectionCount(), 1);
    EXPECT_TRUE(printer.waitForIdle());
    EXPECT_TRUE(printer.jobs().isEmpty());
    EXPECT_FALSE(PrinterService::printerManager().hasNetworkConnection());
}

TEST_F(PrinterDeliveryTest, AvailabilityAgainstAClosedPortShowsTheAlertOnce)
{
    const QString address = QStringLiteral("127.0.0.1:%1").arg(closedPort());
    EXPECT_FALSE(test::awaitTask(printerAvailable(QStringLiteral("0"), address)));
    // The full event list is compared, so the alert must come once and after the busy notice has
    // ended.
    EXPECT_EQ(notifier.events,
              (QStringList{QStringLiteral("busy:Checking printer..."),
                           QStringLiteral("done:Checking printer..."),
                           QStringLiteral("alert:clientError.printerNotAvailable")}));
}

TEST_F(PrinterDeliveryTest, CloudAndUnknownTypesAreNeverAvailableAndSendNothing)
{
    for (const char *type : {"3", "2", ""}) {
        notifier.events.clear();
        EXPECT_FALSE(
            test::awaitTask(printerAvailable(QString::fromLatin1(type), printer.address())));
        // There is no busy event in the list: these types are turned down without the notice that
        // a network check shows.
        EXPECT_EQ(notifier.events,
                  QStringList{QStringLiteral("alert:clientError.printerNotAvailable")});
        EXPECT_FALSE(test::awaitTask(
            PrinterService::openCashDrawer(QString::fromLatin1(type), printer.address())));
    }
    EXPECT_FALSE(
        test::awaitTask(DocumentPrinter::openCashDrawer({QStringLiteral("3"), printer.address()})));
    // Gives a connection started late the time to show up before the count is read.
    test::pumpEvents(50);
    EXPECT_EQ(printer.connectionCount(), 0);
}

TEST_F(PrinterDeliveryTest, InstalledPrinterThatTheSystemDoesNotListIsNotAvailable)
{
    EXPECT_FALSE(test::awaitTask(
        printerAvailable(QStringLiteral("1"), QStringLiteral("No Such Printer 42"))));
    EXPECT_EQ(notifier.alerts(),
              QStringList{QStringLiteral("alert:clientError.printerNotAvailable")});
}

// The print service's library is loaded on this first use; the job fails with its reason.
TEST_F(PrinterDeliveryTest, AJobForAnInstalledPrinterTheSystemDoesNotListFailsWithItsReason)
{
    const SendResult result = test::awaitTask(SystemPrinterQueue::submitRaw(
        QStringLiteral("No Such Printer 42"), EscPosEncoder::drawerPulse(), QStringLiteral("t")));
    // The wording of the reason is left open; it has to be there, though.
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
}

TEST_F(PrinterDeliveryTest, EmptyPrinterInformationFailsBeforeAnyConnection)
{
    test::ScopedSettings overrides;
    ReceiptConfig::reset();
    overrides.receipt([&](ReceiptConfig::Settings &s) {
        s.printerType = QStringLiteral("0");
        s.printerInfo = QString();
    });
    // A try block instead of EXPECT_THROW, because the message is checked too. ADD_FAILURE covers
    // the case where nothing is thrown.
    try {
        PrinterUtil::getPrinterInfo();
        ADD_FAILURE() << "no exception";
    } catch (const CustomException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("clientError.printerInfoEmpty"));
    }
    // An unset value must fail like an empty one. The edits build on each other: the type "0" set
    // above still holds when the address is filled in below.
    overrides.receipt([&](ReceiptConfig::Settings &s) { s.printerInfo.reset(); });
    EXPECT_THROW(PrinterUtil::getPrinterInfo(), CustomException);
    overrides.receipt([&](ReceiptConfig::Settings &s) { s.printerInfo = printer.address(); });
    EXPECT_EQ(PrinterUtil::getPrinterInfo(), settings());

    // A handheld prints with the printer of its own preferences.
    Platform::setOverride(PlatformKind::Android);
    AppData::instance().reset();
    // The receipt settings still hold the simulator's address at this point, so the exception
    // shows that they are not used on this platform.
    EXPECT_THROW(PrinterUtil::getPrinterInfo(), CustomException);
    AppData::instance().printerType = QStringLiteral("0");
    AppData::instance().printerInformation = QStringLiteral("10.1.1.1");
    EXPECT_EQ(PrinterUtil::getPrinterInfo().information, QStringLiteral("10.1.1.1"));
    // The preferences and the platform override are shared by the whole process; left in place
    // they would leak into later tests.
    AppData::instance().reset();
    Platform::resetOverride();
    EXPECT_EQ(printer.connectionCount(), 0);
}

TEST_F(PrinterDeliveryTest, FailedSendShowsErrorPrintingAndReportsFailure)
{
    // First phase: no connection is made at all. The second phase accepts one and drops it in the
    // middle of the job.
    printer.setRefuseConnections(true);
    EXPECT_FALSE(test::awaitTask(DocumentPrinter::print(std::make_unique<Sample>(), settings())));
    EXPECT_EQ(notifier.alerts(), QStringList{QStringLiteral("alert:clientError.errorPrinting")});

    notifier.events.clear();
    printer.setRefuseConnections(false);
    printer.setDropAfterBytes(3000);
    // At 69 bytes a row, 4000 rows are 276000 bytes, so the limit of 3000 is reached within the
    // first 44 rows.
    EXPECT_FALSE(
        test::awaitTask(DocumentPrinter::print(std::make_unique<Sample>(4000), settings())));
    EXPECT_EQ(notifier.alerts(), QStringList{QStringLiteral("alert:clientError.errorPrinting")});

    notifier.events.clear();
    printer.setDropAfterBytes(-1);
    EXPECT_TRUE(test::awaitTask(DocumentPrinter::print(std::make_unique<Sample>(), settings())));
    // A print that succeeds is silent: neither a busy notice nor an alert.
    EXPECT_TRUE(notifier.events.isEmpty());
    // A bare widget must be reported as a failure even though the printer takes jobs again.
    EXPECT_TRUE(test::awaitTask(DocumentPrinter::print(std::make_unique<QWidget>(), settings())) ==
                false);
}

TEST_F(PrinterDeliveryTest, APrinterThatResetsMidJobFailsTheJob)
{
    // A job of the size of a long receipt: most of it still sits in the terminal's buffers when
    // the printer resets after its first few kilobytes.
    const QByteArray job(5'500'000, '\n');
    const PrinterAddress address{QStringLiteral("127.0.0.1"), printer.port()};
    printer.setDropAfterBytes(4096);
    for (int attempt = 1; attempt <= 4; ++attempt) {
        const SendResult result = test::awaitTask(NetworkPrinterClient::send(address, job));
        EXPECT_FALSE(result.ok) << "attempt " << attempt;
        EXPECT_FALSE(result.error.isEmpty()) << "attempt " << attempt;
    }
    // Four sends gave four dropped connections, so a failed send does not quietly connect again. A
    // repeat could print the start of a receipt twice.
    EXPECT_EQ(printer.droppedConnections(), 4);

    // The same job to a printer that takes it all counts.
    printer.setDropAfterBytes(-1);
    EXPECT_TRUE(test::awaitTask(NetworkPrinterClient::send(address, job)).ok);
    ASSERT_TRUE(printer.waitForIdle());
    // The simulator also keeps the bytes of the four dropped connections, so the complete job is
    // the last entry.
    EXPECT_EQ(printer.connectionBytes().last().size(), job.size());
}

TEST_F(PrinterDeliveryTest, JobsStartedTogetherArriveInTheOrderAsked)
{
    auto first = PrinterService::printData(
        PrinterUtil::splitImage(DocumentRenderer(std::make_unique<Sample>(3000)).image()),
        QStringLiteral("0"), printer.address());
    auto second = PrinterService::openCashDrawer(QStringLiteral("0"), printer.address());
    // The pulse is awaited first although it was asked for second: arrival has to follow the order
    // of the calls, not of the waits.
    EXPECT_TRUE(test::awaitTask(std::move(second)));
    EXPECT_TRUE(test::awaitTask(std::move(first)));
    ASSERT_TRUE(printer.waitForJobs(2));
    // 3000 rows in strips of 500 make 6 rasters.
    EXPECT_EQ(printer.jobs()[0].rasters.size(), 6);
    EXPECT_EQ(printer.jobs()[1].pulses.size(), 1);
    EXPECT_LT(printer.jobs()[0].connection, printer.jobs()[1].connection);
}
