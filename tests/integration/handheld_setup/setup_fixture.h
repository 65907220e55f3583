#pragma once

#include "app/application/mobile_config/mobile_config_bloc.h"
#include "app/application/test_server/test_server_bloc.h"
#include "app/core/qr_frame_source.h"
#include "app/view_mobile/common/dropdown_wiget.h"
#include "app/view_mobile/screens/config/config_screen.h"
#include "app/view_mobile/screens/setting/scan_qr_screen.h"
#include "app/view_mobile/screens/setting/setting_screen.h"
#include "app/view_mobile/screens/setting/version_widget.h"
#include "tests/integration/handheld_shell/handheld_fixture.h"
#include "tests/support/code_frames.h"
#include "tests/support/fed_frame_source.h"

#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

namespace brevane::test {

// Saves `widget` to build/dev/shots/handheld_setup/<name>.png for review.
inline void saveSetupShot(QWidget &widget, const QString &name)
{
    const QString dir = QStringLiteral(BREVANE_SOURCE_DIR "/build/dev/shots/handheld_setup");
    QDir().mkpath(dir);
    pumpEvents(30);
    widget.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// A handheld with no connection stored: the shell opens the set-up screen. Every scanner it
// opens reads the frames the test feeds.
class HandheldSetup : public HandheldShell
{
protected:
    HandheldSetup()
    {
        QrFrameSource::setFactory([this] {
            auto source = std::make_unique<FedFrameSource>();
            camera = source.get();
            return std::unique_ptr<QrFrameSource>(std::move(source));
        });
    }
    ~HandheldSetup() override
    {
        stop();
        QrFrameSource::setFactory({});
    }

    // The set-up screen, once the shell has put it alone on the stack.
    // The shell's start-up asks for the store's features before any store number is stored;
    // the store server refuses that and the shell shows its one alert, closed here.
    mobile::SettingScreen *openSetup()
    {
        start();
        EXPECT_TRUE(waitForOnly<mobile::SettingScreen>());
        EXPECT_TRUE(waitUntil([&] {
            const auto asked = server.requests().last("GET", "/pos/features/");
            return asked && asked->status != 0;
        }));
        waitUntil([&] { return !openDialogs().isEmpty(); }, 1000);
        for (QDialog *dialog : openDialogs())
            dialog->reject();
        pumpEvents(0);
        return pageAs<mobile::SettingScreen>();
    }

    // The address of the stand-in server as staff type it.
    QString hostAddress() const { return server.baseUrl() + QStringLiteral("/api"); }

    // Types `host` and tests it; true once it is verified and the currencies are listed.
    bool verifyHost(mobile::SettingScreen &screen, const QString &host)
    {
        screen.hostField()->setText(host);
        click(screen.testButton());
        return waitUntil([&] {
            return screen.isHostVerified() &&
                   holds_alternative<GetMobileConfigLoaded>(screen.mobileConfigBloc().state());
        });
    }

    // Opens the scanner of `screen` and waits until its camera runs.
    bool openScanner(mobile::SettingScreen &screen)
    {
        click(screen.scanButton());
        return waitUntil([&] { return screen.isScanning() && camera && camera->isStarted(); });
    }

    static std::optional<QString> stored(const QString &key)
    {
        return awaitTask(SharedPreferencesData::fetchString(key));
    }

    QPointer<FedFrameSource> camera;
};

} // namespace brevane::test
