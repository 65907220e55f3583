// The reservation-service shop registration and the full-screen code scanner: the registration
// against the stand-in store server, the scanner with frames drawn by a QR encoder.
#include "app/core/qr_decoder.h"
#include "app/core/qr_frame_source.h"
#include "app/view_mobile/common/app_bar.h"
#include "app/view_mobile/common/qr_scanner_view.h"
#include "app/view_mobile/drawer/app_drawer.h"
#include "app/view_mobile/screens/register_tablecheck/register_tablecheck_screen.h"
#include "app/view_mobile/screens/scan_qr/scan_qr_code.h"
#include "tests/integration/handheld_reservations/reservations_fixture.h"
#include "tests/support/code_frames.h"
#include "tests/support/fed_frame_source.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

#include <qrencode.h>

using namespace brevane;
using namespace brevane::test;

namespace {

// The route both counts the registrations sent and picks the request that is made to fail.
constexpr const char *kRegister = "/pos/table-check/register-webhook/";

// Tests sign in first, then reach the page through the top screen, so the opener is covered along
// with the page. openFromDrawer() returns null when a step on the way is missing, and the test
// asserts on the result.
class RegistrationTest : public HandheldReservations
{
protected:
    // Opens the registration from the drawer's hidden entry (six quick taps).
    mobile::RegisterTablecheckScreen *openFromDrawer()
    {
        auto *top = pageAs<mobile::TopScreen>();
        if (!top)
            return nullptr;
        AppDrawer *drawer = top->openDrawer();
        auto *hidden = drawer->findChild<QPushButton *>(QStringLiteral("title.registerTablecheck"));
        if (!hidden)
            return nullptr;
        for (int i = 0; i < 6; ++i)
            click(hidden);
        // The top screen is depth 1 and the registration depth 2. The wait's own result is not
        // checked here: if the page never came up, the lookup below decides what the caller gets.
        waitUntil([&] { return navigator().depth() == 2; });
        return pageAs<mobile::RegisterTablecheckScreen>();
    }

    // Joining name and slug with a bar lets one list comparison check the number of cards, their
    // order and both texts, as in "Demo Bistro Terrace|Slug: demo-bistro-terrace".
    static QStringList cardTexts(mobile::RegisterTablecheckScreen &screen)
    {
        QStringList texts;
        for (auto *card : screen.cards())
            texts << card->nameText() + QLatin1Char('|') + card->slugText();
        return texts;
    }
};

TEST_F(RegistrationTest, TheShopsShowAndOkRegistersTheChosenShopAsTheCurrentOne)
{
    // One shop without names and without a slug, and a gateway the server does not name.
    server.data().updateAll([](Json &documents) {
        // Copying an existing shop keeps its other fields valid, so only the missing names and the
        // empty slug differ. It is appended last and therefore becomes card 2.
        Json shop = documents["tablecheck"]["shops"][0];
        shop["id"] = "tc-shop-3";
        shop["slug"] = "";
        shop.erase("name_translations");
        documents["tablecheck"]["shops"].push_back(shop);
        documents["tablecheck"]["gateway"] = nullptr;
    });
    signIn();
    // The delay keeps the loading state on screen long enough to be checked; it applies to one
    // request, so later ones answer at once.
    server.setFault("GET", "/pos/table-check/shops/", RouteFault::delay(500).times(1));
    mobile::RegisterTablecheckScreen *screen = openFromDrawer();
    ASSERT_TRUE(screen);
    EXPECT_EQ(navigator().currentRoute().name, mobile::Routes::registerTablecheck);
    // Before the reply: both lines say there is nothing yet.
    ASSERT_TRUE(waitUntil([&] { return screen->progress()->isVisible(); }));
    EXPECT_EQ(screen->gatewayText()->text(),
              brevane::tr(QStringLiteral("clientNotification.noSetupGateway")));
    EXPECT_EQ(screen->slugText()->text(),
              brevane::tr(QStringLiteral("clientNotification.noRegistedSlug")));
    saveReservationShot(*frame, QStringLiteral("registration_loading"));

    // The explicit limit leaves ample room for the delayed reply. Three cards are the two demo
    // shops plus the one added above.
    ASSERT_TRUE(waitUntil([&] { return screen->cards().size() == 3; }, 5000));
    EXPECT_FALSE(screen->progress()->isVisible());
    EXPECT_EQ(screen->gatewayText()->text(), QString()) << "a gateway the server does not name";
    // No shop is registered yet, so this line keeps its text from before the reply, while the
    // gateway line has gone from its notice to empty.
    EXPECT_EQ(screen->slugText()->text(),
              brevane::tr(QStringLiteral("clientNotification.noRegistedSlug")));
    EXPECT_EQ(cardTexts(*screen), (QStringList{"Demo Bistro Riverside|Slug: demo-bistro-riverside",
                                               "Demo Bistro Terrace|Slug: demo-bistro-terrace",
                                               "No name|Slug: khong co link"}));
    saveReservationShot(*frame, QStringLiteral("registration_before"));

    // A tap outside the confirmation sends nothing.
    click(screen->cards()[2]);
    // value(0) yields null on an empty list, so a dialog that did not open fails the assertion
    // below instead of reading out of range.
    QDialog *dialog = openDialogs(QStringLiteral("mobileConfirmOkDialog")).value(0);
    ASSERT_TRUE(dialog);
    // The card shows "No name" for this shop, but the dialog gets the empty name itself, not the
    // card's placeholder.
    EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("tablecheckRegisterName"))->text(),
              QString());
    // A point close to the dialog widget's corner counts as outside the confirmation box.
    click(dialog, QPoint(5, 5));
    ASSERT_TRUE(waitUntil([&] { return openDialogs().isEmpty(); }));
    // A request sent by mistake would need a moment to reach the server; without this pause the
    // count of zero could pass too early.
    pumpEvents(50);
    EXPECT_EQ(count("POST", kRegister), 0u);

    // OK registers the shop's webhook; the shop then shows as the current one.
    click(screen->cards()[1]);
    dialog = openDialogs(QStringLiteral("mobileConfirmOkDialog")).value(0);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("tablecheckRegisterName"))->text(),
              QStringLiteral("Demo Bistro Terrace"));
    EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("tablecheckRegisterSlug"))->text(),
              QStringLiteral("demo-bistro-terrace"));
    saveReservationShot(*frame, QStringLiteral("registration_confirm"));
    click(dialog->findChild<QPushButton *>(QStringLiteral("action.ok")));
    // The slug line changes only after the registration has been answered, so this wait covers the
    // whole round trip before the requests are examined.
    ASSERT_TRUE(waitUntil(
        [&] { return screen->slugText()->text() == QStringLiteral("demo-bistro-terrace"); }));
    ASSERT_EQ(count("POST", kRegister), 1u);
    const Json sent = server.requests().last("POST", kRegister)->json();
    EXPECT_EQ(sent["store_code"], "ST01");
    EXPECT_EQ(sent["shop"]["id"], "tc-shop-2");
    EXPECT_EQ(sent["shop"]["slug"], "demo-bistro-terrace");
    // The store server's own record is checked too, not just the text on the page.
    EXPECT_EQ(server.data().get("tablecheck")["myshop"]["id"], "tc-shop-2");
    EXPECT_EQ(screen->cards().size(), 3);
    saveReservationShot(*frame, QStringLiteral("registration_after"));

    // A refused registration leaves the page as it was, the current shop unchanged.
    server.setFault("POST", kRegister, RouteFault::error(400, "shopNotFound").times(1));
    click(screen->cards()[0]);
    dialog = openDialogs(QStringLiteral("mobileConfirmOkDialog")).value(0);
    ASSERT_TRUE(dialog);
    click(dialog->findChild<QPushButton *>(QStringLiteral("action.ok")));
    // The request is counted when it reaches the server, before the page has dealt with the
    // refusal. Waiting for the handlers as well makes the checks below see the final state.
    ASSERT_TRUE(waitUntil([&] {
        return count("POST", kRegister) == 2u && screen->shopBloc().runningHandlers() == 0;
    }));
    EXPECT_FALSE(screen->progress()->isVisible());
    EXPECT_EQ(screen->slugText()->text(), QStringLiteral("demo-bistro-terrace"));
    EXPECT_EQ(screen->cards().size(), 3);
    // Any dialog still open after the refusal is closed so that none outlives the test.
    for (QDialog *open : openDialogs())
        open->reject();
}

// A QR code that holds no data: its text reads as empty.
QImage emptyCodeFrame()
{
    // A version 1 input with nothing appended gives a valid symbol without any data segment, which
    // an ordinary text encoder call would not produce.
    QRinput *input = QRinput_new2(1, QR_ECLEVEL_M);
    QRcode *code = QRcode_encodeInput(input);
    QRinput_free(input);
    // The encoder returns null on failure. The null image then fails the decoding check at the
    // start of the scanner test.
    if (!code)
        return {};
    const int scale = 4;
    const int quiet = 16;
    // A version 1 code is 21 modules wide, so the image is 21 * 4 + 2 * 16 = 116 pixels a side.
    // The 16 pixel margin equals four modules, the quiet zone that QR readers expect.
    const int side = code->width * scale + 2 * quiet;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The data holds one byte per module, row by row, with black in the lowest bit; the other bits
    // are masked off. Module (0, 0) becomes the 4 by 4 square at (16, 16).
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                painter.fillRect(quiet + x * scale, quiet + y * scale, scale, scale, Qt::black);
    QRcode_free(code);
    return image;
}

// Replaces the camera with a source the test feeds by hand, so frames arrive exactly when a test
// wants them. The factory must be set before the scanner opens, which the constructor ensures.
class ScannerPageTest : public HandheldReservations
{
protected:
    ScannerPageTest()
    {
        // The caller of the factory owns the source; the fixture keeps only an observing pointer
        // to feed it and to see when it is destroyed.
        QrFrameSource::setFactory([this] {
            auto source = std::make_unique<FedFrameSource>();
            camera = source.get();
            return std::unique_ptr<QrFrameSource>(std::move(source));
        });
    }
    ~ScannerPageTest() override
    {
        // The factory captures this fixture, so it must be cleared before the fixture is gone.
        stop();
        QrFrameSource::setFactory({});
    }

    // Opens the scanner over the top screen through its opener.
    mobile::ScanQrCode *openScanner()
    {
        // Both are reset so that the outcome of an earlier opening cannot be taken for this one.
        closed = false;
        result = QVariant();
        mobile::openQrCodeScanner(navigator(), [this](const QVariant &value) {
            closed = true;
            result = value;
        });
        return pageAs<mobile::ScanQrCode>();
    }

    // Turns null by itself when the page's source is deleted, which is how the tests prove that
    // the camera was released.
    QPointer<FedFrameSource> camera;
    bool closed = false;
    QVariant result;
};

TEST_F(ScannerPageTest, TheFirstTextClosesThePageWithItAndAnEmptyTextIsPassedOver)
{
    // Without this check the test could pass for the wrong reason: a frame in which no code is
    // found would keep the scanner open just as well.
    ASSERT_EQ(decodeCodeTexts(emptyCodeFrame()), QStringList{QString()})
        << "the frame holds one code with an empty text";
    signIn();
    mobile::ScanQrCode *scanner = openScanner();
    ASSERT_TRUE(scanner);
    ASSERT_TRUE(camera && camera->isStarted());
    EXPECT_EQ(scanner->scanner()->finderRect().size(), QSize(250, 250));
    // Two different cases must leave the page open: a frame without a code, then a frame whose
    // code reads as empty.
    camera->feed(codeFrame({}));
    camera->feed(emptyCodeFrame());
    pumpEvents(20);
    EXPECT_FALSE(closed);
    EXPECT_EQ(page(), scanner) << "an empty text keeps the scanner open";
    saveReservationShot(*frame, QStringLiteral("scanner"));

    // The first code of the frame wins; later codes are not read.
    camera->feed(codeFrame({QStringLiteral("abc"), QStringLiteral("def")}));
    // There is no wait before this check, so the camera has to be stopped by the time feed()
    // returns.
    EXPECT_FALSE(camera->isStarted()) << "the camera stops with the first text";
    // A frame arriving after the first text must not replace the result, which is still expected
    // to be "abc".
    camera->feed(codeFrame({QStringLiteral("ghi")}));
    ASSERT_TRUE(waitUntil([&] { return closed; }));
    EXPECT_EQ(result, QVariant(QStringLiteral("abc")));
    EXPECT_EQ(navigator().depth(), 1);
    EXPECT_TRUE(waitUntil([&] {
        // Objects passed to deleteLater() are not reliably freed by plain event processing outside
        // their event loop level, so the deferred deletions are delivered explicitly on each try.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return camera.isNull();
    })) << "the camera goes with the page";
}

TEST_F(ScannerPageTest, BackClosesThePageWithoutAResultAndReleasesTheCamera)
{
    signIn();
    mobile::ScanQrCode *scanner = openScanner();
    ASSERT_TRUE(scanner);
    pumpEvents(10);
    ASSERT_TRUE(scanner->appBar()->backButton());
    // A separate observer stays on this very source, whatever the fixture's member points to
    // later.
    QPointer<FedFrameSource> used = camera;
    keyClick(page(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return closed; }));
    // An invalid value tells the opener that the page closed without a code, as opposed to one
    // with a text.
    EXPECT_FALSE(result.isValid());
    EXPECT_EQ(navigator().depth(), 1);
    EXPECT_TRUE(waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return used.isNull();
    }));
}

} // namespace
