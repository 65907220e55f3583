#pragma once

#include "app/domain/order/promotion.h"
#include "app/repositories/base_repository/base_pos_repository.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace brevane {

// The master data of payments and reductions under /pos/master-data: payment categories, the
// promotions of one group or of several types, and the electronic-money promotions found by a
// search text. Every reply holds its promotions under "result", in the server's order; a reply
// without a "result" list is a DecodeError. A failed request has already been shown by the REST
// client (one alert) and reaches the caller.
class MasterDataRepository : public BasePosRepository
{
public:
    // GET /pos/master-data/Payments/ with store_code and pos_code: the payment categories on
    // 200, empty for another 2xx status.
    QCoro::Task<QList<Promotion>> getCategoryPromotions();
    // GET /pos/master-data/{group}/ with store_code and pos_code ("Service" for the service
    // charges, a category's type for its promotions); the group goes as one path segment.
    QCoro::Task<QList<Promotion>> getPromotions(QString group);
    // GET /pos/master-data/Detail/?type=A&type=B, one pair per type in list order
    // (/pos/master-data/Detail/? for none); each type is percent-encoded, so it can neither end
    // the pair nor add one.
    QCoro::Task<QList<Promotion>> getPromotionsByGroup(QStringList types);
    // POST /pos/master-data/EPromotions/ with store_code and search_text: the promotions found,
    // whatever 2xx status came.
    QCoro::Task<QList<Promotion>> getEPromotionList(QString searchText);
};

} // namespace brevane
