#pragma once

// The orders of the stand-in store server and their link to the floor, shared by every area that
// opens, changes, pays or lists orders. Everything lives in the server's documents:
//   "orders"  an array of orders, each exactly as the server hands it out (the object under
//             "result" of GET /pos/order/): "store_code", "open_date", "order_sequence" (a whole
//             number, counted per store and business date), "table_code", "order_status" (an
//             OrderStatus name), "is_paid", "is_deleted", "items" (the lines sent so far, each
//             with "order_turn" and "order_line"), "promotions", "customer", ...
//   "tables"  {"areas": [...], "tables": [...]}; a table on which an order is open holds the
//             server-only key "order_key" {"open_date", "order_sequence"}. Several tables may
//             hold the key of one order (a table opened together with others). Published tables
//             carry the whole order under "order" instead.
//   "order_joins"  one entry {"main", "joined", "tables"} per order joined into another: the
//             keys ({"open_date", "order_sequence"}) of both and the table codes the joined order
//             had, so a release gives them back. A joined order is "merge"; the main order
//             carries "is_joined_table" true.
// The functions take the object of all documents and run under the data lock (updateAll).

#include "app/core/json_support.h"
#include "tests/support/store_server/line_echo.h"

#include <string>
#include <vector>

namespace brevane::test::order_state {

// The order list, created empty when missing.
Json &orderList(Json &documents);
// The table with this code, or null.
Json *findTable(Json &documents, const std::string &tableCode);
// The order of this business date and sequence (a number or its text), or null.
Json *findOrder(Json &documents, const std::string &openDate, const Json &orderSequence);
// The order `table` is linked to, or null when the table is free.
Json *orderOfTable(Json &documents, const Json &table);
// Every table linked to `order`, in floor order.
std::vector<Json *> tablesOfOrder(Json &documents, const Json &order);

// The business date of the POS (its "open_date"), else that of the store's first POS, else "".
std::string businessDate(const Json &documents, const std::string &posCode);

// Whether two order sequences name the same order: 42 and "42" do.
bool sameSequence(const Json &a, const Json &b);

struct NewOrder
{
    std::string storeCode;
    std::string posCode;
    std::string openDate;
    std::vector<std::string> tableCodes; // the first one is the order's table
    std::int64_t guest = 1;
    std::string race;
    Json customer;    // null for none
    Json reservation; // null for none
    std::string status = "Order";
    std::string staffName; // who opened it, as the order list shows it
};

// The name the store shows for a staff member: the display name, else the full name; "" for an
// unknown code.
std::string staffDisplayName(const Json &documents, const std::string &staffCode);

// Appends a new order with the next sequence of its store and date and links its tables to it,
// giving them the order's status. The tables must exist.
Json &createOrder(Json &documents, const NewOrder &spec);

// Links `table` to `order` with `status`, or frees it with `status` (usually "Ready").
void linkTable(Json &table, const Json &order, const std::string &status);
void unlinkTable(Json &table, const std::string &status);
// A business day without orders yet: the demo's orders and receipts are dropped and their tables
// freed, so the next order takes sequence 1 and the next bill check number 1.
void startEmptyDay(Json &documents);

// Appends `lines` to the order as its next turn: each line gets the order's keys, the turn and
// its line number from 1, and the print status the kitchen gives it ("Success", or "Null" for a
// held line). A line that carries the turn and number of one the order holds, and is not marked
// "__all__", updates that line's print choice instead. The chosen option items of a new line
// are kept as its topping lines. How a new line's POS and order time are kept follows `echo`
// (LineEcho); `posCode` is the POS that sent the lines (the order's own POS when empty). Returns
// the turn number.
std::int64_t appendLines(Json &order, const Json &lines, const std::string &posCode = {},
                         LineEcho echo = LineEcho::Exact);

// A paid or checked bill's item discounts: each line of the order that the bill names by its
// "order_turn" and "order_line" takes the bill line's "promotions" (a bill nets reductions into
// the line they reduce, which keeps that line's numbers); the lines themselves stay as the
// kitchen got them.
void takeLinePromotions(Json &order, const Json &bill);

// Sets the order's totals from all the lines it holds, amounts rounded to `places` digits:
// "bill_total_price" (each line's price times its quantity, with its chosen option items and
// its topping lines) and "sotogokei" (the tax added on top of the lines priced before tax).
// The totals a terminal reckoned for a bill of the earlier lines and left on the order follow
// the lines too: the bill's total and what is due ("bill_total_price_exclude_promotions_and_
// include_tax", "due": the lines with the tax on top) and the added tax; its reductions, change
// and service charge were those of the earlier lines and are 0 until the next bill reckons them
// from the order's promotions again.
void recomputeTotals(Json &order, int places);
// What the lines the order holds come to, as "bill_total_price" gives it, without changing it.
double linesTotal(const Json &order, int places);
// What the lines of a read of the order come to: its own and those of the orders joined to it.
double linesTotalAsRead(Json &documents, const Json &order, int places);

// The table as GET /pos/tables/ answers it: without the link, with its order (or null).
Json publishedTable(Json &documents, const Json &table);

// The first table of the order as the reply of an opened table names it.
Json openedTableResult(const Json &order);

// {"open_date", "order_sequence"} of an order.
Json orderKeyOf(const Json &order);
// Whether two objects name the same order by open_date and order_sequence.
bool sameOrderKey(const Json &a, const Json &b);
// The join list, created empty when missing.
Json &joins(Json &documents);
// The orders joined into `main`, in join order.
std::vector<Json *> ordersJoinedTo(Json &documents, const Json &main);

} // namespace brevane::test::order_state
