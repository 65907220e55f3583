#pragma once

#include "app/application/push_messaging/broker_push_messaging.h"
#include "app/application/payment/order_receipts.h"
#include "app/application/settlement/settlement_gate.h"
#include "app/bloc/bloc.h"
#include "app/core/app_data.h"
#include "app/network/api_client.h"
#include "app/core/app_lifecycle.h"
#include "app/core/credential_store.h"
#include "app/core/pipe.h"
#include "app/core/platform.h"
#include "app/core/shared_preferences_data.h"
#include "app/core/translator.h"
#include "app/repositories/authentication_repository.h"
#include "app/repositories/user_repository.h"
#include "app/view_mobile/shell/app.h"
#include "app/view_mobile/shell/app_view.h"
#include "app/view_mobile/shell/mobile_app.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/notifications/banner_notifications.h"
#include "tests/support/input_events.h"
#include "tests/support/network_test_support.h"
#include "tests/support/store_server/store_server.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace brevane::test {

// Saves `widget` to build/dev/shots/handheld_shell/<name>.png for review.
inline void saveShot(QWidget &widget, const QString &name, bool settle = true)
{
    const QString dir = QStringLiteral(BREVANE_SOURCE_DIR "/build/dev/shots/handheld_shell");
    QDir().mkpath(dir);
    if (settle)
        pumpEvents(30);
    widget.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The handheld dialogs open now, oldest first (they are layers of the handheld window).
inline QList<QDialog *> openDialogs(const QString &name = QString())
{
    QList<QDialog *> open;
    for (QWidget *widget : QApplication::allWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(widget);
        if (dialog && dialog->isVisible() && (name.isEmpty() || dialog->objectName() == name))
            open.append(dialog);
    }
    return open;
}

// The buttons of a dialog, in the order of their layout (left to right).
inline QList<QPushButton *> buttonsOf(QWidget *dialog)
{
    QList<QPushButton *> buttons = dialog->findChildren<QPushButton *>();
    std::sort(buttons.begin(), buttons.end(), [](QPushButton *a, QPushButton *b) {
        return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
    });
    return buttons;
}

// Every state holder made while it is installed, so a test can wait until they have all gone,
// their last requests answered.
class HolderTracker : public BlocObserver
{
public:
    void onCreate(BlocBase &holder) override { m_holders.append(&holder); }
    bool allGone() const
    {
        return std::all_of(m_holders.begin(), m_holders.end(),
                           [](const QPointer<BlocBase> &holder) { return holder.isNull(); });
    }

private:
    QList<QPointer<BlocBase>> m_holders;
};

// A handheld (BREVANE_PLATFORM=android) whose server is the stand-in store server: fresh
// preferences and credentials, English texts, its own sign-in repository and a lifecycle source
// the test drives. The handheld frame is started by start().
class HandheldShell : public ::testing::Test
{
protected:
    HandheldShell()
    {
        Platform::setOverride(PlatformKind::Android);
        env.settings.config([&](FileReader::Settings &s) {
            s.apiBaseUrl = server.baseUrl();
            s.dateTimeFormat = QStringLiteral("dd/MM/yyyy HH:mm");
        });
        Pipe::setLocaleOverride(QStringLiteral("en_US"));
        Translator::instance().setLanguage(QStringLiteral("en"));
        AppLifecycle::setInstance(&lifecycle);
        mobile::App::instance().setAuthenticationRepository(repository.get());
        m_observer = BlocObserver::instance();
        BlocObserver::setInstance(&m_holders);
    }

    ~HandheldShell() override
    {
        stop();
        mobile::App::instance().reset();
        mobile::App::instance().setAuthenticationRepository(nullptr);
        // The holders of the closed screens finish what they asked the server, which still
        // answers; what failed meanwhile is not left for the next test's error dialog.
        waitUntil([&] { return m_holders.allGone(); }, 10000);
        ApiClient::errorStream().listen([](const HttpError &) {});
        pumpEvents(0);
        ApiClient::errorStream().cancel();
        BlocObserver::setInstance(m_observer);
        AppLifecycle::setInstance(nullptr);
        Pipe::setLocaleOverride(QString());
        pumpEvents(0);
    }

    // The frame goes while what the test's callbacks use still exists.
    void TearDown() override { stop(); }

    // The handheld's connection settings, as the set-up screen stores them.
    void storeConnection(bool withCurrency = true)
    {
        awaitTask(SharedPreferencesData::save(PreferenceKeys::HOST, server.baseUrl()));
        awaitTask(SharedPreferencesData::save(PreferenceKeys::POSNO, QStringLiteral("01")));
        awaitTask(SharedPreferencesData::save(PreferenceKeys::STORE_NO, QStringLiteral("ST01")));
        if (withCurrency)
            awaitTask(
                SharedPreferencesData::save(PreferenceKeys::MAIN_CURRENCY, QStringLiteral("VND")));
    }

    // The signed-in staff member the last run left behind, as the authentication holder keeps it.
    void storeSignIn(const QString &password, const std::string &staffCode)
    {
        const User staff = awaitTask(UserRepository().getUserByPassword(password));
        Json snapshot = Json::object();
        snapshot["user"] = staff.toJson();
        snapshot["token"] = server.issueToken(staffCode);
        awaitTask(CredentialStore::instance().write(QLatin1String(AuthenticationBloc::kSnapshotKey),
                                                    QString::fromStdString(snapshot.dump())));
        server.requests().clear();
    }

    // Starts the handheld frame in a 390x844 window and waits until its start-up has run.
    mobile::MobileApp &start()
    {
        frame = std::make_unique<mobile::MobileApp>();
        frame->resize(390, 844);
        frame->show();
        EXPECT_TRUE(waitUntil([&] { return frame->appView()->isStarted(); }));
        return *frame;
    }

    // Ends the frame once its push set-up has finished with the broker.
    void stop()
    {
        if (!frame)
            return;
        waitUntil([&] {
            return !frame->appView()->pushReception() || frame->notifications()->isInitialized();
        });
        for (QDialog *dialog : openDialogs())
            dialog->reject();
        frame.reset();
        pumpEvents(0);
    }

    // Ends the frame and its holders, as when the program ends, ready for another start().
    void restart()
    {
        stop();
        // What the handheld kept in memory goes with it; the local store stays.
        SettlementGate::readStoreAgain();
        OrderReceipts::clear();
        mobile::App::instance().reset();
        repository = std::make_unique<AuthenticationRepository>();
        mobile::App::instance().setAuthenticationRepository(repository.get());
        server.requests().clear();
    }

    Navigator &navigator() { return *frame->appView()->navigator(); }
    QWidget *page() { return navigator().currentPage(); }
    template <class Page> Page *pageAs() { return qobject_cast<Page *>(page()); }
    AuthenticationBloc &auth() { return mobile::App::instance().authenticationBloc(); }
    size_t count(const char *method, const char *path)
    {
        return server.requests().count(method, path);
    }
    // Waits until the sign-in routing has put `Page` alone on the stack.
    template <class Page> bool waitForOnly()
    {
        return waitUntil([&] { return navigator().depth() == 1 && pageAs<Page>(); });
    }

    TerminalEnv env;
    StoreServer server{BREVANE_TEST_FIXTURES "/demo"};
    std::unique_ptr<AuthenticationRepository> repository =
        std::make_unique<AuthenticationRepository>();
    AppLifecycle lifecycle;
    std::unique_ptr<mobile::MobileApp> frame;

private:
    HolderTracker m_holders;
    BlocObserver *m_observer = nullptr;
};

} // namespace brevane::test
