/*
 * Sets up the desktop application against process-wide singletons for one test at a time. The
 * constructor installs the fixture's own credential store and authentication repository, opens
 * storage in a temporary folder and loads the bundled config with its address pointed at the local
 * store server. A test calls showFrame() itself when it needs the window, after any further
 * settings. The destructor takes things down from the window inwards, so that the singletons let
 * go of the fixture's members before those are destroyed.
 */
#pragma once

#include "app/bloc/hydrated_storage.h"
#include "app/core/credential_store.h"
#include "app/core/file_reader.h"
#include "app/core/in_memory_credential_store.h"
#include "app/core/translator.h"
#include "app/repositories/authentication_repository.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/shell/app.h"
#include "app/view_desktop/shell/desktop_app.h"
#include "tests/support/scoped_settings.h"
#include "tests/support/store_server/store_server.h"
#include "tests/support/test_env.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace brevane::test {

// A terminal with its own folders, configured against the stand-in store server with the demo
// restaurant, and the desktop frame on demand.
class DesktopFixture : public ::testing::Test
{
protected:
    DesktopFixture() : server(BREVANE_TEST_FIXTURES "/demo")
    {
        // The singletons receive the addresses of fixture members, so the destructor has to set
        // both back to null.
        CredentialStore::setInstance(&keychain);
        App::instance().setAuthenticationRepository(&repository);
        HydratedStorage::open(env.documents());
        QFile file(QStringLiteral(":/assets/config.json"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        // The bundled config is parsed first and single keys are overwritten, so all its other
        // values stay in force.
        Json config = Json::parse(file.readAll().toStdString());
        config["API_BASE_URL"] = server.baseUrl().toStdString();
        config["POS_NO"] = "01";
        config["STORE_ID"] = "ST01";
        config["MAIN_CURRENCY"] = "VND";
        FileReader::load(config);
        Translator::instance().setLanguage(QStringLiteral("en"));
    }
    ~DesktopFixture() override
    {
        frame.reset();
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog *>(w))
                delete w;
        }
        // The reset comes while the repository is still installed; its pointer is cleared only
        // afterwards.
        App::instance().reset();
        App::instance().setAuthenticationRepository(nullptr);
        pumpEvents(10);
        HydratedStorage::closeBox();
        CredentialStore::setInstance(nullptr);
    }

    // Shows the desktop frame and waits until its window is ready.
    void showFrame()
    {
        frame = std::make_unique<DesktopApp>();
        frame->show();
        // A failed ASSERT here leaves only this helper, not the calling test.
        ASSERT_TRUE(waitUntil([this] { return frame->isWindowReady(); }));
    }

    static void click(QWidget *root, const QString &name)
    {
        auto *button = root->findChild<QAbstractButton *>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        button->click();
        pumpEvents();
    }
    static QString dialogText(QDialog *dialog)
    {
        auto *label = dialog->findChild<QLabel *>(QStringLiteral("dialogText"));
        // Gives an empty string when the dialog has no label of that name.
        return label ? label->text() : QString();
    }

    ScopedSettings settings;
    TempAppEnv env;
    StoreServer server;
    InMemoryCredentialStore keychain;
    AuthenticationRepository repository;
    std::unique_ptr<DesktopApp> frame;
};

} // namespace brevane::test
