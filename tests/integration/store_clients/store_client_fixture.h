#pragma once

#include "app/core/app_paths.h"
#include "app/core/file_reader.h"
#include "app/core/preference_keys.h"
#include "app/repositories/base_repository/base_pos_repository.h"
#include "tests/support/network_test_support.h"
#include "tests/support/store_server/order_state.h"
#include "tests/support/store_server/store_server.h"

#include <QStringList>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace brevane::test {

// Collects what the application writes to the console (qDebug and friends) while it lives.
class ConsoleCapture
{
public:
    ConsoleCapture()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &text) { s_lines << text; });
    }
    ~ConsoleCapture() { qInstallMessageHandler(m_previous); }
    ConsoleCapture(const ConsoleCapture &) = delete;
    ConsoleCapture &operator=(const ConsoleCapture &) = delete;

    const QStringList &lines() const { return s_lines; }
    void clear() { s_lines.clear(); }

private:
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

// A signed-in desktop terminal of store ST01, POS 01, talking to the stand-in store server with
// the demo data; the app-wide error stream is watched in place of the HTTP error holder.
class StoreClientTest : public ::testing::Test
{
protected:
    StoreClientTest()
    {
        settings.config([&](FileReader::Settings &s) {
            s.apiBaseUrl = server.baseUrl();
            s.storeId = QStringLiteral("ST01");
            s.posNo = QStringLiteral("01");
        });
        forgetTableSettings();
        // A day without orders yet, so the order sequences the tests expect start from 1.
        server.data().updateAll([](Json &documents) {
            order_state::startEmptyDay(documents);
            return 0;
        });
        awaitTask(terminal.keychain.write(PreferenceKeys::USER_TOKEN,
                                          QString::fromStdString(server.issueToken("S01"))));
    }

    ~StoreClientTest() override { forgetTableSettings(); }

    // The preference file is the process's; each test starts and ends without table settings.
    static void forgetTableSettings()
    {
        auto preferences = AppPaths::openPreferences();
        for (const char *key : {"LIMIT_TIME", "CHANGE_TABLE"}) {
            preferences->remove(QString::fromLatin1(key));
            preferences->remove(QStringLiteral("types/") + QString::fromLatin1(key));
        }
    }

    // The body of the last request of this method and path, parsed.
    Json lastBody(const std::string &method, const std::string &path)
    {
        const auto request = server.requests().last(method, path);
        EXPECT_TRUE(request) << method << " " << path << " was not sent";
        return request ? request->json() : Json();
    }

    // The top-level keys of a JSON object, in order.
    static std::vector<std::string> keysOf(const Json &object)
    {
        std::vector<std::string> keys;
        for (const auto &[key, value] : object.items())
            keys.push_back(key);
        return keys;
    }

    TerminalEnv terminal;
    ScopedSettings &settings = terminal.settings;
    StoreServer server{BREVANE_TEST_FIXTURES "/demo"};
    ErrorStreamProbe errors;
    ConsoleCapture console;
};

} // namespace brevane::test
