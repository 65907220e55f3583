#include "app/domain/table/time_table.h"

namespace brevane {

TimeTable TimeTable::fromJson(const Json &j)
{
    TimeTable t;
    t.timekbn = json::optString(j, "timekbn");
    t.timeno = json::optString(j, "timeno");
    t.timenm = json::optString(j, "timenm");
    t.sttime = json::optString(j, "sttime");
    t.edtime = json::optString(j, "edtime");
    t.udate = json::optString(j, "udate");
    return t;
}

Json TimeTable::toJson() const
{
    Json j = Json::object();
    j["timekbn"] = json::str(timekbn);
    j["timeno"] = json::str(timeno);
    j["timenm"] = json::str(timenm);
    j["sttime"] = json::str(sttime);
    j["edtime"] = json::str(edtime);
    j["udate"] = json::str(udate);
    return j;
}

QString TimeTable::getRangeTime() const
{
    const QString head = timenm + QStringLiteral("  [");
    bool ok = false;
    const int endHour = edtime.left(2).toInt(&ok);
    if (sttime.size() < 2 || edtime.size() < 2 || !ok)
        return head + sttime + QLatin1Char('-') + edtime + QLatin1Char(']');
    const QString end = endHour >= 24
                            ? QStringLiteral("%1").arg(endHour - 24, 2, 10, QLatin1Char('0'))
                            : QString::number(endHour);
    return head + sttime.left(2) + QLatin1Char(':') + sttime.mid(2) + QLatin1Char('-') + end +
           QLatin1Char(':') + edtime.mid(2) + QLatin1Char(']');
}

} // namespace brevane
