// The set-up code scanner on the set-up screen, fed frames made with a QR encoder: what a code
// fills, what is passed over, one code per scanning, and the currency of a code without one.
#include "app/core/folder_qr_frame_source.h"
#include "app/core/qr_decoder.h"
#include "tests/integration/handheld_setup/setup_fixture.h"

#include <QTemporaryDir>

using namespace brevane;
using namespace brevane::test;

namespace {

class ScannerTest : public HandheldSetup
{
protected:
    // A null `lang` leaves the key out of the code, while "" puts an empty one in. The host is the
    // test server's own address, so verifyHost() can succeed with what was scanned.
    QString setupCode(const char *pos = "01", const char *store = "ST01",
                      const char *lang = "USD") const
    {
        Json code = {{"url", hostAddress().toStdString()}, {"posCode", pos}, {"storeCode", store}};
        if (lang)
            code["lang"] = lang;
        return QString::fromStdString(code.dump());
    }
};

TEST(CodeDecoding, TheCodesOfAFrameAreReadTopToBottom)
{
    const QImage frame = codeFrame({QStringLiteral("first"), QStringLiteral("{\"url\":\"x\"}")});
    EXPECT_EQ(decodeCodeTexts(frame), (QStringList{"first", "{\"url\":\"x\"}"}));
    // The encoder takes twelve digits and the reader gives back thirteen. The EAN-13 check digit
    // is added: the digits in odd places sum to 20, those in even places to 23, and 20 + 3 * 23 =
    // 89 needs 1 more to reach a multiple of ten.
    EXPECT_EQ(decodeCodeTexts(productBarcodeImage("400638133393")), QStringList{"4006381333931"});
    // A null image gives an empty list, so callers need no check of their own before decoding.
    EXPECT_TRUE(decodeCodeTexts(QImage()).isEmpty());
}

TEST(FolderFrames, PicturesInTheFolderAndPicturesDroppedLaterAreFrames)
{
    TempAppEnv env;
    QTemporaryDir folder;
    ASSERT_TRUE(qrCodeImage(QStringLiteral("already there")).save(folder.filePath("a.png")));
    QFile notAPicture(folder.filePath("notes.txt"));
    ASSERT_TRUE(notAPicture.open(QIODevice::WriteOnly));
    notAPicture.write("not a frame");
    notAPicture.close();

    FolderQrFrameSource source(folder.path());
    QStringList seen;
    // Collects decoded texts, not frames: a frame without a code adds nothing, so the sizes below
    // count codes that were read.
    QObject::connect(&source, &QrFrameSource::frameArrived,
                     [&](const QImage &frame) { seen << decodeCodeTexts(frame); });
    source.start();
    ASSERT_TRUE(waitUntil([&] { return seen.size() == 1; }));
    EXPECT_EQ(seen, QStringList{"already there"});

    ASSERT_TRUE(qrCodeImage(QStringLiteral("dropped")).save(folder.filePath("b.png")));
    ASSERT_TRUE(waitUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen.last(), "dropped");
    // Waits longer than one poll interval, so that the folder is looked at again and a picture
    // delivered twice would show up as a third entry.
    pumpEvents(FolderQrFrameSource::kPollMs + 200);
    EXPECT_EQ(seen.size(), 2) << "a picture is one frame until it changes";

    source.stop();
    // Saved only after stop(), so a source that went on polling would pick it up during the wait
    // that follows.
    ASSERT_TRUE(qrCodeImage(QStringLiteral("after stop")).save(folder.filePath("c.png")));
    pumpEvents(FolderQrFrameSource::kPollMs + 200);
    EXPECT_EQ(seen.size(), 2);
}

TEST_F(ScannerTest, ASetUpCodeFillsTheFormWithoutAnyRequest)
{
    mobile::SettingScreen *screen = openSetup();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(openScanner(*screen));
    EXPECT_TRUE(screen->scanBackButton()->isVisible());
    // Opening the set-up screen may already have sent requests. They are dropped so that the check
    // further down sees only those made from the scan on.
    server.requests().clear();
    // A web address is no set-up code, so the scanner has to stay open for the real one that
    // follows.
    camera->feed(codeFrame({QStringLiteral("https://pos.example/menu")}));
    saveSetupShot(*frame, QStringLiteral("scanning"));
    camera->feed(codeFrame({setupCode()}));
    ASSERT_TRUE(waitUntil([&] { return !screen->isScanning(); }));
    EXPECT_EQ(screen->hostField()->text(), hostAddress());
    EXPECT_EQ(screen->posField()->text(), "01");
    EXPECT_EQ(screen->storeField()->text(), "ST01");
    EXPECT_EQ(screen->chosenCurrency(), QStringLiteral("USD"));
    // The host is not tested by the scan: the inputs stay shut.
    EXPECT_FALSE(screen->isHostVerified());
    EXPECT_FALSE(screen->posField()->isEnabled());
    // Gives a request sent late the time to reach the server before its record is looked through.
    pumpEvents(200);
    // Nothing is asked of the store server (the push broker's polls aside).
    for (const RecordedRequest &request : server.requests().all())
        EXPECT_EQ(request.path.rfind("/api/pos", 0), std::string::npos) << request.path;
    EXPECT_TRUE(screen->scanButton()->isVisible());

    // The currency of the code survives the list that comes with the test.
    ASSERT_TRUE(verifyHost(*screen, screen->hostField()->text()));
    // The first currency of the list is "VND", so "USD" still being chosen shows that the list's
    // default did not replace the one from the code.
    EXPECT_EQ(screen->chosenCurrency(), QStringLiteral("USD"));
    EXPECT_EQ(screen->currencyDropdown()->currentText(), "USD");
}

TEST_F(ScannerTest, CodesThatAreNoSetUpObjectArePassedOver)
{
    mobile::SettingScreen *screen = openSetup();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(openScanner(*screen));
    struct Case
    {
        const char *name;
        QImage frame;
    };
    // The list and the quoted text are valid JSON but not objects, so parsing alone is not enough
    // to accept a code. The last frame holds no code at all.
    const Case cases[] = {
        {"a product barcode", productBarcodeImage("400638133393")},
        {"a web address", codeFrame({QStringLiteral("https://pos.example/menu")})},
        {"a JSON list", codeFrame({QStringLiteral("[\"url\", \"posCode\"]")})},
        {"a JSON text", codeFrame({QStringLiteral("\"url\"")})},
        {"no code at all", codeFrame({})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        camera->feed(c.frame);
        pumpEvents(20);
        EXPECT_TRUE(screen->isScanning());
        EXPECT_TRUE(screen->hostField()->text().isEmpty());
    }
    // Each frame was counted, the one without a code too. The empty host field above therefore
    // comes from passing codes over, not from frames that never arrived.
    EXPECT_EQ(screen->scanner()->framesSeen(), int(std::size(cases)));
    camera->feed(codeFrame({setupCode()}));
    EXPECT_TRUE(waitUntil([&] { return !screen->isScanning(); }));
    EXPECT_EQ(screen->hostField()->text(), hostAddress());
}

TEST_F(ScannerTest, OneCodePerScanningTheFirstOfAFrameWins)
{
    mobile::SettingScreen *screen = openSetup();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(openScanner(*screen));
    QPointer<mobile::ScanQrScreen> scanner = screen->scanner();
    int states = 0;
    // Connected after the scanner is open, so only state changes caused by the scan are counted.
    QObject::connect(&screen->mobileConfigBloc(), &BlocBase::stateChanged, screen,
                     [&states] { ++states; });
    camera->feed(codeFrame({setupCode("11"), setupCode("22")}));
    // Checked without pumping events: the scanner must be marked as handled by the time feed()
    // returns, or the next frame could hand over a second code.
    EXPECT_TRUE(scanner->isHandled());
    camera->feed(codeFrame({setupCode("33")}));
    ASSERT_TRUE(waitUntil([&] { return !screen->isScanning(); }));
    EXPECT_EQ(screen->posField()->text(), "11");
    EXPECT_EQ(states, 1) << "one code is handed over";
    EXPECT_TRUE(waitUntil([&] {
        // Objects released with deleteLater() are not destroyed by every round of event processing
        // started from a test body, so the pending deletions are sent explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return scanner.isNull();
    })) << "the scanner goes with its mode";

    // A new scanning reads a code again.
    ASSERT_TRUE(openScanner(*screen));
    camera->feed(codeFrame({setupCode("44")}));
    ASSERT_TRUE(waitUntil([&] { return !screen->isScanning(); }));
    EXPECT_EQ(screen->posField()->text(), "44");
}

TEST_F(ScannerTest, BackLeavesScanningWithoutAResult)
{
    mobile::SettingScreen *screen = openSetup();
    ASSERT_TRUE(screen);
    screen->hostField()->setText(QStringLiteral("http://kept/api"));
    ASSERT_TRUE(openScanner(*screen));
    QPointer<FedFrameSource> used = camera;
    click(screen->scanBackButton());
    EXPECT_FALSE(screen->isScanning());
    // Either outcome frees the camera: the source is destroyed with the scanner, or it lives on
    // but is stopped. The QPointer turns null in the first case, so isStarted() is not called on a
    // deleted object.
    EXPECT_TRUE(waitUntil([&] { return used.isNull() || !used->isStarted(); }));
    EXPECT_EQ(screen->hostField()->text(), "http://kept/api");
}

TEST_F(ScannerTest, ValuesThatAreNotTextCountAsMissing)
{
    mobile::SettingScreen *screen = openSetup();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(openScanner(*screen));
    // A number, a list and a null stand where text is expected, next to an unknown key. Only the
    // url is usable, and it is still taken while the other fields stay empty.
    const Json code = {{"url", hostAddress().toStdString()},
                       {"posCode", 1},
                       {"storeCode", Json::array({"1001"})},
                       {"lang", nullptr},
                       {"extra", "ignored"}};
    camera->feed(codeFrame({QString::fromStdString(code.dump())}));
    ASSERT_TRUE(waitUntil([&] { return !screen->isScanning(); }));
    EXPECT_EQ(screen->hostField()->text(), hostAddress());
    EXPECT_EQ(screen->posField()->text(), "");
    EXPECT_EQ(screen->storeField()->text(), "");
    EXPECT_FALSE(screen->chosenCurrency());
}

// A code without a currency ("lang" missing or empty): no currency until the list has come, then
// the first listed one; no request carries an empty currency.
class CodeWithoutCurrency : public ScannerTest, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(CodeWithoutCurrency, EndsWithTheFirstListedOne)
{
    mobile::SettingScreen *screen = openSetup();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(openScanner(*screen));
    const char *lang = GetParam();
    // "-" becomes a null pointer and so a code without the key. For "" the first character is the
    // terminator, not '-', and the empty text goes into the code.
    camera->feed(codeFrame({setupCode("01", "ST01", *lang == '-' ? nullptr : lang)}));
    ASSERT_TRUE(waitUntil([&] { return !screen->isScanning(); }));
    EXPECT_FALSE(screen->chosenCurrency());
    ASSERT_TRUE(verifyHost(*screen, screen->hostField()->text()));
    EXPECT_EQ(screen->chosenCurrency(), QStringLiteral("VND"));
    EXPECT_EQ(screen->currencyDropdown()->currentText(), "VND");
    // Scanned again with the list at hand: the first listed currency at once.
    ASSERT_TRUE(openScanner(*screen));
    camera->feed(codeFrame({setupCode("01", "ST01", *lang == '-' ? nullptr : lang)}));
    ASSERT_TRUE(waitUntil([&] { return !screen->isScanning(); }));
    EXPECT_EQ(screen->chosenCurrency(), QStringLiteral("VND"));
    click(screen->applyButton());
    ASSERT_TRUE(waitUntil([&] { return screen->isConnectApplied(); }));
    const auto requests = server.requests().matching("GET", "/pos/");
    // Without this the loop below would pass on an empty list and prove nothing about the currency
    // sent.
    ASSERT_FALSE(requests.empty());
    for (const RecordedRequest &request : requests)
        EXPECT_EQ(request.queryItem("origin_currency"), "VND");
    EXPECT_EQ(stored(PreferenceKeys::MAIN_CURRENCY), QStringLiteral("VND"));
}

// "-": no "lang" key at all.
INSTANTIATE_TEST_SUITE_P(Lang, CodeWithoutCurrency, ::testing::Values("-", ""));

} // namespace
