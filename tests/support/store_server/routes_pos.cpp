/*
 * Serves the shift cycle of a store's POS terminals for tests: reading a POS record, the shift
 * commands, cash put in or taken out, and the checks made before a close or a settle. Each handler
 * reads its parameters first, then works on the documents inside one updateAll callback, and
 * refuses by throwing a StoreError. The state of a shift lies in two fields of the POS record,
 * pos_status and is_settle, which the commands test before they write: Open, then Settle, then
 * Close, with RecallSettle as the way back from a settle. Openings, settlements, cash moves and
 * their counters go into the shift document, and the report routes read the settlements from
 * there.
 */
#include "tests/support/store_server/routes.h"
#include "tests/support/store_server/routes_pos_shift.h"
#include "tests/support/store_server/store_server.h"

#include <QDate>
#include <QString>

namespace brevane::test {

using namespace shift;

namespace {

// Looks a currency up by its code in the store's list and gives null when the code is not there.
// posInfo passes that null on in its answer, so an unknown currency is no error here.
Json currencyNamed(const Json &documents, const std::string &code)
{
    const Json store = documents.value("store", Json::object());
    for (const Json &currency : store.value("currencies", Json::array())) {
        if (text(currency.value("code", Json())) == code)
            return currency;
    }
    return nullptr;
}

// The POS record of GET /pos/: the stored record with its exchange record for the asked main
// currency (and, in multi-national mode, the asked second currency). A main currency the store
// does not know leaves the record without a currency, which the terminal reports.
StoreReply posInfo(const StoreRequest &request, StoreServer &server)
{
    const std::string posCode = request.requiredQuery("pos_code");
    const std::string storeCode = request.requiredQuery("store_code");
    const std::string origin = request.requiredQuery("origin_currency");
    const auto destination = request.query("destination_currency");
    return server.data().updateAll([&](Json &documents) {
        const Json *found = findPos(documents, posCode, storeCode);
        if (!found)
            throw StoreError(404, "posNotFound", Json::array({posCode}));
        // A copy, so the exchange record worked out below goes into the reply only and the stored
        // POS record keeps its own.
        Json pos = *found;
        Json currency = pos.value("currency", Json());
        // The stored exchange record counts only when its main currency is the asked one. With USD
        // stored and EUR asked, the whole record is dropped, rates included, because its rates are
        // stated against USD.
        const bool sameOrigin = currency.is_object() &&
                                currency.value("origin", Json()).is_object() &&
                                text(currency["origin"].value("code", Json())) == origin;
        if (!sameOrigin) {
            const Json main = currencyNamed(documents, origin);
            // A record built here starts at 1 to 1 and without a second currency; the step below
            // adds one if the request asks for it.
            currency = main.is_null() ? Json() : Json{{"origin_currency_value", 1},
                                                      {"origin", main},
                                                      {"destination_currency_value", 1},
                                                      {"destination", nullptr},
                                                      {"stdate", ""},
                                                      {"eddate", ""}};
        }
        // A null currency means the main one is unknown, and then the second is not looked up
        // either. When the request names no second currency, the stored one stays.
        if (currency.is_object() && destination) {
            const Json current = currency.value("destination", Json());
            // The stored rate belongs to the stored second currency, so it is kept only when the
            // codes match. Any other code gets the store's currency record, or null, with a rate
            // of 1.
            if (!current.is_object() || text(current.value("code", Json())) != *destination) {
                currency["destination"] = currencyNamed(documents, *destination);
                currency["destination_currency_value"] = 1;
            }
        }
        pos["currency"] = currency;
        return StoreReply::ok(pos);
    });
}

// The counted lines of a command, each stamped with the server's numbers and time.
Json savedLines(const Json &lines, Json &shift, const std::string &receiptType)
{
    if (!lines.is_array())
        throw StoreError(400, "invalidCashData");
    Json saved = Json::array();
    // Taken by value: the stamps go onto the copy, and the caller's lines stay as they were sent.
    for (Json line : lines) {
        if (!line.is_object())
            throw StoreError(400, "invalidCashData");
        // The counter lives in the shift document, so the lines of openings and of cash moves
        // share one run of numbers. With cash_sequence at 4, three lines get 5, 6 and 7, and the
        // counter ends at 7; a missing counter starts from 0.
        const std::int64_t seq = shift.value("cash_sequence", 0) + 1;
        shift["cash_sequence"] = seq;
        line["receipt_type"] = receiptType;
        line["seq_no"] = seq;
        line["gen_sequence"] = seq;
        line["update_at"] = nowText();
        saved.push_back(line);
    }
    return saved;
}

// Looks at pos_status alone. A POS that is settled but not yet closed is still open by this test,
// so callers that need a shift still taking money check is_settle as well.
bool isOpen(const Json &pos)
{
    return text(pos.value("pos_status", Json())) == "Opened";
}

// Copies the settled state of the primary POS onto every POS record of the store, so each record
// tells it without a look at the primary one. posCommand calls this for the primary POS each time
// it writes that POS's is_settle; a new command that changes is_settle has to do the same, or the
// two drift apart.
void markPrimarySettle(Json &documents, const std::string &storeCode, bool settled)
{
    for (Json &pos : documents["pos"]) {
        if (text(pos.value("store_id", Json())) == storeCode)
            pos["is_primary_pos_settle"] = settled;
    }
}

// A check bill printed and still waiting for its payment is money the shift has not taken: the
// POS cannot settle its day until the bill is paid or recalled. The refusal names the checks.
void refuseOpenCheckBills(const Json &documents, const std::string &posCode,
                          const std::string &storeCode, const std::string &openDate)
{
    std::string waiting;
    for (const Json &receipt : documents.value("receipts", Json::array())) {
        // A receipt holds the settle back only if all of this fits: not deleted, still a check
        // bill, and of this POS, store and business date.
        if (!receipt.is_object() || receipt.value("is_deleted", false) == true ||
            text(receipt.value("status", Json())) != "CheckBill" ||
            text(receipt.value("posno", Json())) != posCode ||
            text(receipt.value("store_code", Json())) != storeCode ||
            text(receipt.value("open_date", Json())) != openDate)
            continue;
        // All waiting checks go into one argument of the error: 12 and 15 become "12, 15".
        waiting += (waiting.empty() ? "" : ", ") + text(receipt.value("check_number", Json()));
    }
    if (!waiting.empty())
        throw StoreError(400, "checkBillNotPaid", Json::array({waiting}));
}

// PUT /pos/: the shift commands of one POS, checked against its state.
StoreReply posCommand(const StoreRequest &request, StoreServer &server)
{
    const Json body = request.json();
    // The object test has to come first, since value() throws its own type error on JSON that is
    // not an object, and the caller would not get invalidPosData.
    if (!body.is_object() || !body.value("pos_data", Json()).is_object())
        throw StoreError(400, "invalidPosData");
    const std::string command = text(body.value("command", Json()));
    const Json posData = body["pos_data"];
    const std::string posCode = text(posData.value("pos_no", Json()));
    const std::string storeCode = text(posData.value("store_id", Json()));

    return server.data().updateAll([&](Json &documents) -> StoreReply {
        Json *pos = findPos(documents, posCode, storeCode);
        if (!pos)
            throw StoreError(404, "posNotFound", Json::array({posCode}));
        Json &shift = shiftDocument(documents);
        // A POS is the primary one when its record names its own number as the primary.
        const bool primary = text(pos->value("primary_pos_no", Json())) == posCode;
        // Read before any command writes, so this is the state the command found.
        const bool settled = pos->value("is_settle", false);

        if (command == "Open") {
            if (isOpen(*pos))
                throw StoreError(400, "posAlreadyOpened", Json::array({posCode}));
            const std::string openDate = text(posData.value("open_date", Json()));
            // The date must be a real day, so a thirtieth of February is refused. Close parses the
            // stored text in the same format to find the next business day.
            if (!QDate::fromString(QString::fromStdString(openDate), QStringLiteral("yyyyMMdd"))
                     .isValid())
                throw StoreError(400, "invalidOpenDate", Json::array({openDate}));
            Json counted = Json::array();
            for (const Json &line : body.value("cash_data", Json::array())) {
                // Denominations counted as zero are dropped without an error, as are lines whose
                // quantity is not a whole number. Of the quantities 0, 3 and 5 two lines remain,
                // and only those use up sequence numbers.
                if (line.is_object() && line.value("quantity", Json(0)).is_number_integer() &&
                    line["quantity"].get<std::int64_t>() > 0)
                    counted.push_back(line);
            }
            const Json saved = savedLines(counted, shift, "Open");
            (*pos)["pos_status"] = "Opened";
            (*pos)["open_date"] = openDate;
            (*pos)["open_cash"] = number(posData.value("open_cash", Json()));
            (*pos)["is_settle"] = false;
            if (primary)
                markPrimarySettle(documents, storeCode, false);
            shift["openings"].push_back(Json{{"pos_no", posCode},
                                             {"store_id", storeCode},
                                             {"open_date", openDate},
                                             {"open_cash", (*pos)["open_cash"]},
                                             {"cash_data", saved}});
            // The terminal gets back the kept lines with the numbers they were filed under, which
            // may be fewer than it sent.
            return StoreReply::ok(saved);
        }
        // Report files a count in the middle of a shift. It shares the checks and the entry with
        // Settle but leaves the state and the settle counter alone, so it can be sent repeatedly
        // until the shift is settled.
        if (command == "Settle" || command == "Report") {
            if (!isOpen(*pos))
                throw StoreError(400, "posNotOpened", Json::array({posCode}));
            if (settled)
                throw StoreError(400, "posAlreadySettled", Json::array({posCode}));
            if (command == "Settle")
                refuseOpenCheckBills(documents, posCode, storeCode,
                                     text(pos->value("open_date", Json())));
            // Unlike the lines of an opening, this count is filed as sent: nothing is filtered out
            // and no sequence numbers are given.
            const Json counted = body.value("cash_data", Json::array());
            if (!counted.is_array())
                throw StoreError(400, "invalidCashData");
            // Date and opening cash are copied from the POS record because Close and the next Open
            // overwrite them there, while reports on this business date still need them.
            Json entry = {{"command", command},
                          {"pos_no", posCode},
                          {"store_id", storeCode},
                          {"open_date", text(pos->value("open_date", Json()))},
                          {"open_cash", number(pos->value("open_cash", Json()))},
                          {"cash_data", counted},
                          {"t_open_cash", number(body.value("t_open_cash", Json()))},
                          {"time_code", body.value("time_code", Json())},
                          {"settle_number", "0"}};
            if (command == "Settle") {
                // One counter serves all POS: at 7, the next settle becomes "8", whichever POS
                // sends it. RecallSettle does not give a number back, so settling again takes a
                // new number and adds a second entry, and the reports use the later one.
                const std::int64_t number = shift["settle_counter"].get<std::int64_t>() + 1;
                shift["settle_counter"] = number;
                entry["settle_number"] = std::to_string(number);
                (*pos)["is_settle"] = true;
                if (primary)
                    markPrimarySettle(documents, storeCode, true);
            }
            shift["settlements"].push_back(entry);
            return StoreReply::ok(nullptr);
        }
        if (command == "Close") {
            if (!isOpen(*pos) || !settled)
                throw StoreError(400, "posNotSettled", Json::array({posCode}));
            (*pos)["pos_status"] = "Closed";
            // The next opening is for the business day after the one just closed.
            const QDate closed =
                QDate::fromString(QString::fromStdString(text(pos->value("open_date", Json()))),
                                  QStringLiteral("yyyyMMdd"));
            // The last day of a month leads to the first of the next. A stored date that does not
            // parse is left as it is. The settled flag also stays set after a close, until the
            // next Open clears it.
            if (closed.isValid())
                (*pos)["open_date"] =
                    closed.addDays(1).toString(QStringLiteral("yyyyMMdd")).toStdString();
            return StoreReply::ok(nullptr);
        }
        // Possible only between Settle and Close. Afterwards the shift takes cash moves again and
        // has to be settled anew before it can close.
        if (command == "RecallSettle") {
            if (!isOpen(*pos) || !settled)
                throw StoreError(400, "posNotSettled", Json::array({posCode}));
            (*pos)["is_settle"] = false;
            if (primary)
                markPrimarySettle(documents, storeCode, false);
            return StoreReply::ok(nullptr);
        }
        // Reached only once the POS has been found, so an unknown command for an unknown POS is
        // answered with posNotFound.
        throw StoreError(400, "unknownCommand", Json::array({command}));
    });
}

// POST /pos/cash-in-out/: cash put into or taken out of the open drawer.
StoreReply postCashInOut(const StoreRequest &request, StoreServer &server)
{
    const Json lines = request.json();
    if (!lines.is_array() || lines.empty())
        throw StoreError(400, "invalidCashData");
    return server.data().updateAll([&](Json &documents) -> StoreReply {
        // All lines are checked here before any is numbered or filed, so a bad third line does not
        // leave the first two booked.
        for (const Json &line : lines) {
            if (!line.is_object())
                throw StoreError(400, "invalidCashData");
            const std::string posCode = text(line.value("pos_no", Json()));
            const Json *pos = findPos(documents, posCode, text(line.value("store_id", Json())));
            if (!pos)
                throw StoreError(404, "posNotFound", Json::array({posCode}));
            // After a settle the count is already filed, so further moves are refused until the
            // settle is recalled or a new shift is opened.
            if (!isOpen(*pos) || pos->value("is_settle", false))
                throw StoreError(400, "posNotOpened", Json::array({posCode}));
            const std::string type = text(line.value("payment_type", Json()));
            if (type != "CashIn" && type != "CashOut")
                throw StoreError(400, "invalidPaymentType", Json::array({type}));
            // The amount carries no sign, as payment_type gives the direction: taking out 50 is
            // sent as CashOut with 50, while 0 and -50 are refused.
            if (number(line.value("total_amount_by_price", Json())) <= 0)
                throw StoreError(400, "invalidAmount");
        }
        Json &shift = shiftDocument(documents);
        const Json saved = savedLines(lines, shift, "CashInOut");
        for (const Json &line : saved)
            shift["cash_moves"].push_back(line);
        return StoreReply::ok(saved);
    });
}

// GET /pos/cash-in-out/: the cash moved in the POS's open shift.
StoreReply getCashInOut(const StoreRequest &request, StoreServer &server)
{
    const std::string posCode = request.requiredQuery("pos_code");
    const std::string storeCode = request.requiredQuery("store_code");
    const auto timeCode = request.query("time_code");
    return server.data().updateAll([&](Json &documents) {
        const Json *pos = findPos(documents, posCode, storeCode);
        if (!pos)
            throw StoreError(404, "posNotFound", Json::array({posCode}));
        // The business date comes from the POS record, not from the request. Once Close has moved
        // it on a day, the moves of the closed shift no longer match.
        const std::string openDate = text(pos->value("open_date", Json()));
        Json out = Json::array();
        for (const Json &line : shiftDocument(documents)["cash_moves"]) {
            // The date compared is the one sent with the line, while the time slot is tested
            // against update_at, the stamp savedLines gave it.
            if (text(line.value("pos_no", Json())) == posCode &&
                text(line.value("store_id", Json())) == storeCode &&
                text(line.value("date", Json())) == openDate &&
                inTimeSlot(documents, timeCode, text(line.value("update_at", Json()))))
                out.push_back(line);
        }
        return StoreReply::ok(out);
    });
}

// GET /pos/validate-for-close/: on the primary POS, the other POS of the store whose shift is
// still open block the close; the answer names them, or is empty when nothing blocks.
StoreReply validateForClose(const StoreRequest &request, StoreServer &server)
{
    const std::string posCode = request.requiredQuery("pos_code");
    const std::string storeCode = request.requiredQuery("store_code");
    return server.data().updateAll([&](Json &documents) {
        const Json *pos = findPos(documents, posCode, storeCode);
        if (!pos)
            throw StoreError(404, "posNotFound", Json::array({posCode}));
        // Only the primary POS has to wait for the others; for any other POS the answer is null
        // straight away.
        if (text(pos->value("primary_pos_no", Json())) != posCode)
            return StoreReply::ok(nullptr);
        std::string blocking;
        for (const Json &other : documents["pos"]) {
            const std::string code = text(other.value("pos_no", Json()));
            // A POS that is settled but not closed still blocks. With 01 as the primary, 02
            // settled and 03 closed, the answer is "02".
            if (code == posCode || text(other.value("store_id", Json())) != storeCode ||
                !isOpen(other))
                continue;
            blocking += (blocking.empty() ? "" : ", ") + code;
        }
        return StoreReply::ok(blocking.empty() ? Json() : Json(blocking));
    });
}

// GET /pos/validate-for-settle/: a shift with unpaid orders or open check bills of this POS
// cannot be settled.
StoreReply validateForSettle(const StoreRequest &request, StoreServer &server)
{
    const std::string posCode = request.requiredQuery("pos_code");
    const std::string storeCode = request.requiredQuery("store_code");
    return server.data().updateAll([&](Json &documents) {
        const Json *pos = findPos(documents, posCode, storeCode);
        if (!pos)
            throw StoreError(404, "posNotFound", Json::array({posCode}));
        // The same state that Settle asks for, but both failures give posNotOpened here, where
        // Settle tells an already settled POS apart.
        if (!isOpen(*pos) || pos->value("is_settle", false))
            throw StoreError(400, "posNotOpened", Json::array({posCode}));
        // A bill printed as a check and waiting for its payment is named first: its order is
        // unpaid too, and the check's number is what the cashier has to look for.
        refuseOpenCheckBills(documents, posCode, storeCode, text(pos->value("open_date", Json())));
        std::int64_t unpaid = 0;
        // Indexing a missing key adds it as null, so the array test below makes a store without
        // orders count as having none unpaid.
        const Json &orders = documents["orders"];
        if (orders.is_array()) {
            for (const Json &order : orders) {
                const std::string status = text(order.value("order_status", Json()));
                // Every status other than Paid and Deleted counts as unpaid, so a new status
                // blocks the settle until it is named here.
                if (text(order.value("pos_code", Json())) == posCode && status != "Paid" &&
                    status != "Deleted")
                    ++unpaid;
            }
        }
        if (unpaid > 0)
            throw StoreError(400, "unpaidOrderExist", Json::array({std::to_string(unpaid)}));
        return StoreReply::ok(Json::object());
    });
}

} // namespace

// Registers the handlers above. Reading the POS record is the one public route; the commands, cash
// moves and checks need staff access.
void installPosRoutes(StoreServer &server)
{
    // The terminal asks for its POS record at start-up, before anyone signs in.
    server.route("GET", "/pos/", Access::Public, posInfo);
    server.route("PUT", "/pos/", Access::Staff, posCommand);
    server.route("POST", "/pos/cash-in-out/", Access::Staff, postCashInOut);
    server.route("GET", "/pos/cash-in-out/", Access::Staff, getCashInOut);
    server.route("GET", "/pos/validate-for-close/", Access::Staff, validateForClose);
    server.route("GET", "/pos/validate-for-settle/", Access::Staff, validateForSettle);
}

} // namespace brevane::test
