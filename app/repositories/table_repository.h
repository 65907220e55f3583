#pragma once

#include "app/core/json_support.h"
#include "app/domain/customer/customer.h"
#include "app/domain/order/order.h"
#include "app/domain/pos.h"
#include "app/domain/reservation/reservation.h"
#include "app/domain/table/table.h"
#include "app/domain/table/table_area.h"
#include "app/repositories/base_repository/base_pos_repository.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace brevane {

// The tables service of the store server: the floor, opening a table, sending lines to the
// kitchen, keeping, cleaning and moving tables, the guests of an order and its payment state.
// Only status 200 is a success. The store and POS codes are read when each request is made.
//
// A failed request has already been shown by the REST client (one alert). The operations that
// absorb it give their empty result and set lastRequestFailed(), so a caller adds no second
// message; fetchAllTableArea, cleanTable and updatePayment let it reach the caller. A reply of
// the wrong shape is never hidden: its DecodeError reaches the caller.
class TableRepository : public BasePosRepository
{
public:
    // GET /pos/tables/ with store_code, pos_code and is_desktop: the floor's tables in server
    // order. Without a store or POS code nothing is sent ("storeCode or posNo is null" on the
    // console) and the list is empty; empty too for a failed request or another status.
    QCoro::Task<QList<Table>> fetchAll(bool isDesktop = false);
    // GET /pos/get_all_table_area/ with store_code: the areas, whatever 2xx status came.
    QCoro::Task<QList<TableArea>> fetchAllTableArea();
    // POST /pos/tables/: opens one order on the tables, in the given order. The body holds
    // table_codes, guest, race, pos_code, third_party_flag (false), reservation, customer,
    // is_desktop, then LIMIT_TIME and CHANGE_TABLE (null when not set); no store code. Gives the
    // reply's "result" (the new order's keys and table), or an empty object on failure.
    QCoro::Task<Json> openTableRequest(QList<Table> tables, qint64 guest, QString regionCode,
                                       std::shared_ptr<Customer> customer, bool isDesktop,
                                       std::shared_ptr<Reservation> reservation = nullptr);
    // PATCH /pos/tables/ with num_decimal_places: sends the order's lines to the kitchen. The
    // order is first recomputed by its money engine with the decimal digits of the POS's main
    // currency (0 when the POS has none), at the call, and the same digits go as
    // num_decimal_places; the body is the order with pos_code, store_code, order_by and its
    // table_code. Gives the reply's "result" (null when it has none); an empty object for another
    // status; none when the request failed.
    QCoro::Task<std::optional<Json>> updateOrderTableRequest(Order &order, Pos pos,
                                                             QString orderkb = QStringLiteral("0"));
    // POST /pos/table-keep/ with pos_code, store_code, open_date, keep (table codes) and unkeep
    // (one {open_date, order_sequence} per order to release): the orders of the kept tables,
    // under "data"; empty on failure or another status.
    QCoro::Task<QList<Order>> keepUnkeepTables(QStringList keep, QList<Json> unkeep,
                                               QString openDate);
    // POST /pos/table-cleaning/: true on 200, false for another status; a failure is raised.
    QCoro::Task<bool> cleanTable(QString tableCode, QString openDate, QString orderSequence);
    // POST /pos/table-change/ moving the order to `tableCodes` (action "change_table", then the
    // table settings): true only for a 200 whose "data" is "OK" or "NOTHING". False for any other
    // data, another status and a failed request; after a failure lastRequestFailed() tells that
    // the alert was already shown.
    QCoro::Task<bool> updateOrderTableInformation(QString openDate, Json orderSequence,
                                                  QStringList tableCodes);
    // POST /pos/guest-info-update/. The customer's levelName is first set, on that record, to its
    // first level's name ("" without levels), whatever becomes of the request. True on 200.
    QCoro::Task<bool> updateGuestInformation(QString openDate, Json orderSequence,
                                             std::shared_ptr<Customer> customer, qint64 guest,
                                             QString regionCode,
                                             std::optional<QString> tableId = std::nullopt);
    // POST /pos/update-payment/: the order with store_code and pos_code. The reply is not read;
    // a failure is raised.
    QCoro::Task<> updatePayment(Order order);

    // Whether the last request of this repository failed (and was shown by the REST client).
    bool lastRequestFailed() const { return m_failed; }
    // Whether the last fetchAll failed because the server refused the sign-in it carried (401);
    // the staff are asked to sign in again, nothing is shown for the request itself.
    bool lastRequestRefused() const { return m_refused; }
    // Whether the last kitchen sending failed without telling what the server did (the
    // connection dropped or timed out, or the reply could not be read): its lines may be on the
    // server.
    bool lastOutcomeUnknown() const { return m_outcomeUnknown; }
    // The server's code of a refusal (status 400) of the last kitchen sending, "" otherwise:
    // "orderItemAlreadyReduced" when it would take a line below what is left of it.
    const QString &lastRefusal() const { return m_refusal; }

private:
    bool m_failed = false;
    bool m_refused = false;
    bool m_outcomeUnknown = false;
    QString m_refusal;
};

} // namespace brevane
