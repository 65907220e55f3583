/*
 * Collects the choices for a new order and opens it on the server. The choices live only in the
 * OrderStartLoaded state: a handler copies them out, works on the copy and emits the result, while
 * errors, warnings and customer questions are passing states emitted in between. OrderStarted
 * therefore has to come first, since the other events are dropped in any other state. Plain edits
 * go through change(); taking over a reservation and opening the order are coroutines that wait
 * for server answers and check emit.isDone() after each wait before they go on.
 */
#include "app/application/order_start/order_start_bloc.h"
#include "app/application/application_log.h"

#include "app/core/file_reader.h"
#include "app/core/json_support.h"
#include "app/core/translator.h"

#include <QDebug>

#include <exception>
#include <memory>

namespace brevane {

namespace order_start_steps {

void logException(const std::exception &e)
{
    qCDebug(lcApplication).noquote() << "Exception" << e.what();
}

// How staff reach the reservation's customer: the first phone number, else the last name, the
// first name, the first e-mail address, else nothing.
QString contactOf(const TCCustomer &customer)
{
    // An empty number is passed over like a missing phone, so the search moves on to the names.
    if (const auto phone = customer.fisrtPhone(); phone && !phone->number.isEmpty())
        return phone->number;
    if (customer.lastName && !customer.lastName->isEmpty())
        return *customer.lastName;
    if (customer.firstName && !customer.firstName->isEmpty())
        return *customer.firstName;
    if (const auto mail = customer.fisrtEmail(); mail && !mail->email.isEmpty())
        return mail->email;
    return {};
}

// Accepts a field sent either as text or as a whole number: "12" and 12 both give "12". A missing
// key throws from at().
QString replyText(const Json &result, const char *key)
{
    const Json &value = result.at(key);
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_number_integer())
        return QString::number(value.get<qint64>());
    json::wrongKind(key, "text", value);
    return {};
}

qint64 replySequence(const Json &result)
{
    const Json &value = result.at("order_sequence");
    if (value.is_number_integer())
        return value.get<qint64>();
    // Text has to be a whole number from end to end: "17" gives 17, while "17a" or an empty text
    // leaves `whole` false.
    bool whole = false;
    const qint64 sequence = replyText(result, "order_sequence").toLongLong(&whole);
    if (!whole)
        json::wrongKind("order_sequence", "whole number", value);
    return sequence;
}

} // namespace order_start_steps

OrderStartBloc::OrderStartBloc(Pos posInformation, bool isCustomerCrmActive, QObject *parent)
    : Bloc(OrderStartInitial{}, parent), m_pos(std::move(posInformation)),
      m_isCustomerCrmActive(isCustomerCrmActive)
{
    // Emits an empty OrderStart whatever the state was, so a repeated OrderStarted discards
    // earlier choices.
    on<OrderStarted>([](const OrderStarted &, Emitter &emit) -> QCoro::Task<> {
        emit(OrderStartLoaded{});
        co_return;
    });
    on<AddReservationToOrder>(
        [this](const AddReservationToOrder &e, Emitter &emit) { return addReservation(e, emit); });
    on<AddGuestToOrder>([this](const AddGuestToOrder &e, Emitter &emit) -> QCoro::Task<> {
        change(emit, [&e](OrderStart &start) {
            bool number = false;
            const qint64 guest =
                e.guestInformation.value(QStringLiteral("guest")).toLongLong(&number);
            // A missing "guest" reads as empty text and ends here too. Throwing makes change()
            // drop the edited copy, so the region is not taken either.
            if (!number)
                throw DecodeError("guest", "not a whole number");
            start.guest = guest;
            // Looked up rather than read with a default, so that a missing key keeps the former
            // region, while a key with an empty value clears it.
            const auto region = e.guestInformation.constFind(QStringLiteral("regionCode"));
            if (region != e.guestInformation.cend())
                start.regionCode = *region;
        });
        co_return;
    });
    on<AddTableToOrder>([this](const AddTableToOrder &e, Emitter &emit) -> QCoro::Task<> {
        change(emit, [&e](OrderStart &start) { start.posTables = e.tables; });
        co_return;
    });
    on<AddCustomerToOrder>([this](const AddCustomerToOrder &e, Emitter &emit) -> QCoro::Task<> {
        change(emit, [&e](OrderStart &start) { start.customer = e.customer; });
        co_return;
    });
    on<RequestCreateOrderOrTable>(
        [this](const RequestCreateOrderOrTable &, Emitter &emit) { return open(emit); });
    on<AddProductRecommendsrToOrder>(
        [this](const AddProductRecommendsrToOrder &e, Emitter &emit) -> QCoro::Task<> {
            change(emit, [&e](OrderStart &start) {
                // An empty list leaves the lines picked earlier in place.
                if (!e.productRecommends.isEmpty())
                    start.productRecommends = e.productRecommends;
            });
            co_return;
        });
}

// The pointer reaches into the state itself, so callers copy the OrderStart before they emit,
// which replaces that state.
const OrderStart *OrderStartBloc::current(const Emitter &emit) const
{
    const auto *loaded = get_if<OrderStartLoaded>(&emit.state());
    return loaded ? &loaded->orderStart : nullptr;
}

template <class F> void OrderStartBloc::change(Emitter &emit, F &&edit)
{
    const OrderStart *start = current(emit);
    if (!start)
        return;
    // Two copies are needed: `edit` may have changed part of `next` before it throws, and `before`
    // is what gets restored.
    const OrderStart before = *start;
    OrderStart next = before;
    try {
        edit(next);
    } catch (const std::exception &e) {
        order_start_steps::logException(e);
        emit(OrderStartError{});
        // The error state carries no choices; this second emit brings them back and lets further
        // events be taken.
        emit(OrderStartLoaded{before});
        return;
    }
    emit(OrderStartLoaded{std::move(next)});
}

// Gathers tables and customer in locals and fills `next` only at the end, so a failure at any step
// can fall back to `before`. The event is taken by value because the coroutine may still need it
// after it has suspended.
QCoro::Task<> OrderStartBloc::addReservation(AddReservationToOrder event, Emitter &emit)
{
    const OrderStart *start = current(emit);
    if (!start)
        co_return;
    const OrderStart before = *start;
    OrderStart next = before;
    const Reservation &reservation = event.reservation;
    try {
        QList<Table> tables;
        for (const Json &table : reservation.copyToPosTables())
            tables.append(Table::fromJson(table));
        const QStringList conflicts = reservation.getTablesConflict();
        // A conflict only warns and the reservation is still taken over. Conflicts A1 and A2 give
        // "Table A1,A2 don't have at store or busy".
        if (!conflicts.isEmpty()) {
            emit(OrderStartWarning{QStringLiteral("Table ") + conflicts.join(QLatin1Char(',')) +
                                   QStringLiteral(" don't have at store or busy")});
        }

        // Points into the coroutine's own copy of the event, so it stays valid across the wait for
        // the CRM.
        const TCCustomer *embedded = nullptr;
        if (reservation.primaryCustomer && reservation.primaryCustomer->customerLiteEmbed)
            embedded = &*reservation.primaryCustomer->customerLiteEmbed;
        std::optional<Customer> converted;
        if (embedded)
            converted = embedded->convertCrmCustomer();

        // Starts from the customer chosen before, who stays when the steps below yield no other.
        std::optional<Customer> customer = before.customer;
        // With the CRM active only a CRM record replaces the customer. If it differs from the
        // reservation's details, staff are also shown both. If none is found, or there is no phone
        // number to search by, staff are asked to register the reservation's customer and the
        // earlier choice stands. Without the CRM the reservation's customer is taken directly.
        if (m_isCustomerCrmActive) {
            QString phone;
            if (embedded) {
                if (const auto first = embedded->fisrtPhone())
                    phone = first->number;
            }
            std::optional<Customer> crm;
            if (!phone.isEmpty()) {
                crm = co_await m_customers.getCustomerProfile(phone, true);
                if (emit.isDone())
                    co_return;
            }
            if (crm && converted && !crm->checkSameInfo(*converted))
                emit(OrderStartResolveConflictCustomer{*crm, *converted});
            if (!crm && embedded)
                emit(OrderStartRequestRegisterCustomer{
                    {}, *converted, order_start_steps::contactOf(*embedded)});
            if (crm)
                customer = crm;
        } else if (converted) {
            customer = converted;
        }

        // Region and recommended products are not assigned, so they keep their values when a
        // reservation is picked.
        next.reservation = reservation;
        next.guest = reservation.numPeople;
        next.posTables = tables;
        next.customer = customer;
    } catch (const std::exception &e) {
        order_start_steps::logException(e);
        emit(OrderStartError{});
        emit(OrderStartLoaded{before});
        co_return;
    }
    emit(OrderStartLoaded{std::move(next)});
}

QCoro::Task<> OrderStartBloc::open(Emitter &emit)
{
    const OrderStart *current = this->current(emit);
    if (!current)
        co_return;
    // A copy, because the emits below replace the state `current` points into. Apart from the
    // exits on isDone(), each way out from here emits it again, so staff can retry with the same
    // choices.
    const OrderStart start = *current;
    try {
        // This check and the next come before OrderStartSubmitInProgress, so an incomplete order
        // is never shown as being submitted.
        if (start.regionCode.isEmpty()) {
            emit(OrderStartError{
                brevane::tr(QStringLiteral("clientNotification.guestInformation"))});
            emit(OrderStartLoaded{start});
            co_return;
        }
        // An order opens on a table: without one nothing is asked of the server.
        if (start.posTables.isEmpty()) {
            emit(OrderStartError{brevane::tr(QStringLiteral("apiError.invalidTableCodes"))});
            emit(OrderStartLoaded{start});
            co_return;
        }
        // While this state stands, current() returns null, so a second confirmation or a late edit
        // is dropped.
        emit(OrderStartSubmitInProgress{});
        // A pointer left null stands for no customer, and likewise for no reservation below.
        std::shared_ptr<Customer> customer;
        if (start.customer)
            customer = std::make_shared<Customer>(*start.customer);
        std::shared_ptr<Reservation> reservation;
        if (start.reservation)
            reservation = std::make_shared<Reservation>(*start.reservation);
        const Json result = co_await m_tables.openTableRequest(
            start.posTables, start.guest, start.regionCode, customer, false, reservation);
        if (emit.isDone())
            co_return;
        if (result.empty()) {
            // A refusal of the server (a table in use, say) has had its alert: the page adds
            // none of its own. Only an answer without an order is told here.
            if (!m_tables.lastRequestFailed())
                emit(OrderStartError{QString::fromLatin1(kOpeningFailed)});
            emit(OrderStartLoaded{start});
            co_return;
        }
        // These are read before any line is sent: a reply lacking one of them throws to the outer
        // catch and ends as a failed opening.
        const QString storeCode = order_start_steps::replyText(result, "store_code");
        const QString openDate = order_start_steps::replyText(result, "open_date");
        const qint64 sequence = order_start_steps::replySequence(result);

        if (!start.productRecommends.isEmpty()) {
            // The order is open whatever becomes of its first lines; staff are told when the
            // server did not take them.
            Order first;
            first.orderCode = sequence;
            first.openDate = openDate;
            first.guest = start.guest;
            first.regionCode = start.regionCode;
            first.primaryPosId = order_start_steps::replyText(result, "primary_pos_code");
            if (const std::optional<Table> opened = start.firstTable())
                first.tableId = opened->idText();
            first.items = start.productRecommends;
            // Stays empty when the answer cannot be decoded, which the check below treats like a
            // refusal.
            std::optional<Json> reply;
            try {
                reply = co_await m_tables.updateOrderTableRequest(
                    first, m_pos, FileReader::settings()->orderByHandy);
            } catch (const DecodeError &e) {
                // Caught here and not by the outer handler, so that the run still reaches
                // OrderStartComplete for the order already open.
                order_start_steps::logException(e);
            }
            if (emit.isDone())
                co_return;
            // No answer, an answer that is not an object and an empty object all count as lines
            // not taken.
            if (!reply || !reply->is_object() || reply->empty())
                emit(OrderStartWarning{
                    brevane::tr(QStringLiteral("clientNotification.recommendedLinesNotSent"))});
        }

        // With tables 5 and 6 chosen in that order, the key names table 5. The list was checked
        // above, so the empty texts are only a fallback.
        const std::optional<Table> table = start.firstTable();
        OrderKey key;
        key.storeCode = storeCode;
        key.tableCode = table ? table->idText() : QString();
        key.tableName = table ? table->name : QString();
        key.openDate = openDate;
        key.orderCode = sequence;
        emit(OrderStartComplete{key});
    } catch (const std::exception &e) {
        order_start_steps::logException(e);
        emit(OrderStartError{QString::fromLatin1(kOpeningFailed)});
    }
    // Reached after success as well as after an exception: OrderStartComplete is followed at once
    // by the choices, so a listener has to act on it as it passes.
    emit(OrderStartLoaded{start});
}

} // namespace brevane
