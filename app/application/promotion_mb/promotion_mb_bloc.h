#pragma once

#include "app/application/promotion_mb/promotion_mb_state.h"
#include "app/bloc/bloc.h"
#include "app/repositories/master_data_repository.h"

namespace brevane {

// The handheld's supplier of promotion pickers for the settlement screens: the promotion
// categories, the payment-type tabs, the promotions of one type in groups by sub-type (the
// customer's e-promotions first) and the e-promotions found by a keyword. It only reads master
// data; applying a promotion is the order holder's work. Each screen that needs one creates its
// own and closes it with the screen.
//
// A fetch that fails (the REST client has shown its one alert) ends in an empty list, never in
// the loading state, so a screen's loading indicator always goes away.
class PromotionMbBloc : public Bloc<PromotionMbEvent, PromotionMbState>
{
public:
    explicit PromotionMbBloc(QObject *parent = nullptr);

    // Empties the list last fetched.
    void init() { m_promotions.clear(); }
    const QList<Promotion> &promotions() const { return m_promotions; }

    // Sorted by sub-type in ascending text order, an absent sub-type counting as ""; equal
    // sub-types keep their order.
    static QList<Promotion> sortedBySubType(QList<Promotion> promotions);
    // Consecutive promotions of equal sub-type (absent equals absent) in one group labelled with
    // that sub-type.
    static QList<Promotion> groupedBySubType(const QList<Promotion> &promotions);
    // The e-promotions of `type` in server order, in groups labelled "E-" and their sub-type (or
    // their type without one); a promotion joins the last group only.
    static QList<Promotion> ePromotionGroups(const QList<Promotion> &ePromotions,
                                             const QString &type);

private:
    MasterDataRepository m_repository;
    QList<Promotion> m_promotions;
};

} // namespace brevane
