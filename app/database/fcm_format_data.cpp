/*
 * Filters a kitchen-status push down to the lines whose stamp is newer than the one stored for
 * their key. The push is decoded first, then the stored stamps are read, the lines are compared in
 * order, and the new stamps are written in one transaction before the status is returned. A
 * standard exception on the way is logged and gives no status.
 */
#include "app/database/fcm_format_data.h"
#include "app/database/database_log.h"

#include "app/core/pipe.h"
#include "app/core/push_message.h"

#include <QDebug>
#include <QHash>
#include <QSet>

namespace brevane {

namespace {

// Throws instead of falling back to 0, so one unreadable stamp, in the push or in the database,
// rejects the whole push.
qint64 stampOf(const QString &text, const char *what)
{
    bool ok = false;
    const qint64 stamp = text.toLongLong(&ok);
    if (!ok)
        throw DecodeError(what,
                          "update stamp \"" + text.toStdString() + "\" is not a whole number");
    return stamp;
}

} // namespace

std::optional<FCMCookingStatus> FCMFormatData::messageDataToObject(const QVariantMap &data,
                                                                   const QString &databasePath)
{
    try {
        Json message = Json::object();
        for (auto it = data.cbegin(); it != data.cend(); ++it)
            message[it.key().toStdString()] = jsonOfVariant(it.value());
        const QVariant menuText = data.value(QStringLiteral("menu_list"));
        // The list arrives as JSON text inside the map. A missing key gives an invalid QVariant,
        // which fails this check too.
        if (menuText.typeId() != QMetaType::QString)
            throw DecodeError("menu_list", "expected the JSON text of a list");
        Json menuList = Json::parse(menuText.toString().toStdString());
        if (!menuList.is_array())
            json::wrongKind("menu_list", "list", menuList);
        // Puts the parsed list in place of its text before the whole message is decoded.
        message["menu_list"] = std::move(menuList);
        FCMCookingStatus status = FCMCookingStatus::fromJson(message);

        QStringList keys;
        keys.reserve(status.menuList.size());
        for (const MenuStatusCooking &item : status.menuList)
            keys.append(item.key);

        DatabaseHandler handler(databasePath);
        handler.getDb();
        QHash<QString, qint64> known;
        // Kept apart from `known`, which also gains the keys of this push: only keys already in
        // the database may go to `updates`.
        QSet<QString> stored;
        for (const CookingStatusLocal &row : handler.retrieveCookingStatus(keys)) {
            known.insert(row.key, stampOf(row.updateAt, "updateAt"));
            stored.insert(row.key);
        }

        const qint64 today = Pipe::nowDateFormatNumber();
        QList<MenuStatusCooking> kept;
        // The row to write for each changed key (the newest stamp wins), in first-seen order.
        QList<CookingStatusLocal> updates;
        QList<CookingStatusLocal> inserts;
        // Position of a key's row in its target list. One map serves both lists, because `stored`
        // does not change and a key therefore always goes to the same list.
        QHash<QString, qsizetype> pendingIndex;
        for (const MenuStatusCooking &item : status.menuList) {
            const qint64 stamp = stampOf(item.updateAt, "update_at");
            const auto seen = known.constFind(item.key);
            // With 5 stored, lines stamped 5, 7, 6 and 8 for one key keep 7 and 8, and the row
            // written holds 8.
            if (seen != known.cend() && *seen >= stamp)
                continue;
            known.insert(item.key, stamp);
            kept.append(item);
            const CookingStatusLocal row{item.key, item.updateAt, today};
            QList<CookingStatusLocal> &target = stored.contains(item.key) ? updates : inserts;
            const auto pending = pendingIndex.constFind(item.key);
            if (pending != pendingIndex.cend()) {
                target[*pending] = row;
            } else {
                pendingIndex.insert(item.key, target.size());
                target.append(row);
            }
        }

        // The updates must run before the clean-up: they give old rows today's date. Cleaning
        // first could delete such a row, and its update would then change nothing and lose the
        // stamp.
        handler.inTransaction([&] {
            for (const CookingStatusLocal &row : updates)
                handler.updateCookingStatus(row);
            handler.insertCookingStatus(inserts);
            handler.deleteCookingStatusDaysPast();
        });

        status.menuList = kept;
        return status;
    } catch (const std::exception &e) {
        qCWarning(lcDatabase).noquote() << "Could not read the cooking-status push:" << e.what();
        return std::nullopt;
    }
}

} // namespace brevane
