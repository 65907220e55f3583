#pragma once

#include "app/core/json_support.h"
#include "app/network/api_client.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace brevane {

// A stored table setting is not of its type.
class SettingTypeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The base of every repository that sends a store, POS or brand code. A handheld's stored
// settings come first, then the terminal's config.json, so no repository looks at the platform
// itself. It keeps no state of its own.
// `value` as one path segment: percent-encoded, so a code holding "/", "?", "&" or a blank can
// neither reach another endpoint nor add a query pair.
QString pathSegment(const QString &value);

class BasePosRepository
{
public:
    virtual ~BasePosRepository() = default;

    // What every repository shares, one value: readers take settings(), a snapshot; a change
    // builds a new value and swaps it in whole.
    struct Settings
    {
        // The brand of the current POS, set after each successful POS information fetch (the
        // record's brand_id, "" when it has none); absent before the first one.
        std::optional<QString> currentBrandId;
        // The time an operation's REST client allows for connecting to the store server. One
        // value for every repository that builds its client with createClient(); tests shorten
        // it.
        std::chrono::milliseconds connectTimeout = ApiClient::kDefaultConnectTimeout;
        // Once connected, the time allowed for the whole reply; tests shorten it too.
        std::chrono::milliseconds replyTimeout = ApiClient::kDefaultReplyTimeout;
        // The most a reply may hold, by what it answers; tests make them small.
        ApiClient::ReplyCaps replyCaps;
    };
    // The current value; the snapshot keeps its values while it is held.
    static std::shared_ptr<const Settings> settings();
    // Takes `next` as the settings, in one step.
    static void setSettings(Settings next);
    // Takes a copy of the current settings edited by `change`, in one step.
    static void changeSettings(const std::function<void(Settings &)> &change);

    // The handheld's stored store number, else config.json's STORE_ID, else "".
    QString getStoreNo() const;
    // The handheld's stored POS number, else config.json's POS_NO, else "".
    QString getPosNo() const;
    // With `useStoredBrand`: the handheld's stored brand, or "" when none is stored. Without:
    // currentBrandId.
    std::optional<QString> getBrandNo(bool useStoredBrand) const;
    // The terminal's own brand: the stored brand on a handheld, the current POS's brand on the
    // desktop; "" when that is unknown.
    QString getTerminalBrandNo() const;
    // {"LIMIT_TIME": whole number or null, "CHANGE_TABLE": boolean or null} from the
    // preferences; both keys are always present. Throws SettingTypeError when a stored value is
    // of another type.
    QCoro::Task<Json> getSetting() const;

    // The REST client of one operation: the store server's address and the bearer token, as
    // ApiClient::create gives them, with connectTimeout, replyTimeout and replyCaps.
    static QCoro::Task<ApiClient> createClient();
};

} // namespace brevane
