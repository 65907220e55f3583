/*
 * Keeps the pages of cash notes and an order in step by working on shared records, so a count
 * changed through a page's pointer is seen by the order holding that record. A fetched note takes
 * over the order's count before standing in for the order's own record. The single steps up and
 * down find their note by scanning the pages for the selection flag. E-promotions are instead
 * filtered by category and grouped by sub-type into pages of limited size.
 */
#include "app/application/payment/promotion_pages.h"

#include <algorithm>
#include <memory>

namespace brevane {

PromotionPtr checkIsSelectedCashPromotion(const PromotionPageMap &pages)
{
    PromotionPtr found;
    for (const QList<PromotionPtr> &page : pages) {
        for (const PromotionPtr &promotion : page) {
            if (promotion && promotion->isSelected) {
                found = promotion;
                // Leaves only the inner loop, so a selected promotion on a later page still
                // replaces this one.
                break;
            }
        }
    }
    return found;
}

void pressDenomination(Order &order, const PromotionPtr &pressed, qint64 typed)
{
    if (!order.isContainsPromotion(*pressed))
        order.addPromotion(pressed);
    if (typed > 0) {
        const qint64 count = pressed->quantity;
        // The cap applies when adding to a held count: 95 held and 10 typed gives 99, not 105.
        pressed->quantity = count <= 0 ? typed : std::min<qint64>(count + typed, 99);
        order.removePromotion(*pressed);
        order.addPromotion(pressed);
    } else if (typed == 0) {
        pressed->increaseQuantity();
    }
}

bool increaseSelectedCash(Order &order, const PromotionPageMap &pages)
{
    const PromotionPtr selected = checkIsSelectedCashPromotion(pages);
    if (!selected)
        return false;
    selected->increaseQuantity();
    if (!order.isContainsPromotion(*selected))
        order.addPromotion(selected);
    return true;
}

bool decreaseSelectedCash(Order &order, const PromotionPageMap &pages)
{
    const PromotionPtr selected = checkIsSelectedCashPromotion(pages);
    if (!selected || selected->quantity <= 0)
        return false;
    selected->decreaseQuantity();
    if (selected->quantity == 0) {
        // Tested before the removal, while the note being dropped still counts as the one
        // remaining.
        if (order.cashPromotions().size() == 1)
            order.cashReceived = 0;
        order.removePromotion(*selected);
    }
    return true;
}

PromotionPtr setDefaultValuePromotion(PromotionPtr promotion)
{
    if (promotion) {
        promotion->customizeValue = 0;
        promotion->applyValueInclude = 0;
    }
    return promotion;
}

void pagePromotionBySubType(PromotionPagesBySubType &bySubType, const PromotionPtr &promotion,
                            int pageSize, std::optional<QString> &firstSubType)
{
    // A missing and an empty sub-type both fall under the default; the dereference is reached only
    // when a value exists.
    const QString subType = promotion->subType.value_or(QString()).isEmpty()
                                ? kDefaultPromotionSubType
                                : *promotion->subType;
    PromotionPageMap &pages = bySubType[subType];
    if (pages.isEmpty()) {
        pages.insert(0, {promotion});
        if (!firstSubType)
            firstSubType = subType;
        return;
    }
    // With a page size of 2, a third promotion finds page 0 full and opens page 1.
    const int last = pages.lastKey();
    if (pages[last].size() < pageSize)
        pages[last].append(promotion);
    else
        pages.insert(last + 1, {promotion});
}

void pageEPromotions(const QList<PromotionPtr> &ePromotions, const QString &type, int pageSize,
                     PromotionPagesBySubType &bySubType, PromotionPageMap &pages)
{
    if (ePromotions.isEmpty())
        return;
    // From here the old pages are gone: a non-empty list without a match for `type` leaves both
    // maps empty.
    bySubType.clear();
    pages.clear();
    std::optional<QString> firstSubType;
    for (const PromotionPtr &promotion : ePromotions) {
        if (promotion && promotion->type == type)
            pagePromotionBySubType(bySubType, promotion, pageSize, firstSubType);
    }
    if (firstSubType)
        pages = bySubType.value(*firstSubType);
}

QList<PromotionPtr> sharedPromotions(const QList<Promotion> &found)
{
    QList<PromotionPtr> shared;
    for (const Promotion &promotion : found)
        shared.append(std::make_shared<Promotion>(promotion));
    return shared;
}

void takeOverNoteCount(Order &order, const PromotionPtr &note)
{
    // Reset first, so a note the order lacks does not keep a count it arrived with.
    note->quantity = 0;
    if (!order.isContainsPromotion(*note))
        return;
    for (const PromotionPtr &held : order.cashPromotions()) {
        if (*held == *note)
            note->quantity = held->quantity;
    }
    // The swap comes after the loop because the count is read from the record being removed.
    order.removePromotion(*note);
    order.addPromotion(note);
}

} // namespace brevane
