#include "app/application/payment/promotion_pages.h"

namespace brevane {

PromotionPtr checkIsSelectedCashPromotion(const PromotionPageMap &pages)
{
    PromotionPtr found;
    for (const QList<PromotionPtr> &page : pages) {
        for (const PromotionPtr &promotion : page) {
            if (promotion && promotion->isSelected) {
                found = promotion;
                break;
            }
        }
    }
    return found;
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
    const int last = pages.lastKey();
    if (pages[last].size() < pageSize)
        pages[last].append(promotion);
    else
        pages.insert(last + 1, {promotion});
}

} // namespace brevane
