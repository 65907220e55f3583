#pragma once

#include "app/database/database_handler.h"
#include "app/domain/cooking/fcm_cooking_status.h"

#include <QVariantMap>

#include <optional>

namespace brevane {

// Turns the data of a kitchen-status push into the changed lines the waiter has not been told
// about yet, and remembers them in the local database.
class FCMFormatData
{
public:
    // The push's status with only the lines that are new, or newer than the stamp stored for
    // their key, in the order they came; those lines' stamps are stored with today's date and
    // rows older than yesterday are cleared, all in one transaction. A line that comes twice in
    // one push is told once per newer stamp, and the newest stamp is the one stored. None (and
    // nothing written) when the data cannot be read: no or malformed "menu_list", a stamp that
    // is not a whole number, or a database failure; the reason goes to the console.
    static std::optional<FCMCookingStatus>
    messageDataToObject(const QVariantMap &data,
                        const QString &databasePath = DatabaseHandler::defaultPath());
};

} // namespace brevane
