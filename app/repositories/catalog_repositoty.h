#pragma once

#include "app/domain/catalog/category.h"
#include "app/domain/catalog/product_dto.h"
#include "app/domain/catalog/product_option.h"
#include "app/domain/reference/reason_message.h"
#include "app/domain/table/region.h"
#include "app/domain/table/time_table.h"
#include "app/repositories/base_repository/base_pos_repository.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace brevane {

// The catalog and stock service of the store server: the category tree, the option groups of a
// product, the master categories, guest regions, delete reasons, time tables and the sold-out
// (inventory) records. Lists keep the server's order.
//
// A failed request has already been shown by the REST client (one alert). The option groups and
// the three inventory operations absorb it into their empty result (printed on the console) and
// set lastRequestFailed(); every other operation lets it reach the caller. A reply of the wrong
// shape is never hidden: its DecodeError reaches the caller.
class CatalogRepositoty : public BasePosRepository
{
public:
    // GET /pos/categories/ with is_mobile (the handheld layout) and the sub-language rule: the
    // category tree, decoded for the running layout, whatever 2xx status came.
    QCoro::Task<QList<Category>> fetchAllCategory();
    // POST /pos/categories/ with store_code (`storeCode` when given, else this store), menu_code,
    // pos_code and open_date, and the sub-language rule in the query: the product's option
    // groups on 200, empty for another status or a failed request.
    QCoro::Task<QList<ProductOption>>
    fetchToppingProduct(QString openDate, QString productCode,
                        std::optional<QString> storeCode = std::nullopt);
    // GET /pos/master-categories/: the master categories, whatever 2xx status came.
    QCoro::Task<QList<Category>> fetchAllMasterCategory();
    // GET /pos/guest/: the guest regions under "result", whatever 2xx status came.
    QCoro::Task<QList<Region>> getListRegion();
    // GET /pos/master-data/DeleteReasons/: the delete and reduction reasons on 200, empty for
    // another status.
    QCoro::Task<QList<ReasonMessage>> getListReasonMessage();
    // GET /pos/time-table/: the menu's time bands, whatever 2xx status came.
    QCoro::Task<QList<TimeTable>> getListTimeTable();
    // POST /pos/inventories/ with one record marking (`insert`) or unmarking the product sold
    // out: store_code, menu_code, insert_or_delete, check_type and remaining_quantity 0. True
    // on 200; false for another status or a failed request.
    QCoro::Task<bool> soldOutProduct(QString productCode, bool insert, QString checkType);
    // GET /pos/inventories/ with store_code and pos_code: the restock list on 200, empty for
    // another status or a failed request.
    QCoro::Task<QList<ProductDTO>> getSoldOutListProductDTO();
    // POST /pos/inventories/ with one record per row, in list order ("[]" for none), each
    // "delete" when marked for deletion and "insert" otherwise. True on 200; false otherwise.
    QCoro::Task<bool> soldOutListProductDTO(QList<ProductDTO> rows);

    // Whether the last request of this repository failed (and was shown by the REST client).
    bool lastRequestFailed() const { return m_failed; }
    // Whether the last option-group read was answered with another status than 200, so that its
    // empty result tells nothing about the product's groups (nothing was shown for it).
    bool lastOptionReadUnanswered() const { return m_unanswered; }

private:
    bool m_failed = false;
    bool m_unanswered = false;
};

} // namespace brevane
