#pragma once

#include "app/core/json_support.h"

#include <QString>

namespace brevane {

// The handheld's display preferences that survive a restart: which of a product's names the
// order screens show, and the time window of the reservation list. A plain record without value
// comparison: every change makes a new one.
struct MobileSettingData
{
    // "short_name", "above_short_name" or "menu_name".
    QString columnDisplayName = QStringLiteral("short_name");
    qint64 beforeMinus = 30; // minutes before now from which reservations are listed
    qint64 afterMinus = 30;  // minutes after now up to which reservations are listed

    // {"columnDisplayName", "beforeMinus", "afterMinus"}, exactly these three.
    Json toJson() const;
    // Needs all three keys, a text and two whole numbers; throws DecodeError naming the key.
    static MobileSettingData fromJson(const Json &json);

    // A new record with the values of `changes` (an object of field names) where a key is present
    // and not null, and this record's values elsewhere; other keys are ignored. Throws
    // DecodeError naming the key for a value of the wrong kind (a text for columnDisplayName,
    // whole numbers for the minutes), and for `changes` that is not an object.
    MobileSettingData assign(const Json &changes) const;
};

} // namespace brevane
