#include "app/application/payment/order_receipts.h"

#include "app/application/application_log.h"
#include "app/database/database_handler.h"
#include "app/domain/order/order_sequence.h"
#include "app/repositories/receipt_repository.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace brevane {

namespace {

// How long a look at the local store waits for a lock another program holds on it: longer, what
// was learnt stays in memory and is written at a later look.
constexpr int kStoreBusyMs = 10;
// ... and when the program closes, the last chance to write it.
constexpr int kStoreBusyAtCloseMs = 2000;

constexpr auto kPosCodesKey = "pos_codes";
constexpr auto kRecallsKey = "recalls";
constexpr auto kVoidedKey = "voided";
constexpr auto kOrderReadKey = "order_read";
constexpr auto kLinesKey = "lines";
constexpr auto kReadKey = "read";
constexpr auto kUnreadPosKey = "unread_pos";
// Records written before the recall kept what it read held the units it could not place.
constexpr auto kUnseenKey = "unseen";

struct Known
{
    // The store's record of the order has been read in.
    bool loaded = false;
    QStringList posCodes;
    QList<OrderReceipts::Recall> recalls;
};

struct Memory
{
    // The store this is the memory of.
    QString path;
    QHash<QString, Known> orders;
    // The orders whose record the store does not hold as the memory does.
    QSet<QString> unwritten;
};

Memory &memory()
{
    static Memory kept;
    // Another documents folder is another store, which nothing has looked at yet.
    const QString path = DatabaseHandler::defaultPath();
    if (kept.path != path) {
        kept = Memory{};
        kept.path = path;
    }
    return kept;
}

qint64 sequenceOf(const Order &order)
{
    return orderSequenceText(order.orderCode).toLongLong();
}

QString keyOf(const Order &order)
{
    // A terminal serves one store: its open date and sequence name the order.
    return order.openDate + QLatin1Char('/') + QString::number(sequenceOf(order));
}

// A line by what it sells and how many: its product, half flag, price and toppings.
Json unitsJson(const OrderItem &line)
{
    Json toppings = Json::array();
    for (const OrderItem &topping : line.toppingItems)
        toppings.push_back(unitsJson(topping));
    return Json{{"menu_code", line.menuCode.toStdString()},
                {"is_half", line.isHalf},
                {"price", line.price},
                {"quantity", line.quantity},
                {"toppings", toppings}};
}

OrderItem unitsOf(const Json &units)
{
    OrderItem line;
    line.menuCode = QString::fromStdString(units.value("menu_code", std::string()));
    line.isHalf = units.value("is_half", false);
    line.price = units.value("price", 0.0);
    line.quantity = units.value("quantity", qint64(0));
    for (const Json &topping : units.value("toppings", Json::array()))
        line.toppingItems.append(unitsOf(topping));
    return line;
}

Json recordJson(const Known &known)
{
    Json posCodes = Json::array();
    for (const QString &posCode : known.posCodes)
        posCodes.push_back(posCode.toStdString());
    Json recalls = Json::array();
    for (const OrderReceipts::Recall &recall : known.recalls) {
        Json lines = Json::array();
        for (const OrderItem &line : recall.lines)
            lines.push_back(unitsJson(line));
        Json read = Json::array();
        for (const Receipt &receipt : recall.read)
            read.push_back(receipt.toJson());
        Json unreadPos = Json::array();
        for (const QString &posCode : recall.unreadPos)
            unreadPos.push_back(posCode.toStdString());
        recalls.push_back(Json{{kVoidedKey, recall.voided.toJson()},
                               {kOrderReadKey, recall.orderRead},
                               {kLinesKey, lines},
                               {kReadKey, read},
                               {kUnreadPosKey, unreadPos}});
    }
    return Json{{kPosCodesKey, posCodes}, {kRecallsKey, recalls}};
}

// The record as the store holds it; nullopt when it cannot be read (a damaged row).
std::optional<Known> knownOf(const QString &text)
{
    const Json record = Json::parse(text.toStdString(), nullptr, false);
    if (!record.is_object())
        return std::nullopt;
    Known known;
    try {
        for (const Json &posCode : record.value(kPosCodesKey, Json::array())) {
            if (posCode.is_string())
                known.posCodes.append(QString::fromStdString(posCode.get<std::string>()));
        }
        for (const Json &each : record.value(kRecallsKey, Json::array())) {
            OrderReceipts::Recall recall;
            const Json voided = each.value(kVoidedKey, Json::object());
            try {
                recall.voided = Receipt::fromJson(voided);
            } catch (const std::exception &e) {
                // Its POS and number still name it.
                qCWarning(lcApplication).noquote() << "recalled receipt kept in part:" << e.what();
                recall.voided.posno = QString::fromStdString(voided.value("posno", std::string()));
                recall.voided.checkNumber = voided.value("check_number", qint64(0));
            }
            recall.voided.isDeleted = true;
            recall.orderRead = each.value(kOrderReadKey, false);
            for (const Json &line : each.value(kLinesKey, Json::array()))
                recall.lines.append(unitsOf(line));
            for (const Json &receipt : each.value(kReadKey, Json::array())) {
                try {
                    recall.read.append(Receipt::fromJson(receipt));
                } catch (const std::exception &e) {
                    // A receipt not kept whole holds no lines: its units stay unplaced.
                    qCWarning(lcApplication).noquote() << "receipt read at a recall lost:" << e.what();
                }
            }
            for (const Json &posCode : each.value(kUnreadPosKey, Json::array())) {
                if (posCode.is_string())
                    recall.unreadPos.append(QString::fromStdString(posCode.get<std::string>()));
            }
            // An earlier record: its units left unplaced are the lines it read, held by nothing.
            if (each.contains(kUnseenKey) && !each.contains(kOrderReadKey)) {
                for (const Json &line : each.value(kUnseenKey, Json::array()))
                    recall.lines.append(unitsOf(line));
                recall.orderRead = !recall.lines.isEmpty();
            }
            known.recalls.append(std::move(recall));
        }
    } catch (const std::exception &e) {
        qCWarning(lcApplication).noquote()
            << "unreadable record of an order's receipts:" << e.what();
        return std::nullopt;
    }
    return known;
}

bool sameRecall(const OrderReceipts::Recall &a, const OrderReceipts::Recall &b)
{
    return ReceiptRepository::sameReceipt(a.voided, b.voided);
}

// Adds what the store holds of an order to what this process learnt of it.
void merge(Known &known, const Known &stored)
{
    for (const QString &posCode : stored.posCodes) {
        if (!known.posCodes.contains(posCode))
            known.posCodes.append(posCode);
    }
    QList<OrderReceipts::Recall> recalls = stored.recalls;
    for (const OrderReceipts::Recall &recall : std::as_const(known.recalls)) {
        recalls.removeIf([&](const OrderReceipts::Recall &r) { return sameRecall(r, recall); });
        recalls.append(recall);
    }
    known.recalls = std::move(recalls);
    known.loaded = true;
}

// Reads the store's record of `key` in where it has not been, and writes what the store has not
// taken. False when the store could not be used (logged unless `quiet`).
bool syncStore(Memory &kept, const QString &key, int busyMs = kStoreBusyMs, bool quiet = false)
{
    try {
        DatabaseHandler store(kept.path, busyMs);
        store.getDb();
        QStringList toRead = QStringList(kept.unwritten.cbegin(), kept.unwritten.cend());
        if (!key.isEmpty() && !kept.orders.value(key).loaded)
            toRead.append(key);
        for (const QString &each : std::as_const(toRead)) {
            Known &known = kept.orders[each];
            if (known.loaded)
                continue;
            const std::optional<QString> text = store.orderReceipts(each);
            const std::optional<Known> stored = text ? knownOf(*text) : Known{};
            if (!stored)
                kept.unwritten.insert(each); // written over with what is known now
            merge(known, stored.value_or(Known{}));
        }
        if (kept.unwritten.isEmpty())
            return true;
        store.inTransaction([&] {
            for (const QString &each : std::as_const(kept.unwritten)) {
                const Known known = kept.orders.value(each);
                if (known.posCodes.isEmpty() && known.recalls.isEmpty())
                    store.deleteOrderReceipts(each);
                else
                    store.saveOrderReceipts(each, QString::fromStdString(recordJson(known).dump()));
            }
        });
        kept.unwritten.clear();
        return true;
    } catch (const DatabaseError &e) {
        if (!quiet)
            qCWarning(lcApplication).noquote()
                << "the local store cannot keep the order's receipts:" << e.what();
        return false;
    }
}

// What is known of `order`, the store's record read in where it can be.
Known &knownOf(const Order &order)
{
    Memory &kept = memory();
    const QString key = keyOf(order);
    if (!kept.orders.value(key).loaded || !kept.unwritten.isEmpty())
        syncStore(kept, key);
    return kept.orders[key];
}

// `known` of `order` changed: written through to the store.
void changed(const Order &order)
{
    Memory &kept = memory();
    const QString key = keyOf(order);
    kept.unwritten.insert(key);
    syncStore(kept, key);
}

void rememberPos(const Order &order, const QString &posCode)
{
    // The order's own list and this terminal's are read anyway.
    if (posCode.isEmpty() || ReceiptRepository().filingPosCodes(order).contains(posCode))
        return;
    Known &known = knownOf(order);
    if (known.posCodes.contains(posCode))
        return;
    known.posCodes.append(posCode);
    changed(order);
}

} // namespace

QStringList OrderReceipts::posCodesOf(const Order &order)
{
    ReceiptRepository receipts;
    QStringList posCodes = receipts.filingPosCodes(order);
    const Known &known = knownOf(order);
    for (const QString &posCode : known.posCodes) {
        if (!posCodes.contains(posCode))
            posCodes.append(posCode);
    }
    return posCodes;
}

QCoro::Task<QList<Receipt>> OrderReceipts::read(Order order, bool showsFailures,
                                                QStringList *unread)
{
    ReceiptRepository receipts;
    const qint64 sequence = sequenceOf(order);
    QList<Receipt> all;
    // The list grows while it is read: a receipt found under a POS not read yet adds its list.
    QStringList posCodes = posCodesOf(order);
    for (qsizetype i = 0; i < posCodes.size(); ++i) {
        const QString posCode = posCodes[i];
        ReceiptResponse day;
        if (!unread) {
            day = co_await receipts.getReceiptList(order.openDate, posCode, showsFailures);
        } else {
            try {
                day = co_await receipts.getReceiptList(order.openDate, posCode, false);
            } catch (const std::exception &e) {
                qCWarning(lcApplication).noquote()
                    << "receipts of POS" << posCode << "not read:" << e.what();
                unread->append(posCode);
                continue;
            }
        }
        for (const Receipt &receipt : day.items) {
            if (!ReceiptRepository::isReceiptOf(receipt, order, sequence))
                continue;
            const bool known = std::any_of(all.cbegin(), all.cend(), [&](const Receipt &r) {
                return ReceiptRepository::sameReceipt(r, receipt);
            });
            if (known)
                continue;
            all.append(receipt);
            rememberPos(order, receipt.posno);
            if (!receipt.posno.isEmpty() && !posCodes.contains(receipt.posno))
                posCodes.append(receipt.posno);
        }
    }
    std::sort(all.begin(), all.end(), [](const Receipt &a, const Receipt &b) {
        return a.posno != b.posno ? a.posno < b.posno : a.checkNumber < b.checkNumber;
    });
    co_return all;
}

void OrderReceipts::seen(const Order &order, const Receipt &receipt)
{
    rememberPos(order, receipt.posno);
}

void OrderReceipts::recalled(const Order &order, Recall recall)
{
    Known &known = knownOf(order);
    if (!recall.voided.posno.isEmpty() && !known.posCodes.contains(recall.voided.posno))
        known.posCodes.append(recall.voided.posno);
    recall.voided.isDeleted = true;
    known.recalls.removeIf([&](const Recall &r) { return sameRecall(r, recall); });
    known.recalls.append(std::move(recall));
    changed(order);
}

QList<OrderReceipts::Recall> OrderReceipts::recallsOf(const Order &order)
{
    return knownOf(order).recalls;
}

void OrderReceipts::forget(const Order &order)
{
    Known &known = knownOf(order);
    if (known.recalls.isEmpty() && known.posCodes.isEmpty())
        return;
    known.recalls.clear();
    known.posCodes.clear();
    changed(order);
}

void OrderReceipts::saveBeforeClose()
{
    Memory &kept = memory();
    if (!kept.unwritten.isEmpty())
        syncStore(kept, QString(), kStoreBusyAtCloseMs);
}

void OrderReceipts::clear()
{
    memory() = Memory{};
}

} // namespace brevane
