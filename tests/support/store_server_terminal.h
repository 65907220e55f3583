#pragma once

#include "app/core/credential_store.h"
#include "app/core/file_reader.h"
#include "app/core/preference_keys.h"
#include "tests/support/scoped_settings.h"
#include "tests/support/store_server/store_server.h"
#include "tests/support/test_env.h"

#include <string>

namespace brevane::test {

// Points the terminal (store ST01, POS 01) at the stand-in store server for the scope of
// `settings` and keeps a token of `staffCode` in `keychain`, as after that staff member signed in.
inline void connectToStoreServer(ScopedSettings &settings, StoreServer &server,
                                 CredentialStore &keychain, const std::string &staffCode = "S01")
{
    settings.config([&](FileReader::Settings &s) {
        s.apiBaseUrl = server.baseUrl();
        s.storeId = QStringLiteral("ST01");
        s.posNo = QStringLiteral("01");
    });
    awaitTask(keychain.write(PreferenceKeys::USER_TOKEN,
                             QString::fromStdString(server.issueToken(staffCode))));
}

} // namespace brevane::test
