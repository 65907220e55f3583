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

// Another terminal of store ST01 recalls the receipt `checkNumber` of the order `sequence` opened
// on `openDate` (reason R02): the order is open again on its table. False when it was refused.
bool recallAtAnotherTerminal(StoreServer &server, const char *openDate, qint64 checkNumber,
                             qint64 sequence);

} // namespace brevane::test
