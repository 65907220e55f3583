#pragma once

#include "app/bloc/bloc.h"
#include "app/core/app_data.h"
#include "app/core/credential_store.h"
#include "app/core/file_reader.h"
#include "app/core/in_memory_credential_store.h"
#include "app/core/preference_keys.h"
#include "tests/support/network_test_support.h"
#include "tests/support/scoped_settings.h"
#include "tests/support/state_recorder.h"
#include "tests/support/store_server/store_server.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>
#include <vector>

namespace brevane::test {

// A signed-in terminal talking to the stand-in store server with the demo data; the REST
// client's alerts are collected in `alerts`.
class HolderTest : public ::testing::Test
{
protected:
    HolderTest() : server(BREVANE_TEST_FIXTURES "/demo")
    {
        CredentialStore::setInstance(&keychain);
        FileReader::reset();
        settings.config([&](FileReader::Settings &s) {
            s.apiBaseUrl = server.baseUrl();
            s.storeId = QStringLiteral("ST01");
        });
        awaitTask(keychain.write(PreferenceKeys::USER_TOKEN,
                                 QString::fromStdString(server.issueToken("S001"))));
    }
    ~HolderTest() override
    {
        AppData::instance().brandNo.reset();
        CredentialStore::setInstance(nullptr);
    }

    // Every state the holder announces from now on.
    template <class B> auto record(B &bloc) { return recordStates(bloc); }

    ScopedSettings settings;
    TempAppEnv files;
    InMemoryCredentialStore keychain;
    StoreServer server;
    ErrorStreamProbe alerts;
};

} // namespace brevane::test
