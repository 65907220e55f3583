#pragma once

#include "app/core/app_data.h"
#include "app/core/app_paths.h"
#include "app/core/credential_store.h"
#include "app/core/file_reader.h"
#include "app/core/in_memory_credential_store.h"
#include "app/core/platform.h"
#include "app/network/api_client.h"
#include "app/network/api_exception.h"
#include "tests/support/scoped_settings.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace brevane::test {

// Listens to the app-wide error stream for the life of a test, standing in for the HTTP error
// holder; whatever was still queued from earlier is dropped first.
class ErrorStreamProbe
{
public:
    ErrorStreamProbe()
    {
        ApiClient::errorStream().listen(
            [this](const HttpError &error) { m_items.push_back(error); });
        pumpEvents(0);
        m_items.clear();
    }
    ~ErrorStreamProbe() { ApiClient::errorStream().cancel(); }
    ErrorStreamProbe(const ErrorStreamProbe &) = delete;
    ErrorStreamProbe &operator=(const ErrorStreamProbe &) = delete;

    // Waits until `count` items arrived (delivery is queued on the event loop); what arrived is
    // for the caller to check.
    [[nodiscard]] const std::vector<HttpError> &waitFor(size_t count, int timeoutMs = 5000)
    {
        waitUntil([&] { return m_items.size() >= count; }, timeoutMs);
        return m_items;
    }
    // Lets queued deliveries run, then gives everything received.
    const std::vector<HttpError> &settle()
    {
        pumpEvents(20);
        return m_items;
    }
    void clear() { m_items.clear(); }

private:
    std::vector<HttpError> m_items;
};

// A terminal with nothing configured or stored, its token kept in memory, and the desktop
// platform; all put back when the test ends. Settings changed through `settings` are restored
// then too. The stored preferences are emptied both ways:
// QSettings fixes its file's place on first use, so they outlive the temporary folders of a
// test.
class TerminalEnv
{
public:
    TerminalEnv()
    {
        AppPaths::openPreferences()->clear();
        CredentialStore::setInstance(&keychain);
        FileReader::reset();
        AppData::instance().reset();
        Platform::resetOverride();
    }
    ~TerminalEnv()
    {
        Platform::resetOverride();
        AppData::instance().reset();
        CredentialStore::setInstance(nullptr);
        AppPaths::openPreferences()->clear();
    }
    TerminalEnv(const TerminalEnv &) = delete;
    TerminalEnv &operator=(const TerminalEnv &) = delete;

    ScopedSettings settings;
    TempAppEnv files;
    InMemoryCredentialStore keychain;
};

// The exception a failing request throws; fails the test when the request succeeds.
inline ApiException failureOf(QCoro::Task<ApiResponse> request, int timeoutMs = 10000)
{
    try {
        const ApiResponse response = awaitTask(std::move(request), timeoutMs);
        ADD_FAILURE() << "the request succeeded with status " << response.statusCode;
    } catch (const ApiException &e) {
        return e;
    }
    return ApiException(QString(), std::nullopt, std::nullopt);
}

} // namespace brevane::test
