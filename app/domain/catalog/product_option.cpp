/*
 * Keeps the choices made in one option group and tells whether the required count is reached. The
 * handheld and desktop functions read different members of the same items, so a choice made
 * through one set does not show in the other. onCheckOptionItem() changes the handheld counts,
 * which the totals, captions and finish test then read afresh.
 */
#include "app/domain/catalog/product_option.h"

#include "app/core/record_fields.h"

namespace brevane {

// checkIndex has no entry, so the numbering of checks does not travel with the group.
BREVANE_RECORD(ProductOption, field(&ProductOption::title, "title", Shared | Compared),
               field(&ProductOption::isNotCheck, "no_check"), field(&ProductOption::count, "count"),
               field(&ProductOption::parentProductCode, "parent_code", Shared | Compared),
               field(&ProductOption::items, "items", Compared),
               field(&ProductOption::index, "index", Compared),
               field(&ProductOption::toppingType, "topping_type", Compared),
               field(&ProductOption::orderBy, "order_by", Shared, u"0"))

QList<ProductOptionItem> ProductOption::selectedItems() const
{
    // The result holds copies; changing them leaves the group as it was.
    QList<ProductOptionItem> out;
    for (const ProductOptionItem &item : items) {
        if (item.actualQuanlity > 0)
            out.push_back(item);
    }
    return out;
}

qint64 ProductOption::totalSelectedOption() const
{
    qint64 total = 0;
    for (const ProductOptionItem &item : items) {
        if (item.actualQuanlity > 0)
            total += item.actualQuanlity;
    }
    return total;
}

QString ProductOption::displayCount() const
{
    // With 2 chosen, a group of count 3 shows "2/3" and a free-choice group "(2/∞)".
    const QString total = QString::number(totalSelectedOption());
    if (isNotCheck)
        return QLatin1Char('(') + total + QStringLiteral("/∞)");
    return total + QLatin1Char('/') + QString::number(count);
}

bool ProductOption::isFinishChoose() const
{
    if (isNotCheck)
        return true;
    qint64 sum = 0;
    for (const ProductOptionItem &item : items)
        sum += item.actualQuanlity;
    return sum == count;
}

QList<ProductOptionItem> ProductOption::selectedItemsForDesktop() const
{
    QList<ProductOptionItem> out;
    for (const ProductOptionItem &item : items) {
        if (item.isSelected)
            out.push_back(item);
    }
    return out;
}

qint64 ProductOption::totalSelectedOptionDesktop() const
{
    qint64 total = 0;
    for (const ProductOptionItem &item : items) {
        // The flag must be tested because quantity starts at 1 even for an item nobody has
        // selected.
        if (item.isSelected)
            total += item.quantity;
    }
    return total;
}

QString ProductOption::displayCountDesktop() const
{
    const QString total = QString::number(totalSelectedOptionDesktop());
    if (isNotCheck)
        return QLatin1Char('(') + total + QStringLiteral("/∞)");
    return QLatin1Char('(') + total + QLatin1Char('/') + QString::number(count) + QLatin1Char(')');
}

bool ProductOption::isFinishChooseDesktop() const
{
    // A free-choice group is never reported as finished here, whereas isFinishChoose() reports it
    // as finished at once.
    if (isNotCheck)
        return false;
    return totalSelectedOptionDesktop() == count;
}

void ProductOption::onCheckOptionItem(qsizetype index, bool checked)
{
    if (index < 0 || index >= items.size())
        return;
    ProductOptionItem &item = items[index];
    if (!checked) {
        if (item.actualQuanlity > 0)
            --item.actualQuanlity;
        return;
    }
    // Clearing first brings the total to 0, so the limit test below lets the new check through.
    // Without it, a group of count 1 would refuse to switch items.
    if (!isNotCheck && count == 1)
        uncheckAllItem();
    // One item may be checked repeatedly: with count 3, counts of 2 and 1 fill the group and the
    // next check changes nothing.
    if (!isNotCheck && totalSelectedOption() >= count)
        return;
    ++item.actualQuanlity;
    // The counter does not go down on an uncheck, so a later check gets a higher number than the
    // earlier ones.
    ++checkIndex;
    item.checkOrder = checkIndex;
}

void ProductOption::uncheckAllItem()
{
    // Free-choice groups keep their counts; the call has no effect on them.
    if (isNotCheck)
        return;
    for (ProductOptionItem &item : items)
        item.actualQuanlity = 0;
}

void ProductOption::onAddCommentOptionItem(qsizetype index, QList<Comment> &comments,
                                           const Comment &comment)
{
    if (!comments.isEmpty())
        comments.removeIf([](const Comment &c) { return c.code.isEmpty(); });
    // The new comment goes into this copy, so the caller's list is cleaned but does not gain it. A
    // comment without a name adds nothing, yet the cleaned list still replaces the item's
    // comments.
    QList<Comment> updated = comments;
    if (comment.name)
        updated.push_back(comment);
    if (index >= 0 && index < items.size())
        items[index].comments = std::move(updated);
}

} // namespace brevane
