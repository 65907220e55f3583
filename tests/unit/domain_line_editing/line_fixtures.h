#pragma once

// Small builders for the line-editing tests: sent lines are decoded from the JSON the store server
// sends, exactly as an order reply is read; new lines are built the way order entry builds them.

#include "app/domain/order/order.h"
#include "app/domain/order/order_item.h"
#include "tests/unit/domain_records/qt_printers.h"

#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace brevane::test {

inline const QString kStore = QStringLiteral("S01");
inline const QString kPos = QStringLiteral("P02");
inline const QString kOpenDate = QStringLiteral("20260115");

// One line as the server holds it.
inline Json sentLineJson(const std::string &code, qint64 quantity, qint64 turn, qint64 line,
                         double price = 100)
{
    return Json{{"store_code", "S01"},
                {"primary_pos_code", "P01"},
                {"pos_code", "P01"},
                {"open_date", "20260115"},
                {"order_sequence", 7},
                {"order_turn", turn},
                {"order_line", line},
                {"parent_code", ""},
                {"quantity", quantity},
                {"price", price},
                {"price_exclude_vat", price / 1.1},
                {"total_price", price * static_cast<double>(quantity)},
                {"total_price_exclude_vat", price / 1.1 * static_cast<double>(quantity)},
                {"order_time", "1130"},
                {"print_status", "Success"},
                {"printkb", "0"},
                {"menu_code", code},
                {"tax_type", "price_after_tax"},
                {"is_new", false},
                {"menu_name", "Dish " + code},
                {"printout", "Print"},
                {"toppings", Json::array()},
                {"topping_type", "show"},
                {"from_order_turn", 0},
                {"from_order_line", 0},
                {"tax_code", "T10"},
                {"tax_name", "VAT 10%"},
                {"tax_value", 10}};
}

// A topping line of a sent line, in option group `group`.
inline Json sentToppingJson(const std::string &code, qint64 quantity, qint64 turn, qint64 line,
                            double price, std::optional<qint64> group,
                            const std::string &parentCode)
{
    Json j = sentLineJson(code, quantity, turn, line, price);
    j["parent_code"] = parentCode;
    j["topping_gyono"] = group ? Json(*group) : Json(nullptr);
    return j;
}

// A reduction the server holds: `quantity` is negative and the line points at (fromTurn, fromLine).
inline Json sentReductionJson(const std::string &code, qint64 quantity, qint64 turn, qint64 line,
                              qint64 fromTurn, qint64 fromLine)
{
    Json j = sentLineJson(code, quantity, turn, line);
    j["from_order_turn"] = fromTurn;
    j["from_order_line"] = fromLine;
    j["reason_code"] = "R1";
    return j;
}

inline OrderItem sent(const Json &j)
{
    return OrderItem::fromJson(j);
}

inline std::shared_ptr<Product> makeProduct(const QString &code, double price,
                                            std::optional<qint64> stock = std::nullopt)
{
    auto p = std::make_shared<Product>();
    p->code = code;
    p->name = QStringLiteral("Dish ") + code;
    p->price = price;
    p->taxType = QStringLiteral("price_after_tax");
    p->taxCode = QStringLiteral("T10");
    p->taxName = QStringLiteral("VAT 10%");
    p->taxValue = 10;
    p->remainingQuantity = stock;
    return p;
}

// A line just chosen from the catalog: it shares the catalog's product, so stock counted back
// into the line's product shows in the catalog.
inline OrderItem newLine(const std::shared_ptr<Product> &product, qint64 quantity)
{
    OrderItem line;
    line.menuCode = product->code;
    line.menuName = product->name;
    line.quantity = quantity;
    line.isNew = true;
    line.isNegative = quantity < 0;
    line.price = product->price;
    line.priceExcludeVat = product->price / 1.1;
    line.totalPrice = line.price * static_cast<double>(quantity);
    line.totalPriceExcludeVat = line.priceExcludeVat * static_cast<double>(quantity);
    line.product = product;
    line.taxType = product->taxType;
    line.taxCode = product->taxCode;
    line.taxName = product->taxName;
    line.taxValue = product->taxValue;
    line.storeId = kStore;
    line.posId = kPos;
    line.primaryPosId = kPos;
    line.date = kOpenDate;
    return line;
}

inline Order openOrder(QList<OrderItem> lines = {})
{
    Order order;
    order.storeId = kStore;
    order.primaryPosId = QStringLiteral("P01");
    order.posId = kPos;
    order.openDate = kOpenDate;
    order.orderCode = 7;
    order.items = std::move(lines);
    return order;
}

inline ReasonMessage reason(const QString &code)
{
    ReasonMessage r;
    r.reasonCode = code;
    r.reasonDetail = QStringLiteral("Reason ") + code;
    return r;
}

} // namespace brevane::test
