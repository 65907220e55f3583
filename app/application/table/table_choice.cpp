/*
 * Decides which tables may be picked for an order and edits the caller's list of picks, matching
 * tables by their idText() rather than by pointer and keeping no state of its own.
 */
#include "app/application/table/table_choice.h"

#include "app/domain/table/table.h"

#include <algorithm>

namespace brevane::table_choice {

namespace {

// The sequence as text whether the server sent it as a number or as a text.
QString sequenceText(const Json &code)
{
    if (code.is_string())
        return QString::fromStdString(code.get<std::string>());
    // Tested before is_number(), which also holds for integers: through a double, a sequence above
    // 2^53 could lose its last digits.
    if (code.is_number_integer())
        return QString::number(code.get<qint64>());
    if (code.is_number())
        return QString::number(static_cast<qint64>(code.get<double>()));
    // Null or another kind gives an empty text, which equals no number's text, so it matches no
    // order.
    return {};
}

} // namespace

bool isChoosable(const Table &table, std::optional<qint64> orderSequence)
{
    if (table.status == TableStatus::Ready)
        return true;
    if (!orderSequence)
        return false;
    // Compared as text: 42, 42.0 and "42" all match order 42, but "042" does not.
    return table.order && sequenceText(table.order->orderCode) == QString::number(*orderSequence);
}

bool isChosen(const TableList &chosen, const Table &table)
{
    const QString code = table.idText();
    return std::any_of(chosen.begin(), chosen.end(),
                       [&](const TableRef &t) { return t && t->idText() == code; });
}

void toggle(TableList &chosen, const TableRef &table)
{
    if (!table)
        return;
    const QString code = table->idText();
    const auto found = std::find_if(chosen.begin(), chosen.end(),
                                    [&](const TableRef &t) { return t && t->idText() == code; });
    // Adding only when no entry has the code keeps toggling from creating duplicates.
    if (found != chosen.end())
        chosen.erase(found);
    else
        chosen.append(table);
}

} // namespace brevane::table_choice
