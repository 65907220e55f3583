#pragma once

#include "app/core/json_support.h"

#include <QString>

namespace brevane {

// One time band of the menu. Times are four digits, hour and minute; an end hour from 24 on
// belongs to the next day. Bands are told apart by identity, not by value.
struct TimeTable
{
    QString timekbn;
    QString timeno;
    QString timenm;
    QString sttime;
    QString edtime;
    QString udate;

    static TimeTable fromJson(const Json &j);
    Json toJson() const;

    // The band's label: "Lunch  [11:00-14:30]". An end past midnight reads as the next day's
    // hour with two digits (2530 gives 01:30); an earlier end hour drops its leading zero (0930
    // gives 9:30). A band whose times are too short or whose end hour is not a number shows its
    // times as they are.
    QString getRangeTime() const;
};

} // namespace brevane
