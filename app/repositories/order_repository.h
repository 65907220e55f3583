#pragma once

#include "app/core/shared_enums.h"
#include "app/domain/cooking/menu_status_info.h"
#include "app/domain/epayment/e_payment_information.h"
#include "app/domain/order/order.h"
#include "app/domain/order/order_item.h"
#include "app/domain/order/promotion.h"
#include "app/domain/order_list/order_header.h"
#include "app/domain/order_list/order_list_information.h"
#include "app/domain/pos.h"
#include "app/domain/reference/reason_message.h"
#include "app/network/api_client.h"
#include "app/repositories/base_repository/base_pos_repository.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <optional>

namespace brevane {

// The order of a store server reply, {"result": order}: from its value, with a DecodeError when
// it holds none; and straight from its text, which gives the same order where it gives one
// (none for text that is not JSON, a reply that does not decode, or a form it leaves to the
// value's reading).
Order orderOfReply(const Json &body);
std::optional<Order> orderOfReplyText(const char *begin, const char *end);

// The order area of the store server: one order with its lines, the day's list, joining and
// releasing, deletion, check bill and payment, the reservation's check request, e-payment and
// the kitchen's cooking status. It holds nothing between calls.
//
// Unless an operation says otherwise, a failed request reaches the caller as the REST client's
// ApiException (after its one alert), and a reply of the wrong shape as a DecodeError.
class OrderRepository : public BasePosRepository
{
public:
    // The electronic-payment methods.
    static constexpr int kMethodQrCode = 1;
    static constexpr int kMethodTerminal = 2;

    // GET /pos/order/ with store_code, table_code and cleaning from `parameters`,
    // data_return_type "compare", sub_lang while the multinational switch is on, then open_date
    // and order_sequence only when `parameters` holds them. A key the map lacks goes without a
    // value. The order is the reply's "result"; a reply without one is a DecodeError.
    QCoro::Task<Order> loadOrderItems(QVariantMap parameters, bool showsFailures = true);
    // GET /pos/order/ with store_code, table_code, order_sequence and open_date from
    // `parameters`, cleaning true, data_return_type "compare" and sub_lang: the order with the
    // lines of the orders joined to it. Read as loadOrderItems.
    QCoro::Task<Order> loadOrderWithMergeItem(QVariantMap parameters);
    // GET /pos/order/list/: the day's orders with the day's totals.
    QCoro::Task<OrderListInformation> loadOrderInDay();

    // POST /pos/table-join/: joins the orders ("join") or releases a join ("release_join").
    QCoro::Task<> joinOrSplitOrderHeader(QList<OrderHeader> orders, QString openDate,
                                         QString action);
    // POST /pos/delete-order/ with the reason: true for status 200, false for another success.
    QCoro::Task<bool> deleteOrderHeader(OrderHeader order, ReasonMessage reason);
    // PUT /pos/table-check/reservation/update/: the order's reservation asks for its check.
    // Every failure is printed to the console and absorbed; none is shown to the staff.
    QCoro::Task<> updateReservation(Order order);

    // POST /pos/submit-checkbill/ with the order under this terminal's store and POS codes; the
    // query carries num_decimal_places and, when given (while promotion printing is on; see
    // promotionTemplateIdToSend()), promotion_template_id. The reply is the caller's to read;
    // so are the refusals whose code is in `refusalsToldByCaller` (none goes on the error stream).
    QCoro::Task<ApiResponse> checkBill(Order order, int decimalPlaces,
                                       std::optional<qint64> promotionTemplateId,
                                       QStringList refusalsToldByCaller = {});
    // Exactly one order: POST /pos/table-payment/ with that order under this terminal's store and
    // POS codes. Any other number: POST /pos/splitbill-payment/ with the orders' own JSON forms
    // as one array. The query carries num_decimal_places, is_checkbill and, when given (while
    // promotion printing is on), promotion_template_id. Refusals whose code is in
    // `refusalsToldByCaller` are the caller's to tell (none goes on the error stream).
    // `splitBill`: one order goes as a bill of a split too (the rest of an order whose other
    // bills' receipts stand).
    QCoro::Task<ApiResponse> payment(QList<Order> orders, int decimalPlaces, bool isCheckBill,
                                     std::optional<qint64> promotionTemplateId,
                                     QStringList refusalsToldByCaller = {}, bool splitBill = false);
    // What the server holds of the order's payment, read with GET /pos/order/ by the order's keys:
    // whether it is paid and, when it is, its check number; whether its bill was checked and waits
    // for payment ("CheckBill"), under which first check number (its "dpseq"). Read before a
    // payment or a bill check is sent again after one whose outcome the till could not learn. A
    // failed request throws.
    struct PaidState
    {
        bool paid = false;
        std::optional<qint64> checkNumber;
        bool checked = false;
        std::optional<qint64> dpseq;
    };
    QCoro::Task<PaidState> paidState(Order order);

    // POST /pos/epayment-info/ with payment_type and method: the QR code or terminal request of
    // one e-money promotion; none when the reply body is empty. An amount with a fraction throws
    // EPaymentAmountError before anything is sent. `mobilePosId` is the terminal's id at the
    // provider (see getMobilePosId()), sent as mobile_pos_id.
    QCoro::Task<std::optional<EPaymentInformation>>
    getEPaymentInformation(Promotion promotion, Pos pos, Order order, int method,
                           std::optional<QString> mobilePosId);
    // POST /pos/epayment-status/ with payment_type: the payment's status now; none when the
    // reply body is empty. Without `showsFailures` a failure is thrown but shows no alert.
    QCoro::Task<std::optional<EPaymentInformation>> getEPaymentStatus(Promotion promotion, Pos pos,
                                                                      Order order, int method,
                                                                      bool showsFailures = true);

    // GET /pos/order/status-menu-list/ with status_list and table_code_list (each joined by ",",
    // both sent even when empty): the lines under "status_menu_list".
    QCoro::Task<QList<MenuStatusInfo>> loadMenuStatusInfo(QList<StatusCooking> statuses,
                                                          QStringList tableCodes);
    // POST /pos/order/update-status-menu/: the line after the action; none for an empty reply.
    QCoro::Task<std::optional<MenuStatusInfo>> updateMenuStatusInfo(MenuStatusInfo menuStatus,
                                                                    ActionStatusCooking action);

    // POST /pos/resend-order-item/: sends one line to the kitchen again. True only for status
    // 200; a failed request (already shown by the REST client) is false.
    QCoro::Task<bool> resend(OrderItem line, QString openDate, qint64 orderSequence);
};

} // namespace brevane
