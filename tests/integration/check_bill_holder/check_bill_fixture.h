#pragma once

#include "app/application/check_bill/check_bill_bloc.h"
#include "tests/support/settling_holder_test.h"

#include <string>
#include <vector>

namespace brevane::test {

template <class S> bool isCheckBillState(const CheckBillState &state)
{
    return holds_alternative<S>(state);
}

// The code doubles as name and promotion id. Without a subType, promotion_sub_type is sent as
// null, not left out.
inline Json checkBillPromotionJson(const std::string &type, const std::string &code,
                                   Json subType = Json(), double value = 0)
{
    return Json{{"payment_type", type},   {"payment_code", code},  {"payment_name", code},
                {"payment_value", value}, {"value_type", "money"}, {"promotion_sub_type", subType},
                {"quantity", 1},          {"promotion_id", code}};
}

// The check-bill holder over the stand-in store server (see SettlingHolderTest).
class CheckBillHolderTest : public SettlingHolderTest<CheckBillBloc>
{
protected:
    void makeHolder(QList<Order> orders, QList<AppFeature> features = {}, Pos pos = {})
    {
        watch(makeBloc<CheckBillBloc>(User{}, std::move(orders), std::move(pos),
                                      std::move(features)));
    }

    // Opens the screen and waits until the opening has ended.
    void open(QList<Order> orders, QList<AppFeature> features = {}, Pos pos = {})
    {
        makeHolder(std::move(orders), std::move(features), std::move(pos));
        send(CheckBillOpenRequest{0});
    }

    void openCategory(const QString &type) { send(CheckBillOpenCategoryRequest{type}); }

    // Take from as seen->size() before sending an event, so that only later states are returned; 0
    // gives the whole recording.
    std::vector<std::string> namesSince(size_t from) const
    {
        std::vector<std::string> names;
        for (size_t i = from; i < seen->size(); ++i)
            names.push_back(checkBillStateName((*seen)[i]).toStdString());
        return names;
    }

    // "METHOD /pos/..." of every request the server saw.
    std::vector<std::string> requestLines()
    {
        std::vector<std::string> lines;
        // Cutting at the last "/pos/" turns "/api/pos/order/" into "/pos/order/". A path without
        // "/pos/" would make substr throw std::out_of_range.
        for (const auto &r : server.requests().all())
            lines.push_back(r.method + " " + r.path.substr(r.path.rfind("/pos/")));
        return lines;
    }
};

} // namespace brevane::test
