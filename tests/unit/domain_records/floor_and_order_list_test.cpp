/*
 * Pins down how tables, order headers and the day's order list are decoded, displayed, compared
 * and written back. Most cases build a record from a short JSON text, so absent keys exercise the
 * decoding defaults and wrong values must raise DecodeError. Equality is narrower than the record
 * for these types, so several tests change fields on purpose to show which of them count. Where
 * key order matters, keysOf is compared with the written form.
 */
#include "app/core/common_color.h"
#include "app/domain/order_list/order_list_information.h"
#include "app/domain/table/table.h"
#include "tests/support/json_keys.h"

#include "tests/unit/domain_records/qt_printers.h"

#include <gtest/gtest.h>

using namespace brevane;

namespace {

using brevane::test::keysOf;

TEST(Table, StatusKeepAndColours)
{
    // With no table_status both the shown and the server status start as Escort, and keep() leaves
    // such a table unchanged.
    Table table = Table::fromJson(Json::parse(R"({"table_code": "T1", "table_name": "1"})"));
    EXPECT_EQ(table.status, TableStatus::Escort);
    EXPECT_EQ(table.serverStatus, TableStatus::Escort);
    table.keep();
    EXPECT_EQ(table.status, TableStatus::Escort);

    Table ready = Table::fromJson(Json::parse(R"({"table_code": 12, "table_status": "Ready"})"));
    // keep() works as a toggle on the shown status: Ready becomes Keep, and the next call returns
    // it to Ready. serverStatus stays Ready meanwhile, so the server's value is not lost.
    ready.keep();
    EXPECT_EQ(ready.status, TableStatus::Keep);
    EXPECT_EQ(ready.serverStatus, TableStatus::Ready);
    EXPECT_EQ(ready.getColorHeader(), CommonColor::tableReserved);
    ready.keep();
    EXPECT_EQ(ready.status, TableStatus::Ready);
    EXPECT_EQ(ready.getColorHeader(), CommonColor::tableReady);
    EXPECT_EQ(ready.toString(), QStringLiteral("Table id: 12"));
    // A table without an id prints the word null instead of an empty text.
    EXPECT_EQ(Table().toString(), QStringLiteral("Table id: null"));

    const auto colour = [](TableStatus status) {
        Table t;
        t.status = status;
        return t.getColorHeader();
    };
    EXPECT_EQ(colour(TableStatus::busy), 0xFFEFEBE9u);
    EXPECT_EQ(colour(TableStatus::clearing), 0xFFBCAAA4u);
    EXPECT_EQ(colour(TableStatus::PrintCheck), colour(TableStatus::CheckBill));
    EXPECT_EQ(colour(TableStatus::tto_check), CommonColor::ttcheck);
}

TEST(Table, DecodingAndEquality)
{
    // The names carry their own JSON quotes so that a bare null can be spliced into the same text.
    // All three decode to "~" and are written back as "~", so the server's original spelling does
    // not survive a round trip.
    for (const char *name : {R"("SHARING_TABLE")", R"("")", "null"}) {
        const Table shared = Table::fromJson(
            Json::parse(std::string(R"({"table_code": "S", "table_name": )") + name + "}"));
        EXPECT_EQ(shared.name, QStringLiteral("~")) << name;
        EXPECT_EQ(shared.toJson()["table_name"], "~");
    }
    // Status names are case-sensitive, an order cannot be plain text, and a position must be a
    // whole number.
    EXPECT_THROW(Table::fromJson(Json::parse(R"({"table_status": "ready"})")), DecodeError);
    EXPECT_THROW(Table::fromJson(Json::parse(R"({"order": "none"})")), DecodeError);
    EXPECT_THROW(Table::fromJson(Json::parse(R"({"table_pos_x": 1.5})")), DecodeError);

    const Json placed = Json::parse(R"({"table_code": "T1", "table_name": "1",
        "table_status": "Order", "area_code": "A", "table_pos_x": 10, "table_width": 80,
        "tag_number": "1"})");
    Json moved = placed;
    moved["table_pos_x"] = 300;
    moved["table_width"] = 120;
    moved["tag_number"] = "2";
    // Position, width and tag number lie outside equality, and qHash has to agree, or equal tables
    // would land apart in a hash container. The area code does count, as the next change shows.
    EXPECT_EQ(Table::fromJson(placed), Table::fromJson(moved));
    EXPECT_EQ(qHash(Table::fromJson(placed)), qHash(Table::fromJson(moved)));
    moved["area_code"] = "B";
    EXPECT_NE(Table::fromJson(placed), Table::fromJson(moved));
    EXPECT_NE(Table::fromJson(placed), Table::fromJson(Json::parse(R"({"table_name": "1",
        "table_status": "Order", "area_code": "A"})")));

    const Table table = Table::fromJson(placed);
    // Keys absent from the input are written too, in this fixed order, with a missing order as
    // null.
    EXPECT_EQ(
        keysOf(table.toJson()),
        (std::vector<std::string>{"table_code", "table_name", "table_status", "table_type",
                                  "tag_number", "tag_name", "area_code", "area_name", "order",
                                  "table_pos_x", "table_pos_y", "table_width", "table_height"}));
    EXPECT_TRUE(table.toJson()["order"].is_null());
    EXPECT_EQ(Table::fromJson(table.toJson()), table);
}

TEST(OrderHeader, DecodingDefaults)
{
    const OrderHeader shared = OrderHeader::fromJson(
        Json::parse(R"({"table_code": "T9", "table_name": "SHARING_TABLE", "order_sequence": 5})"));
    EXPECT_EQ(shared.tableName, QStringLiteral("~"));
    // The header builds its table from its own flat keys; no nested table object was sent.
    ASSERT_TRUE(shared.table.has_value());
    EXPECT_EQ(shared.table->name, QStringLiteral("~"));
    EXPECT_EQ(shared.table->idText(), QStringLiteral("T9"));
    EXPECT_EQ(shared.getDisplayTableName(), QStringLiteral("~"));
    EXPECT_EQ(OrderHeader::fromJson(Json::object()).tableName, QStringLiteral("~"));

    const OrderHeader decoded = OrderHeader::fromJson(Json::object());
    // Decoding and constructing differ: an empty object gives one guest and the name "~", while
    // the key constructor below leaves the guest count at 0 and the name unset. Display falls back
    // to "~" either way.
    EXPECT_EQ(decoded.guest, 1);
    EXPECT_EQ(decoded.orderStatus, OrderStatus::Ready);
    EXPECT_EQ(decoded.printStatus, PrintStatus::Null);
    EXPECT_EQ(decoded.orderBy, QStringLiteral("0"));
    const OrderHeader byKeys(QStringLiteral("20260115"), 7, QStringLiteral("S1"),
                             QStringLiteral("T1"));
    EXPECT_EQ(byKeys.guest, 0);
    EXPECT_FALSE(byKeys.tableName.has_value());
    EXPECT_EQ(byKeys.getDisplayTableName(), QStringLiteral("~"));

    // One fault per text: two unknown status names, a fractional sequence, a number among table
    // names, and a count sent as text.
    for (const char *bad : {R"({"order_status": "Open"})", R"({"print_status": "printed"})",
                            R"({"order_sequence": 5.5})", R"({"internal_tablenames": ["a", 1]})",
                            R"({"guest": "2"})"}) {
        EXPECT_THROW(OrderHeader::fromJson(Json::parse(bad)), DecodeError) << bad;
    }

    const Json out = decoded.toJson();
    EXPECT_EQ(out.size(), 54u);
    EXPECT_EQ(keysOf(out).front(), "id");
    EXPECT_EQ(keysOf(out).back(), "is_joined_table");
    // The enumerator named Null is written as the text "Null", unlike the unset sequence number,
    // which becomes a real JSON null.
    EXPECT_EQ(out["print_status"], "Null");
    EXPECT_EQ(out["order_status"], "Ready");
    EXPECT_TRUE(out["order_sequence"].is_null());
    EXPECT_EQ(OrderHeader::fromJson(out), decoded);
}

TEST(OrderHeader, RowTexts)
{
    const auto header = [](const char *text) { return OrderHeader::fromJson(Json::parse(text)); };
    // Numbers are padded to three digits but never cut: 5 gives 005, 4321 stays whole, and a
    // missing number reads as zero.
    EXPECT_EQ(header(R"({"order_sequence": 5})").getOrderNumberFormat(), QStringLiteral("005"));
    EXPECT_EQ(header(R"({"order_sequence": 120})").getOrderNumberFormat(), QStringLiteral("120"));
    EXPECT_EQ(header(R"({"order_sequence": 4321})").getOrderNumberFormat(), QStringLiteral("4321"));
    EXPECT_EQ(header(R"({})").getOrderNumberFormat(), QStringLiteral("000"));

    // With both flags set on an Escort order the conflict wins over the mapping. A Paid order
    // ignores both flags and shows its own status.
    const OrderHeader bothFlags =
        header(R"({"order_status": "Escort", "is_mapping_tc": true, "is_conflict_tc": true})");
    EXPECT_EQ(bothFlags.getOrderStatusString(), QStringLiteral("tablecheck_conflict"));
    EXPECT_EQ(bothFlags.getOrderStatusColor(), OrderStatusColor::isConflictTC);
    EXPECT_EQ(header(R"({"order_status": "Escort", "is_mapping_tc": true})").getOrderStatusString(),
              QStringLiteral("tablecheck"));
    EXPECT_EQ(header(R"({"order_status": "Paid", "is_mapping_tc": true, "is_conflict_tc": true})")
                  .getOrderStatusString(),
              QStringLiteral("Paid"));
    EXPECT_EQ(header(R"({"order_status": "tto_check"})").getOrderStatusString(),
              QStringLiteral("tto_check"));
    // No status decodes as Ready, which is coloured as reserved.
    EXPECT_EQ(header(R"({})").getOrderStatusColor(), OrderStatusColor::reserved);
    EXPECT_EQ(header(R"({"order_status": "CheckBill"})").getOrderStatusColor(),
              CommonColor::printCheck);

    EXPECT_EQ(header(R"({"is_mapping_tc": true, "external_tablenames": ["A1", "A2"],
                         "table_name": "3", "internal_tablenames": ["4"]})")
                  .getDisplayTableName(),
              QStringLiteral("A1,A2 ~ 3,4"));
    EXPECT_EQ(header(R"({"is_conflict_tc": true})").getDisplayTableName(),
              QStringLiteral(" ~ ???"));
    EXPECT_EQ(
        header(R"({"table_name": "3", "internal_tablenames": ["4", "5"]})").getDisplayTableName(),
        QStringLiteral("3,4,5"));
    // The dash appears only when there is a guest name to follow it; an empty one counts as none.
    EXPECT_EQ(header(R"({"table_name": "3", "full_name": "Ann Lee"})").getOrderTitle(),
              QStringLiteral("3 - Ann Lee"));
    EXPECT_EQ(header(R"({"table_name": "3", "full_name": ""})").getOrderTitle(),
              QStringLiteral("3"));

    // The four digits 1305 are split into 13:05. The same payment on a take_out order gives an
    // empty text.
    EXPECT_EQ(
        header(R"({"order_type": "eat_in", "is_paid": true, "pay_at": "1305"})").getFinishTime(),
        QStringLiteral("Paid 13:05"));
    EXPECT_EQ(
        header(R"({"order_type": "take_out", "is_paid": true, "pay_at": "1305"})").getFinishTime(),
        QString());
}

TEST(OrderHeader, EqualityAndTheDayList)
{
    const OrderHeader a = OrderHeader::fromJson(Json::parse(
        R"({"id": null, "order_sequence": 3, "table_name": "1", "staff_name": "Ann",
            "order_status": "Order", "tip": 5})"));
    OrderHeader b = OrderHeader::fromJson(Json::parse(
        R"({"id": "", "order_sequence": 3, "table_name": "1", "staff_name": "Bo",
            "order_status": "Keep", "tip": 9})"));
    // A null id equals an empty one, and staff name, status and tip do not take part in equality.
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    // Selection does take part, so a header that differs by nothing else still compares as
    // changed.
    b.selected = true;
    EXPECT_NE(a, b);

    const OrderListInformation day = OrderListInformation::fromJson(Json::parse(
        R"({"order_list": [{"order_sequence": 1}, {"order_sequence": 2}], "order_total": 3000,
            "net_sales": 2500})"));
    EXPECT_EQ(day.orderList.size(), 2);
    // The order list and the two totals are outside equality, so a filled day equals a default
    // one. Code that compares days to detect a change would miss these fields.
    EXPECT_EQ(day, OrderListInformation{});
    EXPECT_EQ(keysOf(day.toJson()),
              (std::vector<std::string>{"order_list", "order_total", "net_sales", "flash_total"}));
    EXPECT_THROW(OrderListInformation::fromJson(Json::parse(R"({"order_list": [3]})")),
                 DecodeError);
}

} // namespace
