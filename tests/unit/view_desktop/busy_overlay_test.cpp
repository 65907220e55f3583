#include "app/application/pos/pos_bloc.h"
#include "app/core/credential_store.h"
#include "app/core/file_reader.h"
#include "app/core/in_memory_credential_store.h"
#include "app/core/translator.h"
#include "app/core/user_notifier.h"
#include "app/network/api_client.h"
#include "app/printing/receipt_config.h"
#include "app/view_desktop/dialogs/desktop_notifier.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/widgets/busy_overlay.h"
#include "app/widgets/overlay_dialog.h"
#include "app/widgets/window_helper.h"
#include "frame_fixture.h"
#include "tests/support/input_events.h"
#include "tests/support/scoped_settings.h"

#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTcpServer>
#include <QVBoxLayout>

#include <optional>

namespace brevane {
namespace {

quint16 unusedLoopbackPort()
{
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    return probe.serverPort();
}

// The desktop frame with its own notifier, so busy texts and alerts become the real overlay and
// dialogs. Neither the store server nor the receipt printer answers: both are loopback ports
// where nothing listens.
class BusyOverlayPathsTest : public test::FrameFixture
{
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        UserNotifier::setInstance(&notifier);
        CredentialStore::setInstance(&keychain);
        Translator::instance().setLanguage(QStringLiteral("en"));
        settings.config([&](FileReader::Settings &s) {
            s.apiBaseUrl = QStringLiteral("http://127.0.0.1:%1").arg(unusedLoopbackPort());
            s.posNo = QStringLiteral("01");
            s.storeId = QStringLiteral("ST01");
        });
        ReceiptConfig::reset();
        settings.receipt([&](ReceiptConfig::Settings &s) {
            s.printerType = QStringLiteral("0");
            s.printerInfo = QStringLiteral("127.0.0.1:%1").arg(unusedLoopbackPort());
        });
        // The server's failures are reported on the error stream, which no shell listens to here.
        ApiClient::errorStream().listen([this](const HttpError &) { ++serverErrors; });
        test::pumpEvents(); // what earlier tests left on the stream is not counted
        serverErrors = 0;
    }
    void TearDown() override
    {
        test::pumpEvents();
        ApiClient::errorStream().cancel();
        CredentialStore::setInstance(nullptr);
        UserNotifier::setInstance(nullptr);
        FrameFixture::TearDown();
    }

    test::ScopedSettings settings;
    test::TempAppEnv env;
    InMemoryCredentialStore keychain;
    DesktopNotifier notifier;
    int serverErrors = 0;
};

TEST_F(BusyOverlayPathsTest, EveryWayOutOfAHolderTakesItsOverlayAway)
{
    struct Case
    {
        const char *name;
        PosEvent event;
        bool printerAlert; // the refusing printer is told in an alert the user closes
        std::function<bool(const PosBloc &)> finished;
    };
    const auto state = [](auto probe) {
        return [](const PosBloc &bloc) { return holds_alternative<decltype(probe)>(bloc.state()); };
    };
    const QList<Case> cases = {
        {"cash drawer", OpenCashDrawerRequest{}, true, {}},
        {"cash count slip", PrintCashInOutRequest{}, true, {}},
        {"opening slip", PrintOpenPosDataRequest{}, true, {}},
        {"POS information", GetPosInfo{}, false, state(PosFetchFailure{})},
        {"opening", OpenPos{}, false, state(PosOpenFailure{})},
        {"settle", SettlePos{}, false, state(PosSettleFailure{})},
        {"recall", RecallSettlePos{}, false, state(PosRecallSettleFailure{})},
    };
    auto bloc = makeBloc<PosBloc>();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bloc->add(c.event);
        if (c.printerAlert) {
            ASSERT_TRUE(
                test::waitUntil([] { return DialogService::contexts().size() == 1; }, 8000));
            QPointer<QDialog> alert = DialogService::contexts().first();
            auto *label = alert->findChild<QLabel *>(QStringLiteral("dialogText"));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), tr(QStringLiteral("clientError.printerNotAvailable")));
            click(alert, QStringLiteral("closeButton"));
            EXPECT_TRUE(alert.isNull());
        } else {
            ASSERT_TRUE(test::waitUntil([&] { return c.finished(*bloc); }, 8000));
        }
        EXPECT_TRUE(test::waitUntil([] { return !BusyOverlay::instance().isShown(); }));
        EXPECT_EQ(BusyOverlay::instance().currentText(), QString());
        EXPECT_TRUE(DialogService::contexts().isEmpty());
    }
    EXPECT_TRUE(test::waitUntil([this] { return serverErrors == 4; }));
}

// A frame: a main window whose notifier shows what code below the screens asks for, installed
// and taken away as the desktop frame does (the notifier goes before the window's children).
struct Frame
{
    Frame()
    {
        window.resize(800, 600);
        WindowHelper::setWindow(&window);
        window.show();
        UserNotifier::setInstance(&notifier);
        test::pumpEvents();
    }
    ~Frame()
    {
        if (&UserNotifier::instance() == &notifier)
            UserNotifier::setInstance(nullptr);
        if (WindowHelper::window() == &window)
            WindowHelper::setWindow(nullptr);
    }
    QMainWindow window;
    DesktopNotifier notifier;
};

// Work that outlives its frame (a print still checking its printer) dismisses its busy text after
// the frame went. The text went with the frame; the late dismissal reaches nothing of the next
// frame, whose overlay comes and goes with its own texts and whose button acts at the first tap.
TEST(BusyOverlayFrames, ATextDismissedAfterItsFrameWentLeavesTheNextFrameUsable)
{
    std::optional<ScopedBusy> checking;
    {
        Frame first;
        checking.emplace(QStringLiteral("Checking printer..."));
        ASSERT_TRUE(BusyOverlay::instance().isShown());
        ASSERT_EQ(BusyOverlay::instance().dialog()->parentWidget(), &first.window);
    }
    EXPECT_EQ(BusyOverlay::instance().currentText(), QString()) << "gone with its frame";

    Frame second;
    int taps = 0;
    auto *button = new QPushButton(QStringLiteral("Pay"), &second.window);
    button->setGeometry(20, 20, 120, 48);
    button->show();
    QObject::connect(button, &QPushButton::clicked, [&taps] { ++taps; });
    {
        // The new frame checks its own printer when the old print's check ends.
        ScopedBusy own(QStringLiteral("Checking printer..."));
        ASSERT_TRUE(BusyOverlay::instance().isShown());
        EXPECT_EQ(BusyOverlay::instance().dialog()->parentWidget(), &second.window);
        checking.reset();
        test::pumpEvents();
        EXPECT_TRUE(BusyOverlay::instance().isShown()) << "the new frame's check still runs";
        EXPECT_EQ(BusyOverlay::instance().currentText(), QStringLiteral("Checking printer..."));
    }
    test::pumpEvents();
    EXPECT_FALSE(BusyOverlay::instance().isShown())
        << BusyOverlay::instance().currentText().toStdString();
    test::click(button);
    EXPECT_EQ(taps, 1) << "the first tap acts";
}

// The program's own window holds the frame, and the busy overlay covers the frame while a
// message covers the whole window (the change after a payment): the overlay going away under
// the message leaves the keyboard with the message, not with the pad it had taken it from.
TEST(OverlayKeyboard, AnOverlayClosingUnderAnotherDialogLeavesItTheKeyboard)
{
    QWidget host;
    host.resize(800, 600);
    auto *frame = new QWidget(&host);
    frame->setGeometry(host.rect());
    auto *pad = new QPushButton(QStringLiteral("pad"), frame);
    host.show();
    pad->setFocus();
    test::pumpEvents();
    ASSERT_EQ(host.focusWidget(), pad);

    QPointer<OverlayDialog> busy = new OverlayDialog(frame, false);
    busy->present();
    test::pumpEvents();
    auto *message = new OverlayDialog(&host, false);
    auto *ok = new QPushButton(QStringLiteral("OK"), message->card());
    message->cardLayout()->addWidget(ok);
    message->present();
    test::pumpEvents();
    ASSERT_EQ(host.focusWidget(), ok);

    busy->done(0);
    test::pumpEvents();
    EXPECT_EQ(host.focusWidget(), ok) << "the message keeps the keyboard";
    message->done(0);
    test::pumpEvents();
}

} // namespace
} // namespace brevane
