#include "app/application/payment/order_receipts.h"

#include "app/application/application_log.h"
#include "app/core/translator.h"
#include "app/core/user_notifier.h"
#include "app/database/database_handler.h"
#include "app/domain/order/order_sequence.h"
#include "app/repositories/receipt_repository.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace brevane {

namespace {

// What this terminal learns of an order's receipts lives in this process's memory, which is the
// truth while the process lives; the local store (`brevane.db`, table "order_receipts") is its
// durable copy, one record per order, shared with every other program that uses the file. An
// order's record is read in at the first look at the order; every change is made in memory
// first, then written through. A write reads the record again inside its transaction and puts
// this process's changes on it, so what another program wrote meanwhile stays. A change the
// store does not take (locked by another program, unusable) stays in memory and is written by
// the retry that runs every kRetryMs until the store takes it, at any look that finds the
// store usable, and when the program closes; staff are told once if it is still not kept after
// the first retries. Used on the UI thread only.

// How long a look at the local store waits for a lock another program holds on it: longer, what
// was learnt stays in memory and is written at a later look.
constexpr int kStoreBusyMs = 10;
// ... and when the program closes, the last chance to write it.
constexpr int kStoreBusyAtCloseMs = 2000;
// How often the store is tried again while it has not taken what this process changed.
constexpr int kRetryMs = 500;
// The retries that fail before staff are told that what was learnt is not kept: a store another
// program holds for a moment says nothing.
constexpr int kTellAfterFailedRetries = 2;

constexpr auto kPosCodesKey = "pos_codes";
constexpr auto kRecallsKey = "recalls";
constexpr auto kVoidedKey = "voided";
constexpr auto kOrderReadKey = "order_read";
constexpr auto kLinesKey = "lines";
constexpr auto kReadKey = "read";
constexpr auto kUnreadPosKey = "unread_pos";
// Records written before the recall kept what it read held the units it could not place.
constexpr auto kUnseenKey = "unseen";

// What is known of an order's receipts: the POS codes they were seen under, and the recalls.
struct Known
{
    QStringList posCodes;
    QList<OrderReceipts::Recall> recalls;
};

// What this process holds of one order.
struct Kept
{
    // The store's record of the order has been read in (or written).
    bool loaded = false;
    // What this process knows: the record as the store held it when last read or written, with
    // what this process learnt since.
    Known known;
    // What this process learnt that the store has not taken: put on the record as the store
    // holds it at the next write.
    Known added;
    // The order was forgotten and the store has not taken it: the next write drops whatever the
    // store holds of it (another program's recalls too), then adds what was learnt since.
    bool forgotten = false;
};

struct Memory
{
    // The store this is the memory of.
    QString path;
    QHash<QString, Kept> orders;
    // The orders with a change the store has not taken.
    QSet<QString> unwritten;
    // The records of orders of days before this one are to go from the store, not done yet.
    std::optional<QDate> pruneBefore;
    // The retries that failed since the store last took every change.
    int failedRetries = 0;
    // Staff have been told that the store does not keep what was learnt.
    bool told = false;
};

// The retry of the store (see `retryReceiptsStore`), on the UI thread; it lives with the
// application object.
QPointer<QTimer> &receiptsRetryTimer()
{
    static QPointer<QTimer> timer;
    return timer;
}

Memory &memory()
{
    static Memory kept;
    // Another documents folder is another store, which nothing has looked at yet.
    const QString path = DatabaseHandler::defaultPath();
    if (kept.path != path) {
        kept = Memory{};
        kept.path = path;
        if (receiptsRetryTimer())
            receiptsRetryTimer()->stop();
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
                    qCWarning(lcApplication).noquote()
                        << "receipt read at a recall lost:" << e.what();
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

bool holdsNothing(const Known &known)
{
    return known.posCodes.isEmpty() && known.recalls.isEmpty();
}

void addPos(Known &known, const QString &posCode)
{
    if (!known.posCodes.contains(posCode))
        known.posCodes.append(posCode);
}

// The last recall of a receipt replaces an earlier one of it, and comes last.
void addRecall(Known &known, const OrderReceipts::Recall &recall)
{
    known.recalls.removeIf([&](const OrderReceipts::Recall &r) { return sameRecall(r, recall); });
    known.recalls.append(recall);
}

// The record `stored` (as the store holds it now) with the changes of `kept` put on it: none of
// it where the order was forgotten, then the POS codes and recalls learnt here.
Known withChanges(const Known &stored, const Kept &kept)
{
    Known record = kept.forgotten ? Known{} : stored;
    for (const QString &posCode : kept.added.posCodes)
        addPos(record, posCode);
    for (const OrderReceipts::Recall &recall : kept.added.recalls)
        addRecall(record, recall);
    return record;
}

// The record the store holds under `key`: none stored is an empty one; nullopt when it cannot be
// read (a damaged row, written over at the next write). Throws DatabaseError.
std::optional<Known> storedRecord(DatabaseHandler &store, const QString &key)
{
    const std::optional<QString> text = store.orderReceipts(key);
    return text ? knownOf(*text) : Known{};
}

// The business day an open date names ("20260115" or "2026-01-15"); nullopt when it names none.
std::optional<QDate> businessDayOf(const QString &openDate)
{
    QDate day = QDate::fromString(openDate, QStringLiteral("yyyyMMdd"));
    if (!day.isValid())
        day = QDate::fromString(openDate, Qt::ISODate);
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
}

// The day of the order a store key ("open date/sequence") names; nullopt when it names none.
std::optional<QDate> businessDayOfKey(const QString &key)
{
    const qsizetype slash = key.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0)
        return std::nullopt;
    return businessDayOf(key.left(slash));
}

// Reads the store's record of `key` in where it has not been, and writes every change the store
// has not taken, each on the record as the store holds it then, in one transaction; the records
// of days past go there too when a prune waits. Memory follows only once the store has taken it
// all. False when the store could not be used (logged unless `quiet`).
bool syncStore(Memory &kept, const QString &key, int busyMs = kStoreBusyMs, bool quiet = false)
{
    try {
        DatabaseHandler store(kept.path, busyMs);
        store.getDb();
        if (!key.isEmpty() && !kept.orders.value(key).loaded && !kept.unwritten.contains(key)) {
            Kept &read = kept.orders[key];
            const std::optional<Known> stored = storedRecord(store, key);
            if (!stored)
                kept.unwritten.insert(key); // written over with what is known now
            read.known = stored.value_or(Known{});
            read.loaded = true;
        }
        if (kept.unwritten.isEmpty() && !kept.pruneBefore)
            return true;
        QHash<QString, Known> written;
        QStringList pruned;
        store.inTransaction([&] {
            for (const QString &each : std::as_const(kept.unwritten)) {
                const Known record = withChanges(storedRecord(store, each).value_or(Known{}),
                                                 kept.orders.value(each));
                if (holdsNothing(record))
                    store.deleteOrderReceipts(each);
                else
                    store.saveOrderReceipts(each,
                                            QString::fromStdString(recordJson(record).dump()));
                written.insert(each, record);
            }
            if (!kept.pruneBefore)
                return;
            for (const QString &each : store.orderReceiptKeys()) {
                // An order changed here keeps what was learnt of it; a key that names no day stays.
                const std::optional<QDate> day = businessDayOfKey(each);
                if (kept.unwritten.contains(each) || !day || *day >= *kept.pruneBefore)
                    continue;
                store.deleteOrderReceipts(each);
                pruned.append(each);
            }
        });
        for (auto it = written.cbegin(); it != written.cend(); ++it) {
            Kept &order = kept.orders[it.key()];
            order.known = it.value();
            order.added = Known{};
            order.forgotten = false;
            order.loaded = true;
        }
        for (const QString &each : std::as_const(pruned))
            kept.orders.remove(each);
        kept.unwritten.clear();
        kept.pruneBefore.reset();
        kept.failedRetries = 0;
        kept.told = false;
        return true;
    } catch (const DatabaseError &e) {
        if (!quiet)
            qCWarning(lcApplication).noquote()
                << "the local store cannot keep the order's receipts:" << e.what();
        return false;
    }
}

// Whether the store has taken every change of this process.
bool storeHoldsAll(const Memory &kept)
{
    return kept.unwritten.isEmpty() && !kept.pruneBefore;
}

// Whether a restart now would lose something learnt here: a POS code or a recall the store has
// not taken. A forget or a prune is done again by itself (an order is forgotten whenever it is
// read as paid, and each start prunes).
bool restartLoses(const Memory &kept)
{
    return std::any_of(kept.unwritten.cbegin(), kept.unwritten.cend(), [&](const QString &key) {
        return !holdsNothing(kept.orders.value(key).added);
    });
}

QCoro::Task<> tellReceiptsNotKept()
{
    co_await UserNotifier::instance().showAlert(
        brevane::tr(QStringLiteral("clientNotification.orderReceiptsNotKept")));
}

// Tries the store again every kRetryMs until it has taken every change, so that what a
// store held by another program refused is written once it lets go, whether or not anything
// looks at the orders meanwhile. Staff are told once while it has not, after the first retries.
void retryReceiptsStore()
{
    if (storeHoldsAll(memory())) {
        if (receiptsRetryTimer())
            receiptsRetryTimer()->stop();
        return;
    }
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return;
    if (!receiptsRetryTimer()) {
        auto *timer = new QTimer(application);
        timer->setInterval(kRetryMs);
        QObject::connect(timer, &QTimer::timeout, timer, [timer] {
            Memory &kept = memory();
            // Stopped by `memory` when the store is another one now. A failure was logged at the
            // look that found the store unusable.
            if (!timer->isActive())
                return;
            if (storeHoldsAll(kept) || syncStore(kept, QString(), kStoreBusyMs, true)) {
                timer->stop();
                return;
            }
            if (++kept.failedRetries < kTellAfterFailedRetries || kept.told || !restartLoses(kept))
                return;
            kept.told = true;
            qCWarning(lcApplication).noquote()
                << "the order's receipts are kept in memory only; the local store is tried again";
            tellReceiptsNotKept();
        });
        receiptsRetryTimer() = timer;
    }
    if (!receiptsRetryTimer()->isActive())
        receiptsRetryTimer()->start();
}

// What this process holds of `order`, the store's record read in where it can be, and what the
// store has not taken written.
Kept &keptOf(const Order &order)
{
    Memory &kept = memory();
    const QString key = keyOf(order);
    if (!kept.orders.value(key).loaded || !kept.unwritten.isEmpty()) {
        if (!syncStore(kept, key))
            retryReceiptsStore();
    }
    return kept.orders[key];
}

// What is known of `order`.
const Known &knownOf(const Order &order)
{
    return keptOf(order).known;
}

// `order` changed here: written through to the store, else tried again until it is.
void changed(const Order &order)
{
    Memory &kept = memory();
    kept.unwritten.insert(keyOf(order));
    if (!syncStore(kept, QString()))
        retryReceiptsStore();
}

void rememberPos(const Order &order, const QString &posCode)
{
    // The order's own list and this terminal's are read anyway.
    if (posCode.isEmpty() || ReceiptRepository().filingPosCodes(order).contains(posCode))
        return;
    Kept &kept = keptOf(order);
    if (kept.known.posCodes.contains(posCode))
        return;
    addPos(kept.known, posCode);
    addPos(kept.added, posCode);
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
    Kept &kept = keptOf(order);
    if (!recall.voided.posno.isEmpty()) {
        addPos(kept.known, recall.voided.posno);
        addPos(kept.added, recall.voided.posno);
    }
    recall.voided.isDeleted = true;
    addRecall(kept.known, recall);
    addRecall(kept.added, recall);
    changed(order);
}

QList<OrderReceipts::Recall> OrderReceipts::recallsOf(const Order &order)
{
    return knownOf(order).recalls;
}

void OrderReceipts::forget(const Order &order)
{
    Kept &kept = keptOf(order);
    // Nothing known here, and the store was read and holds nothing: nothing to drop. Where it
    // could not be read, it may hold a record, which goes once it can be written.
    if (kept.loaded && holdsNothing(kept.known) && !memory().unwritten.contains(keyOf(order)))
        return;
    kept.known = Known{};
    kept.added = Known{};
    kept.forgotten = true;
    changed(order);
}

void OrderReceipts::prune(const QString &openDate)
{
    const std::optional<QDate> today = businessDayOf(openDate);
    if (!today)
        return;
    Memory &kept = memory();
    // No store yet: nothing of earlier days in it.
    if (!QFileInfo::exists(kept.path))
        return;
    kept.orders.removeIf([&](const QHash<QString, Kept>::iterator &it) {
        const std::optional<QDate> day = businessDayOfKey(it.key());
        return day && *day < *today && !kept.unwritten.contains(it.key());
    });
    kept.pruneBefore = today;
    if (!syncStore(kept, QString()))
        retryReceiptsStore();
}

void OrderReceipts::saveBeforeClose()
{
    Memory &kept = memory();
    if (storeHoldsAll(kept))
        return;
    if (!syncStore(kept, QString(), kStoreBusyAtCloseMs)) {
        qCWarning(lcApplication).noquote()
            << "the local store did not take the order's receipts before the program closed";
        retryReceiptsStore();
    }
}

void OrderReceipts::clear()
{
    memory() = Memory{};
    if (receiptsRetryTimer())
        receiptsRetryTimer()->stop();
}

} // namespace brevane
