#pragma once

#include "app/core/json_support.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QString>

#include <optional>

namespace brevane {

// A staff member as the store server describes it. The authority is a level held as text
// (80 manager, 70 leader, 50 cashier, 30 order taker); it is the one rule behind every guarded
// control. Staff are told apart by their code alone. The server's staff record also carries the
// password, which this record never holds or writes.
struct User
{
    std::optional<QString> code;
    QString name;
    QString displayName;
    QString gender;
    QString workType;
    QString joinDate;
    QString leaveDate;
    QString staffType;
    QString updatedAt;
    QString authority;
    // Time of the last sign-in: UTC when the server's text named a zone, local time otherwise.
    std::optional<QDateTime> logTime;
    // The microseconds within logTime's millisecond, so the time is written back to the digit.
    int logTimeMicroseconds = 0;

    static User fromJson(const Json &j);
    Json toJson() const;

    // The authority read as a whole decimal number (signed, blanks around it allowed); any other
    // text, the empty one included, is level 0.
    qint64 authorityLevel() const;
    bool isHavePermission(qint64 level) const { return authorityLevel() >= level; }
    // "Manager", "Leader", "Cashier", "Order" or "Other", from the authority level.
    QString getUserRoleName() const;

    bool operator==(const User &other) const;
};

size_t qHash(const User &r, size_t seed = 0);

} // namespace brevane
