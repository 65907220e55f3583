#pragma once

#include "app/core/json_support.h"
#include "tests/support/store_server/store_server.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace brevane::test {

// `verb` with `body` to `path` (below the server's address, "/api/..."), straight to the store
// server as another terminal signed in as `staff` sends it: the reply's JSON (null when it is not
// JSON) when the server answered 200, none otherwise.
std::optional<Json> askServerAs(StoreServer &server, const char *staff, const QByteArray &verb,
                                const QString &path, const Json &body);

} // namespace brevane::test
