/*
 * Checks the records behind the floor plan and the time bands. TimeTable builds a display label
 * from its raw start and end texts; the others are decoded, dumped and compared. Absent or null
 * keys become defaults and are still written, in a fixed key order, while wrong kinds throw.
 */
#include "app/domain/table/region.h"
#include "app/domain/table/t_order_table.h"
#include "app/domain/table/table_area.h"
#include "app/domain/table/time_table.h"

#include "tests/unit/domain_records/qt_printers.h"

#include <gtest/gtest.h>

using namespace brevane;

namespace {

TEST(TimeTable, RangeLabel)
{
    struct Case
    {
        const char *start;
        const char *end;
        const char *label;
    };
    // End hours of 24 and above wrap past midnight: 2530 gives 25 - 24 = 1, shown as 01:30. An end
    // of 0930 drops its leading zero, but a start of 0600 keeps it. If either time is unreadable
    // both are shown raw, so 1100 gets no colon beside an empty end.
    const Case cases[] = {
        {"1100", "1430", "Lunch  [11:00-14:30]"},
        {"2200", "2530", "Lunch  [22:00-01:30]"},
        {"0600", "0930", "Lunch  [06:00-9:30]"},
        {"1800", "2400", "Lunch  [18:00-00:00]"},
        // Times the label cannot read are shown as they came, never a failure.
        {"9", "2530", "Lunch  [9-2530]"},
        {"1100", "", "Lunch  [1100-]"},
        {"1100", "xx30", "Lunch  [1100-xx30]"},
    };
    for (const Case &c : cases) {
        TimeTable band;
        band.timenm = QStringLiteral("Lunch");
        band.sttime = QString::fromLatin1(c.start);
        band.edtime = QString::fromLatin1(c.end);
        EXPECT_EQ(band.getRangeTime(), QString::fromLatin1(c.label)) << c.start << "-" << c.end;
    }
}

TEST(FloorRecords, DefaultsAndKeyOrder)
{
    EXPECT_EQ(TimeTable::fromJson(Json::parse(R"({"timeno": "1", "udate": null})")).toJson().dump(),
              R"({"timekbn":"","timeno":"1","timenm":"","sttime":"","edtime":"","udate":""})");
    EXPECT_EQ(TOrderTable::fromJson(Json::parse(R"({"order_sequence": null})")).toJson().dump(),
              R"({"order_sequence":0,"open_date":"","table_code":"","table_name":"",)"
              R"("external_tablename":""})");
    // A fractional sequence is refused, not truncated to 1.
    EXPECT_THROW(TOrderTable::fromJson(Json::parse(R"({"order_sequence": 1.5})")), DecodeError);
    const TableArea area = TableArea::fromJson(Json::parse(
        R"({"tag_number": "1", "tag_name": "Hall", "area_width": 800, "area_height": 600})"));
    EXPECT_EQ(area.toJson().dump(),
              R"({"tag_number":"1","tag_name":"Hall","area_width":800,"area_height":600,)"
              R"("ground_image":"","layout_image":""})");
    // Decoding the written form must give an equal record, so writing loses nothing that equality
    // looks at.
    EXPECT_EQ(TableArea::fromJson(area.toJson()), area);
    EXPECT_THROW(TableArea::fromJson(Json::parse(R"({"area_width": "800"})")), DecodeError);
    const Region region = Region::fromJson(Json::parse(R"({"race": "JP", "race_name": "Japan"})"));
    EXPECT_EQ(region.toJson().dump(), R"({"race":"JP","race_name":"Japan"})");
    // The name counts in equality, even when the race code matches.
    EXPECT_NE(region, Region::fromJson(Json::parse(R"({"race": "JP"})")));
}

} // namespace
