#pragma once

#include "app/domain/order/order.h"
#include "app/domain/order/promotion.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace brevane {

// Pages of promotion buttons: page number (from 0) to the promotions on it, in the server's order.
// The records are shared with the order wherever the order holds them (cash denominations), so a
// count changed on a page is the order's count.
using PromotionPageMap = QMap<int, QList<PromotionPtr>>;
// Sub-type to its pages.
using PromotionPagesBySubType = QMap<QString, PromotionPageMap>;

// The sub-type under which a promotion without one is listed.
inline const QString kDefaultPromotionSubType = QStringLiteral("Default");

// The first promotion whose selection flag is set, taken from the last page that has one; none
// when nothing is selected. The payment and check-bill holders find the selected cash
// denomination with it.
PromotionPtr checkIsSelectedCashPromotion(const PromotionPageMap &pages);

// Cash by denomination, shared by the payment and check-bill holders. A pressed note goes on the
// order: `typed` pieces at once (adding to what it holds, at most 99) when a count was typed,
// one more when none was (0), nothing more when the typed count was refused (below 0).
void pressDenomination(Order &order, const PromotionPtr &pressed, qint64 typed);
// One more, or one fewer, of the selected note; at none it leaves the order (with the cash
// received when it was the only note). False when no note is selected (or it holds none).
bool increaseSelectedCash(Order &order, const PromotionPageMap &pages);
bool decreaseSelectedCash(Order &order, const PromotionPageMap &pages);

// Clears what was keyed for or applied by `promotion` (customize_value and monetary_value) and
// returns it, before a payment leaves the order.
PromotionPtr setDefaultValuePromotion(PromotionPtr promotion);

// Puts `promotion` on the pages of its sub-type: on the last page while it holds fewer than
// `pageSize`, else on a new page one higher. `firstSubType` is set to the promotion's sub-type when
// it is still unset.
void pagePromotionBySubType(PromotionPagesBySubType &bySubType, const PromotionPtr &promotion,
                            int pageSize, std::optional<QString> &firstSubType);

// Pages the customer's e-promotions of category `type` by sub-type (`pageSize` a page) and shows
// the pages of the first sub-type; nothing changes while the customer has no e-promotion.
void pageEPromotions(const QList<PromotionPtr> &ePromotions, const QString &type, int pageSize,
                     PromotionPagesBySubType &bySubType, PromotionPageMap &pages);

// The promotions the server sent, as records the pages and the order can share.
QList<PromotionPtr> sharedPromotions(const QList<Promotion> &found);

// A cash denomination fetched for the pages takes the place of the order's own record of it,
// with the count the order holds (none when the order holds none), so the pages count the notes
// on the order.
void takeOverNoteCount(Order &order, const PromotionPtr &note);

} // namespace brevane
