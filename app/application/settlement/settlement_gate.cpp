#include "app/application/settlement/settlement_gate.h"

#include "app/application/payment/order_receipts.h"

#include "app/application/application_log.h"
#include "app/application/payment/settling_order.h"
#include "app/core/custom_exception.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/core/user_notifier.h"
#include "app/database/database_handler.h"
#include "app/domain/order/order_sequence.h"
#include "app/network/api_exception.h"
#include "app/repositories/order_repository.h"
#include "app/repositories/receipt_repository.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>

namespace brevane {

namespace {

constexpr auto kProcessing = "Processing...";
// The server's refusal of a post for an order that is settled already.
const QString kOrderClosed = QStringLiteral("orderClosed");

// ---- The bill against the order the server holds ----

// What a line sells, quantity aside. Topping lines follow their line's quantity, so only what
// they are counts.
QString lineKey(const OrderItem &line)
{
    QString key = line.menuCode;
    if (key.isEmpty() && line.product)
        key = line.product->code;
    key += QLatin1Char('|') + QString::number(int(line.isHalf)) + QLatin1Char('|') + line.taxType +
           QLatin1Char('|') + QString::number(line.price, 'f', 4);
    for (const OrderItem &topping : line.toppingItems)
        key += QLatin1Char('[') + lineKey(topping) + QLatin1Char(']');
    return key;
}

QHash<QString, qint64> lineTally(const QList<Order> &bills)
{
    QHash<QString, qint64> tally;
    for (const Order &bill : bills) {
        for (const OrderItem &line : bill.items)
            tally[lineKey(line)] += line.quantity;
    }
    for (auto it = tally.begin(); it != tally.end();) {
        if (it.value() == 0)
            it = tally.erase(it);
        else
            ++it;
    }
    return tally;
}

// Brings the bills to the server's lines. A single bill takes the server's lines, keeping its own
// line where the server holds it unchanged (with its item discounts). The bills of a split put the
// difference on the last bill, the one the rest of the order stays on. False, changing nothing,
// when the last bill of a split cannot take it (fewer of a product than the server took away).
bool takeHeldLines(QList<Order> &bills, const Order &held)
{
    if (bills.isEmpty())
        return false;
    if (bills.size() == 1) {
        Order &bill = bills.front();
        QList<OrderItem> lines;
        lines.reserve(held.items.size());
        for (const OrderItem &line : held.items) {
            const auto own = std::find_if(
                bill.items.cbegin(), bill.items.cend(), [&line](const OrderItem &mine) {
                    return !mine.isNew && mine.orderTurn == line.orderTurn &&
                           mine.orderLine == line.orderLine && mine.quantity == line.quantity &&
                           lineKey(mine) == lineKey(line);
                });
            lines.append(own != bill.items.cend() ? *own : line);
        }
        bill.items = std::move(lines);
        return true;
    }

    const QHash<QString, qint64> mine = lineTally(bills);
    const QHash<QString, qint64> theirs = lineTally(QList<Order>{held});
    QList<OrderItem> last = bills.back().items;
    // Whether a bill holds part of the server's line `line` (by its order, turn and number).
    const auto carried = [&bills, &last](const OrderItem &line) {
        const auto same = [&line](const OrderItem &mine) {
            return mine.orderCode == line.orderCode && mine.orderTurn == line.orderTurn &&
                   mine.orderLine == line.orderLine;
        };
        for (qsizetype b = 0; b + 1 < bills.size(); ++b) {
            if (std::any_of(bills[b].items.cbegin(), bills[b].items.cend(), same))
                return true;
        }
        return std::any_of(last.cbegin(), last.cend(), same);
    };
    auto change = [&last, &held, &carried](const QString &key, qint64 by) {
        // A line the server took since goes on the last bill under its own number, not added to
        // a line of the same product sent before it.
        for (const OrderItem &line : held.items) {
            if (by <= 0)
                break;
            if (line.quantity <= 0 || lineKey(line) != key || carried(line))
                continue;
            OrderItem added = line.copyWith(std::min(by, line.quantity));
            added.recaculate();
            by -= added.quantity;
            last.append(std::move(added));
        }
        if (by == 0)
            return true;
        for (qsizetype i = 0; i < last.size(); ++i) {
            if (lineKey(last[i]) != key)
                continue;
            const qint64 quantity = last[i].quantity + by;
            if (quantity < 0)
                return false;
            if (quantity == 0) {
                last.removeAt(i);
            } else {
                last[i].quantity = quantity;
                last[i].recaculate();
            }
            return true;
        }
        if (by < 0)
            return false;
        for (const OrderItem &line : held.items) {
            if (lineKey(line) == key) {
                OrderItem added = line.copyWith(by);
                added.recaculate();
                last.append(std::move(added));
                return true;
            }
        }
        return false;
    };
    QSet<QString> keys;
    for (auto it = mine.cbegin(); it != mine.cend(); ++it)
        keys.insert(it.key());
    for (auto it = theirs.cbegin(); it != theirs.cend(); ++it)
        keys.insert(it.key());
    for (const QString &key : keys) {
        const qint64 by = theirs.value(key) - mine.value(key);
        if (by != 0 && !change(key, by))
            return false;
    }
    bills.back().items = std::move(last);
    return true;
}

// The order's key in the settlement record: its open date and its sequence as a number where it
// is one (a server may give it as 12 or as "000012").
QString sequenceKey(const QString &sequence);
QString orderKey(const Order &order)
{
    return order.openDate + QLatin1Char('/') + sequenceKey(orderSequenceText(order.orderCode));
}

// The positions of the bills of each order among `bills`, orders in the order of their first bill
// (the bills of a split share one order; bills of several orders may be paid together).
QList<QList<qsizetype>> billsByOrder(const QList<Order> &bills)
{
    QList<QString> keys;
    QList<QList<qsizetype>> groups;
    for (qsizetype i = 0; i < bills.size(); ++i) {
        const QString key = orderKey(bills[i]);
        const qsizetype at = keys.indexOf(key);
        if (at < 0) {
            keys.append(key);
            groups.append(QList<qsizetype>{i});
        } else {
            groups[at].append(i);
        }
    }
    return groups;
}

bool isPaidOrder(const Order &order)
{
    return order.isPaid || order.status == QLatin1String("Paid");
}

// ---- Posts whose outcome is unknown ----

constexpr auto kKindKey = "kind";
constexpr auto kBillsKey = "bills";
constexpr auto kStaffKey = "staff";
constexpr auto kPostedAtKey = "posted_at";
constexpr auto kEndedAtKey = "ended_at";
constexpr auto kClockAheadKey = "server_clock_ahead_ms";
constexpr auto kIdKey = "id";
constexpr auto kStandingKey = "standing";
constexpr auto kPosKey = "pos";
constexpr auto kCheckNumberKey = "check_number";

// A payment the server timed this much before the post left (by its clock) is still the post's:
// the server's clock is read to the second, and receipts are timed to the second.
constexpr qint64 kBeforeFlightMs = 2000;
// ... and this much after the post's end: the reply the clocks' difference was read from may have
// waited on a busy till before it was read, so the server's clock may be further ahead than read.
constexpr qint64 kAfterFlightMs = 30000;
// How far the clocks may differ where the difference was never read (no reply carried a "Date").
constexpr qint64 kUnreadClockMs = 10 * 60 * 1000;

// A receipt as its terminal names it: a check number is its POS's own.
struct ReceiptKey
{
    QString pos;
    qint64 checkNumber = 0;
};

struct Pending
{
    SettlementKind kind = SettlementKind::Payment;
    QList<Order> bills;
    std::optional<User> staff;
    // When the post left this till (UTC).
    QDateTime postedAt;
    // When its reply came or the till learnt it failed (UTC); invalid while it is on its way, and
    // in a record written without it.
    QDateTime endedAt;
    // The server's clock ahead of the till's, as last read before the post's end; none when not
    // read (or in a record written without it).
    std::optional<qint64> serverClockAheadMs;
    // Names this post among the order's, so that its answer changes only its own record (and
    // those it settles); empty in a record written without one.
    QString id;
    // The order's receipts the till knew stood when the post left (their POS and check number):
    // none of them is the post's. Empty in a record written without them.
    QList<ReceiptKey> standing = {};
};

// The posts of one order whose outcome is not known, oldest first: a post still on its way when
// the till gave up on it may land after the next one was sent.
using Posts = QList<Pending>;

constexpr auto kPostsKey = "posts";

QList<Order> copiesOf(const QList<Order> &bills)
{
    QList<Order> copies;
    copies.reserve(bills.size());
    for (const Order &bill : bills)
        copies.append(bill.clone());
    return copies;
}

Json postJson(const Pending &post)
{
    Json bills = Json::array();
    for (const Order &bill : post.bills)
        bills.push_back(bill.toJson());
    Json record{{kKindKey, int(post.kind)},
                {kBillsKey, bills},
                {kStaffKey, post.staff ? post.staff->toJson() : Json()},
                {kPostedAtKey, post.postedAt.toUTC().toString(Qt::ISODateWithMs).toStdString()}};
    if (post.endedAt.isValid())
        record[kEndedAtKey] = post.endedAt.toUTC().toString(Qt::ISODateWithMs).toStdString();
    if (post.serverClockAheadMs)
        record[kClockAheadKey] = *post.serverClockAheadMs;
    if (!post.id.isEmpty())
        record[kIdKey] = post.id.toStdString();
    if (!post.standing.isEmpty()) {
        Json standing = Json::array();
        for (const ReceiptKey &receipt : post.standing)
            standing.push_back(
                Json{{kPosKey, receipt.pos.toStdString()}, {kCheckNumberKey, receipt.checkNumber}});
        record[kStandingKey] = standing;
    }
    return record;
}

// A bill as it was posted. Reading an order drops its tax per rate (the money engine refills it
// from a server's order); a posted bill is not computed again, so the rates it was posted with,
// which its receipts print and split by, are taken back as they were written.
Order postedBillOf(const Json &written)
{
    Order bill = Order::fromJson(written);
    const Json taxes = written.value("taxList", Json());
    if (taxes.is_object()) {
        for (const auto &[rate, amount] : taxes.items()) {
            if (amount.is_number())
                bill.taxList.append({QString::fromStdString(rate), amount.get<double>()});
        }
    }
    return bill;
}

std::optional<Pending> postOf(const Json &record)
{
    if (!record.is_object() || !record.value(kBillsKey, Json()).is_array() ||
        record[kBillsKey].empty() || !record.value(kKindKey, Json()).is_number_integer())
        return std::nullopt;
    Pending post;
    const int kind = record[kKindKey].get<int>();
    if (kind < int(SettlementKind::Payment) || kind > int(SettlementKind::CheckBillPayment))
        return std::nullopt;
    post.kind = SettlementKind(kind);
    for (const Json &bill : record[kBillsKey])
        post.bills.append(postedBillOf(bill));
    const Json staff = record.value(kStaffKey, Json());
    if (staff.is_object())
        post.staff = User::fromJson(staff);
    const Json postedAt = record.value(kPostedAtKey, Json());
    if (postedAt.is_string())
        post.postedAt = QDateTime::fromString(QString::fromStdString(postedAt.get<std::string>()),
                                              Qt::ISODateWithMs);
    const Json endedAt = record.value(kEndedAtKey, Json());
    if (endedAt.is_string())
        post.endedAt = QDateTime::fromString(QString::fromStdString(endedAt.get<std::string>()),
                                             Qt::ISODateWithMs);
    const Json ahead = record.value(kClockAheadKey, Json());
    if (ahead.is_number_integer())
        post.serverClockAheadMs = ahead.get<qint64>();
    const Json id = record.value(kIdKey, Json());
    if (id.is_string())
        post.id = QString::fromStdString(id.get<std::string>());
    const Json standing = record.value(kStandingKey, Json());
    if (standing.is_array()) {
        for (const Json &receipt : standing) {
            if (!receipt.is_object() || !receipt.value(kPosKey, Json()).is_string() ||
                !receipt.value(kCheckNumberKey, Json()).is_number_integer())
                return std::nullopt;
            post.standing.append({QString::fromStdString(receipt[kPosKey].get<std::string>()),
                                  receipt[kCheckNumberKey].get<qint64>()});
        }
    }
    return post;
}

std::optional<Posts> postsOf(const QString &text)
{
    const Json record = Json::parse(text.toStdString(), nullptr, false);
    if (!record.is_object() || !record.value(kPostsKey, Json()).is_array())
        return std::nullopt;
    Posts posts;
    for (const Json &each : record[kPostsKey]) {
        std::optional<Pending> post = postOf(each);
        if (!post)
            return std::nullopt;
        posts.append(std::move(*post));
    }
    if (posts.isEmpty())
        return std::nullopt;
    return posts;
}

// ---- The settlement record ----
//
// The posts whose outcome is not known live in this process's record, which is the truth while
// the process lives; the terminal's local database (`brevane.db`) is its durable copy, so that a
// restart finds them. The store is read into the record at the first look that can read it, and
// every change is made in the record first, then written through. A store that cannot be used
// (damaged, locked by another program, unwritable) loses nothing of this process: the record
// still holds the post, and what the store did not take (a post, a change, a forget) is written
// at the next look at the record that finds the store usable again, a read included, by the
// retry that runs while the store has not taken it (or has not been read), and when the program
// closes. Staff are told of every post kept in memory only, naming its table, and once of a store
// that cannot be read at all. Used on the UI thread only.

// How long a store call waits for a lock another program holds on the file: longer, the call
// gives up (the record holds the post) rather than hold up the screen.
constexpr int kStoreBusyMs = 10;
// ... and when the program closes, the last chance to write what the store has not taken.
constexpr int kStoreBusyAtCloseMs = 2000;
// How often the store is tried again while it has not taken what the record holds, or has not
// been read: what another program held is written soon after it lets go, with no look needed.
constexpr int kStoreRetryMs = 500;

struct Record
{
    // The store this record is the memory of.
    QString path;
    // The store's records have been read in. Until then every look tries to read them.
    bool loaded = false;
    // The posts of each order, by order key. An order whose posts all went before the store could
    // be read is kept as an empty list, so that what the store holds of it is written over.
    QHash<QString, Posts> orders;
    // The store keys each order's posts are stored under (a record written under another form
    // of the order's sequence, by an earlier version, too).
    QHash<QString, QStringList> storedUnder;
    // The posts (their ids) the store holds of each order, as last read or written.
    QHash<QString, QSet<QString>> storedIds;
    // The orders finished before the store could be read (forgotten, or a post of them answered):
    // every post the store holds of them is settled, and goes when the store is read.
    QSet<QString> settled;
    // The orders whose posts the store does not hold as the record does.
    QSet<QString> unwritten;
    // The posts on their way to the server: their outcome is not known yet, nor told.
    QSet<QString> inFlight;
    // The posts staff have been told the store could not keep.
    QSet<QString> toldKeptInMemory;
    // Staff have been told that the store could not be read.
    bool unreadTold = false;
    // The last use of the store that failed found its file damaged (DatabaseError::damaged):
    // while unread, what it held is lost to this till, not waiting to be seen.
    bool damaged = false;
};

// The retry of the store (see `retryStore`), on the UI thread; it lives with the application
// object.
QPointer<QTimer> &retryTimer()
{
    static QPointer<QTimer> timer;
    return timer;
}

Record &record()
{
    static Record kept;
    // The store is the documents folder's: another folder is another store (and record), which
    // nothing has looked at yet.
    const QString path = DatabaseHandler::defaultPath();
    if (kept.path != path) {
        kept = Record{};
        kept.path = path;
        if (retryTimer())
            retryTimer()->stop();
    }
    return kept;
}

// An order's sequence as its key: 12 and "000012" name the same order.
QString sequenceKey(const QString &sequence)
{
    bool whole = false;
    const qint64 number = sequence.trimmed().toLongLong(&whole);
    return whole ? QString::number(number) : sequence;
}

// The order key of a record stored under `storeKey` ("open date/sequence", the sequence as the
// order carried it when it was written).
QString keyOfStored(const QString &storeKey)
{
    const qsizetype slash = storeKey.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return storeKey;
    return storeKey.left(slash + 1) + sequenceKey(storeKey.mid(slash + 1));
}

QString recordText(const Posts &posts)
{
    Json list = Json::array();
    for (const Pending &post : posts)
        list.push_back(postJson(post));
    return QString::fromStdString(Json{{kPostsKey, list}}.dump());
}

QSet<QString> idsOf(const Posts &posts)
{
    QSet<QString> ids;
    for (const Pending &post : posts) {
        if (!post.id.isEmpty())
            ids.insert(post.id);
    }
    return ids;
}

// The post named `id` among the stored ones of `key`, or -1.
qsizetype positionOf(const Posts &posts, const QString &id);

// Reads the store's records into `kept`. An order this process has not touched takes the store's
// posts; one it has posted or changed keeps its own and gains the store's posts it never saw (a
// read late, after a look that could not read the store, replaces nothing); one it finished drops
// them. Throws DatabaseError.
void readStore(Record &kept, DatabaseHandler &store)
{
    QHash<QString, Posts> found;
    for (const auto &[storeKey, text] : store.pendingSettlements()) {
        const QString key = keyOfStored(storeKey);
        kept.storedUnder[key].append(storeKey);
        std::optional<Posts> posts = postsOf(text);
        if (!posts) {
            qCWarning(lcApplication).noquote()
                << "unreadable settlement record dropped:" << storeKey;
            kept.unwritten.insert(key);
            continue;
        }
        found[key].append(*posts);
    }
    const auto oldestFirst = [](Posts &posts) {
        std::stable_sort(posts.begin(), posts.end(), [](const Pending &a, const Pending &b) {
            return a.postedAt < b.postedAt;
        });
    };
    for (auto it = found.begin(); it != found.end(); ++it) {
        const QString &key = it.key();
        Posts &posts = it.value();
        kept.storedIds[key].unite(idsOf(posts));
        if (kept.settled.contains(key))
            continue;
        const auto own = kept.orders.find(key);
        if (own == kept.orders.end()) {
            // Oldest first, also where two records of one order are merged.
            oldestFirst(posts);
            kept.orders.insert(key, std::move(posts));
            continue;
        }
        for (const Pending &post : std::as_const(posts)) {
            if (post.id.isEmpty() || positionOf(*own, post.id) < 0)
                own->append(post);
        }
        oldestFirst(*own);
        kept.unwritten.insert(key);
    }
    kept.settled.clear();
    kept.loaded = true;
}

// Opens the store, reads it in when it has not been, and writes every order whose posts it does
// not hold as the record does. False when the store could not be used (logged unless `quiet`).
bool syncStore(Record &kept, int busyMs = kStoreBusyMs, bool quiet = false)
{
    try {
        DatabaseHandler store(kept.path, busyMs);
        store.getDb();
        if (!kept.loaded)
            readStore(kept, store);
        if (kept.unwritten.isEmpty())
            return true;
        store.inTransaction([&] {
            for (const QString &key : std::as_const(kept.unwritten)) {
                for (const QString &storeKey : kept.storedUnder.value(key)) {
                    if (storeKey != key)
                        store.deletePendingSettlement(storeKey);
                }
                const Posts posts = kept.orders.value(key);
                if (posts.isEmpty())
                    store.deletePendingSettlement(key);
                else
                    store.savePendingSettlement(key, recordText(posts));
            }
        });
        for (const QString &key : std::as_const(kept.unwritten)) {
            const Posts posts = kept.orders.value(key);
            if (posts.isEmpty()) {
                kept.storedUnder.remove(key);
                kept.storedIds.remove(key);
                kept.orders.remove(key);
            } else {
                kept.storedUnder[key] = QStringList{key};
                kept.storedIds[key] = idsOf(posts);
            }
        }
        kept.unwritten.clear();
        return true;
    } catch (const DatabaseError &e) {
        kept.damaged = e.damaged();
        if (!quiet)
            qCWarning(lcApplication).noquote() << "the local store cannot be used:" << e.what();
        return false;
    }
}

// Whether the store holds the record as it is: read in, and nothing left unwritten.
bool inStep(const Record &kept)
{
    return kept.loaded && kept.unwritten.isEmpty();
}

// Tries the store again every kStoreRetryMs until it holds the record as it is, so that what a
// store held by another program refused is written once it lets go, whether or not anything
// looks at the record meanwhile. Each try is a look without its notices.
void retryStore()
{
    if (inStep(record())) {
        if (retryTimer())
            retryTimer()->stop();
        return;
    }
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return;
    if (!retryTimer()) {
        auto *timer = new QTimer(application);
        timer->setInterval(kStoreRetryMs);
        QObject::connect(timer, &QTimer::timeout, timer, [timer] {
            Record &kept = record();
            // Stopped by `record` when the store is another one now. A failure was logged at the
            // look that found the store unusable.
            if (!timer->isActive() || inStep(kept) || syncStore(kept, kStoreBusyMs, true))
                timer->stop();
        });
        retryTimer() = timer;
    }
    if (!retryTimer()->isActive())
        retryTimer()->start();
}

// The notices of the gate that are open, and what waits for them to be closed.
struct Notices
{
    // Each notice open, with the life of the notifier showing it: one whose notifier has gone
    // (its frame closed) is open no more.
    QHash<quint64, std::weak_ptr<const void>> open;
    quint64 last = 0;
    QList<std::pair<QPointer<QObject>, std::function<void()>>> waiting;

    bool anyOpen()
    {
        for (auto it = open.begin(); it != open.end();)
            it = it.value().expired() ? open.erase(it) : std::next(it);
        return !open.isEmpty();
    }
};

Notices &notices()
{
    static Notices kept;
    return kept;
}

// Shows the alert without holding up the caller; what waits for the gate's notices runs once the
// last one open is closed.
QCoro::Task<> tell(QString text)
{
    const quint64 notice = ++notices().last;
    notices().open.insert(notice, UserNotifier::instance().lifetime());
    co_await UserNotifier::instance().showAlert(text);
    Notices &kept = notices();
    kept.open.remove(notice);
    if (kept.anyOpen())
        co_return;
    const auto waiting = std::exchange(kept.waiting, {});
    for (const auto &[context, then] : waiting) {
        if (context)
            then();
    }
}

// A look at the record: the store is read in when it has not been, and what it has not taken is
// written. A store that cannot be read is told once. False when the store could not be used; it
// is then tried again until it takes the record.
bool lookAtStore(Record &kept)
{
    if (syncStore(kept))
        return true;
    if (!kept.loaded && !kept.unreadTold) {
        kept.unreadTold = true;
        tell(brevane::tr(QStringLiteral("clientError.settlementStoreUnreadable")));
    }
    retryStore();
    return false;
}

// The table a notice names for `order`: its name, else its code, else the order's sequence.
QString tableOf(const Order &order)
{
    if (!order.tableName.trimmed().isEmpty())
        return order.tableName.trimmed();
    if (!order.tableId.trimmed().isEmpty())
        return order.tableId.trimmed();
    return orderSequenceText(order.orderCode);
}

// Tells staff of every post of the order whose outcome is not known that the store does not hold
// (each once, naming its table): a restart would lose it.
void tellKeptInMemory(Record &kept, const QString &key)
{
    const QSet<QString> stored = kept.storedIds.value(key);
    for (const Pending &post : kept.orders.value(key)) {
        if (post.id.isEmpty() || post.bills.isEmpty() || stored.contains(post.id) ||
            kept.inFlight.contains(post.id) || kept.toldKeptInMemory.contains(post.id))
            continue;
        kept.toldKeptInMemory.insert(post.id);
        const QString table = tableOf(post.bills.front());
        qCWarning(lcApplication).noquote()
            << "settlement record kept in memory only:" << key << "table" << table;
        tell(brevane::tr(QStringLiteral("clientError.settlementNotStored"), {table}));
    }
}

// The posts of the order kept by this process. A look at the record reads the store when it has
// not been read, and writes what the store has not taken; otherwise the store is not touched.
Posts storedPosts(const QString &key)
{
    Record &kept = record();
    if (!kept.loaded || !kept.unwritten.isEmpty())
        lookAtStore(kept);
    return kept.orders.value(key);
}

// Keeps `posts` as the order's (none: nothing is kept), in the record, then in the store.
// `settles`: every earlier post of the order is settled, those the store holds and this process
// has not read included. A post the store cannot keep is still kept by the record, and told.
void storePosts(const QString &key, const Posts &posts, bool settles = false)
{
    Record &kept = record();
    // Nothing kept of the order, here or in the store: nothing to change.
    if (posts.isEmpty() && kept.loaded && !kept.orders.contains(key) &&
        !kept.storedUnder.contains(key))
        return;
    kept.orders.insert(key, posts);
    if (settles && !kept.loaded)
        kept.settled.insert(key);
    kept.unwritten.insert(key);
    if (!lookAtStore(kept))
        tellKeptInMemory(kept, key);
}

// The post named `id` among the stored ones of `key`, or -1.
qsizetype positionOf(const Posts &posts, const QString &id)
{
    for (qsizetype i = 0; i < posts.size(); ++i) {
        if (posts[i].id == id)
            return i;
    }
    return -1;
}

// The server's clock ahead of the till's as last read, in milliseconds.
std::optional<qint64> clockAheadMs()
{
    const std::optional<std::chrono::milliseconds> ahead = ApiClient::serverClockAhead();
    if (!ahead)
        return std::nullopt;
    return qint64(ahead->count());
}

// The post's end, now: its reply came or its failure is known.
void endFlight(Pending &post)
{
    post.endedAt = QDateTime::currentDateTimeUtc();
    if (const std::optional<qint64> ahead = clockAheadMs())
        post.serverClockAheadMs = ahead;
}

// A new post of the order, named so that its answer finds its own record.
Pending newPost(SettlementKind kind, const QList<Order> &bills, const std::optional<User> &staff,
                const QList<Receipt> &standing)
{
    Pending post;
    post.kind = kind;
    post.bills = copiesOf(bills);
    post.staff = staff;
    post.postedAt = QDateTime::currentDateTimeUtc();
    post.serverClockAheadMs = clockAheadMs();
    post.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    for (const Receipt &receipt : standing)
        post.standing.append({receipt.posno, receipt.checkNumber});
    return post;
}

// The post's flight as the match reads it.
SettlementGate::Flight flightOf(const Pending &post)
{
    return SettlementGate::Flight{post.postedAt, post.endedAt, post.serverClockAheadMs};
}

// The flight of the last answered post of each order, for its caller that finds the answer
// unreadable (`unreadable`, right after the answer).
QHash<QString, SettlementGate::Flight> &answeredFlights()
{
    static QHash<QString, SettlementGate::Flight> flights;
    return flights;
}

// ---- What the server recorded ----

// Two amounts of money that the server and the till hold alike.
bool sameAmount(double a, double b)
{
    return std::abs(a - b) < 0.005;
}

RecordedBill rowOf(const Receipt &receipt, bool withReceipt)
{
    RecordedBill row;
    row.checkNumber = receipt.checkNumber;
    row.qrString = receipt.qrString;
    if (withReceipt)
        row.receipt = receipt;
    return row;
}

// The receipts the server keeps of `order` today (deleted ones left out), as the one reader of an
// order's receipts reads them.
QCoro::Task<QList<Receipt>> receiptsOf(Order order)
{
    QList<Receipt> kept = co_await OrderReceipts::read(std::move(order));
    kept.removeIf([](const Receipt &receipt) { return receipt.isDeleted; });
    co_return kept;
}

// Whether `receipt` is one the till knew stood beside the bills when the post left.
bool stoodBefore(const Pending &post, const Receipt &receipt)
{
    return std::any_of(post.standing.cbegin(), post.standing.cend(), [&](const ReceiptKey &key) {
        Receipt stood;
        stood.posno = key.pos;
        stood.checkNumber = key.checkNumber;
        return ReceiptRepository::sameReceipt(stood, receipt);
    });
}

// The receipt `bestMatch` chose for a bill, and how it matched.
struct Chosen
{
    qsizetype at = -1;
    SettlementGate::Match match = SettlementGate::Match::Other;
};

// Of `receipts` not `taken` (none taken where it is empty), the one that is `bill`'s payment by
// the post: the first timed within its flight, else the first timed after it; none where every
// one is another terminal's.
std::optional<Chosen> bestMatch(const QList<Receipt> &receipts, const QList<bool> &taken,
                                const Order &bill, const Pending &post)
{
    using Match = SettlementGate::Match;
    std::optional<Chosen> chosen;
    for (qsizetype at = 0; at < receipts.size(); ++at) {
        if (at < taken.size() && taken[at])
            continue;
        const Match match = SettlementGate::matchOf(receipts[at], bill, post.staff, flightOf(post));
        if (match == Match::Other ||
            (chosen && chosen->match == Match::After && match != Match::Own))
            continue;
        chosen = Chosen{at, match};
        if (match == Match::Own)
            break;
    }
    return chosen;
}

// What the server recorded of one post; `late`: recorded as `resumed` says, but timed after the
// post's flight (staff decide whether it was taken here).
struct Read
{
    SettlementGate::Resumed resumed;
    bool late = false;
};

// The one reader of what the server recorded of a post: the order's state and its receipts.
// Throws when a read fails.
QCoro::Task<Read> readRecorded(Pending post)
{
    using Outcome = SettlementGate::Outcome;
    using Match = SettlementGate::Match;
    Read read;
    SettlementGate::Resumed &resumed = read.resumed;
    resumed.kind = post.kind;
    resumed.bills = post.bills;
    resumed.staff = post.staff;
    const Order &first = post.bills.front();
    OrderRepository orders;
    const OrderRepository::PaidState state = co_await orders.paidState(first);
    const QList<Receipt> receipts = co_await receiptsOf(first);

    switch (post.kind) {
    case SettlementKind::BillCheck: {
        if (state.paid) {
            resumed.outcome = Outcome::PaidElsewhere;
            co_return read;
        }
        // Checked by the post: the order waits under a check it did not have before.
        if (!state.checked || !state.dpseq || state.dpseq == first.dpseq) {
            resumed.outcome = Outcome::NotRecorded;
            co_return read;
        }
        for (const Receipt &receipt : receipts) {
            if (receipt.status == ReceiptStatus::CheckBill && receipt.checkNumber >= *state.dpseq)
                resumed.rows.append(rowOf(receipt, false));
        }
        if (resumed.rows.size() != post.bills.size())
            throw CustomException(QStringLiteral("apiError.common"));
        resumed.outcome = Outcome::Recorded;
        co_return read;
    }
    case SettlementKind::CheckBillPayment: {
        // The check's receipt turns from waiting ("CheckBill") to paid under the same number. A
        // number is its terminal's own: where several of the order's receipts carry it, the
        // check is the one under the order's POS when there is one there.
        const qint64 check = first.dpseq.value_or(state.checkNumber.value_or(0));
        QList<Receipt> named;
        for (const Receipt &receipt : receipts) {
            if (receipt.checkNumber == check && !stoodBefore(post, receipt))
                named.append(receipt);
        }
        const auto underOrdersPos = [&first](const Receipt &r) { return r.posno == first.posId; };
        if (std::any_of(named.cbegin(), named.cend(), underOrdersPos))
            named.removeIf([&](const Receipt &r) { return !underOrdersPos(r); });
        const auto isPaid = [](const Receipt &r) { return r.status == ReceiptStatus::Normal; };
        const bool paid =
            named.isEmpty() ? state.paid : std::any_of(named.cbegin(), named.cend(), isPaid);
        if (!paid) {
            resumed.outcome = Outcome::NotRecorded;
            co_return read;
        }
        named.removeIf([&](const Receipt &r) { return !isPaid(r); });
        const std::optional<Chosen> chosen = bestMatch(named, {}, first, post);
        if (!chosen) {
            resumed.outcome = Outcome::PaidElsewhere;
            co_return read;
        }
        read.late = chosen->match == Match::After;
        resumed.rows.append(rowOf(named[chosen->at], true));
        resumed.outcome = Outcome::Recorded;
        co_return read;
    }
    case SettlementKind::Payment:
    case SettlementKind::SplitPayment:
        break;
    }
    if (!state.paid) {
        resumed.outcome = Outcome::NotRecorded;
        co_return read;
    }
    // Each bill's receipt is chosen among the order's paid receipts the post may have made: none
    // the till knew stood when it left, none taken for another bill, and one that matches what
    // the bill sent (one the server timed before the post left stood already). Never by its
    // check number: a number is its terminal's own, and says nothing beside another terminal's.
    resumed.rows.resize(post.bills.size());
    const QList<QList<qsizetype>> groups = billsByOrder(post.bills);
    for (const QList<qsizetype> &group : groups) {
        QList<Receipt> kept = receipts;
        if (group.front() != 0)
            kept = co_await receiptsOf(post.bills[group.front()]);
        QList<Receipt> paid;
        for (const Receipt &receipt : std::as_const(kept)) {
            if (receipt.status == ReceiptStatus::Normal && !stoodBefore(post, receipt))
                paid.append(receipt);
        }
        QList<bool> taken(paid.size(), false);
        for (const qsizetype at : group) {
            // Another terminal's payment records its own amounts, staff or time.
            const std::optional<Chosen> chosen = bestMatch(paid, taken, post.bills[at], post);
            if (!chosen) {
                resumed.rows.clear();
                resumed.outcome = Outcome::PaidElsewhere;
                co_return read;
            }
            taken[chosen->at] = true;
            read.late = read.late || chosen->match == Match::After;
            resumed.rows[at] = rowOf(paid[chosen->at], true);
        }
    }
    resumed.outcome = Outcome::Recorded;
    co_return read;
}

// The question about a payment recorded after its post's flight, naming its figures, the staff
// member and the time: "not taken here" (nothing printed, no drawer) is the default, "taken
// here" finishes it as this till's.
UserNotifier::Question lateQuestion(const SettlementGate::Resumed &late)
{
    // Whole amounts are written whole; others with two decimals.
    const auto figure = [](double amount) {
        return Pipe::currencyFormat(amount, std::abs(amount - std::round(amount)) < 0.005 ? 0 : 2);
    };
    QStringList figures;
    QString staff;
    QDateTime timed;
    for (const RecordedBill &row : late.rows) {
        if (!row.receipt)
            continue;
        const Receipt &receipt = *row.receipt;
        QStringList tenders;
        if (receipt.cashReceived > 0)
            tenders << brevane::tr(QStringLiteral("payment.cash")) + QLatin1Char(' ') +
                           figure(receipt.cashReceived);
        if (receipt.credit > 0)
            tenders << brevane::tr(QStringLiteral("payment.credit")) + QLatin1Char(' ') +
                           figure(receipt.credit);
        if (receipt.cashtip + receipt.credittip > 0)
            tenders << brevane::tr(QStringLiteral("payment.tip")) + QLatin1Char(' ') +
                           figure(receipt.cashtip + receipt.credittip);
        QString text = figure(receipt.totalAmount);
        if (!tenders.isEmpty())
            text += QStringLiteral(" (") + tenders.join(QStringLiteral(", ")) + QLatin1Char(')');
        figures << text;
        if (staff.isEmpty())
            staff = receipt.staffName;
        if (receipt.timePayment.isValid() && (!timed.isValid() || receipt.timePayment > timed))
            timed = receipt.timePayment;
    }
    if (staff.isEmpty() && late.staff)
        staff = late.staff->displayName.isEmpty() ? late.staff->name : late.staff->displayName;
    // A time written without its zone is the store's clock, shown as written.
    const QDateTime shown = timed.timeSpec() == Qt::LocalTime ? timed : timed.toLocalTime();
    UserNotifier::Question question;
    question.text = brevane::tr(
        QStringLiteral("clientNotification.paymentRecordedLate"),
        {figures.join(QStringLiteral("; ")), staff, shown.toString(QStringLiteral("HH:mm"))});
    question.safeKey = QStringLiteral("action.notTakenHere");
    question.otherKey = QStringLiteral("action.takenHere");
    return question;
}

} // namespace

QCoro::Task<SettlementGate::Reading> SettlementGate::prepare(QList<Order> bills)
{
    Reading reading;
    reading.bills = bills;
    const QList<QList<qsizetype>> groups = billsByOrder(bills);
    // Every order is read before anything changes.
    try {
        for (const QList<qsizetype> &group : groups)
            reading.orders.append(co_await reloadSettlingOrder(bills[group.front()]));
    } catch (const ApiException &e) {
        qCWarning(lcApplication).noquote() << "order not read before settling:" << e.what();
        reading.held = Held::Unread;
        co_return reading;
    } catch (const DecodeError &e) {
        // Told by the read: "The order could not be read.".
        qCWarning(lcApplication).noquote() << "order not read whole before settling:" << e.what();
        reading.held = Held::Unread;
        co_return reading;
    } catch (const std::exception &e) {
        qCWarning(lcApplication).noquote() << "order not read before settling:" << e.what();
        reading.held = Held::UnreadSilently;
        co_return reading;
    }
    // Paid already: the bills have nothing left to settle. Of several orders settled together,
    // one paid elsewhere is refused by the server when its turn comes, the others go on.
    if (std::all_of(reading.orders.cbegin(), reading.orders.cend(), isPaidOrder)) {
        qCInfo(lcApplication) << "the order was paid at another terminal";
        reading.held = Held::Paid;
        co_return reading;
    }
    for (qsizetype g = 0; g < groups.size(); ++g) {
        if (isPaidOrder(reading.orders[g]))
            continue;
        QList<Order> own;
        for (const qsizetype at : groups[g])
            own.append(bills[at]);
        if (sameBill(own, reading.orders[g]))
            continue;
        qCInfo(lcApplication) << "the order was changed at another terminal since it was read";
        if (!takeHeldLines(own, reading.orders[g])) {
            reading.held = Held::Unsplittable;
            reading.bills = bills;
            co_return reading;
        }
        for (qsizetype k = 0; k < groups[g].size(); ++k)
            reading.bills[groups[g][k]].items = std::move(own[k].items);
        reading.changedBill = groups[g].back();
        reading.held = Held::Changed;
    }
    co_return reading;
}

QCoro::Task<QList<Receipt>> SettlementGate::receiptsOf(Order order)
{
    co_return co_await brevane::receiptsOf(std::move(order));
}

bool SettlementGate::sameBill(const QList<Order> &bills, const Order &held)
{
    return lineTally(bills) == lineTally(QList<Order>{held});
}

QString SettlementGate::changedMessage(const QString &total)
{
    return brevane::tr(QStringLiteral("clientError.orderChangedOnServer"), {total});
}

QString SettlementGate::paidElsewhereMessage()
{
    return brevane::tr(QStringLiteral("clientError.paidAtAnotherTerminal"));
}

QString SettlementGate::splitAgainMessage()
{
    return brevane::tr(QStringLiteral("clientError.orderChangedSplitAgain"));
}

std::optional<QString> SettlementGate::alertFor(Held held, const QString &total)
{
    switch (held) {
    case Held::Changed:
        return changedMessage(total);
    case Held::Unsplittable:
        return splitAgainMessage();
    case Held::UnreadSilently:
        return brevane::tr(QStringLiteral("apiError.common"));
    case Held::Unread: // the REST client has said it
    case Held::Same:
    case Held::Paid:
        break;
    }
    return std::nullopt;
}

std::optional<QString> SettlementGate::alertFor(const Resumed &resumed)
{
    if (resumed.outcome != Outcome::Unread || resumed.alerted)
        return std::nullopt;
    return brevane::tr(QStringLiteral("apiError.common"));
}

bool SettlementGate::unknownOutcome(std::optional<int> status)
{
    // No reply (reset, time-out), a reply that could not be read, or a server or gateway error:
    // the post may have been recorded all the same.
    return ApiException::unknownOutcome(status);
}

bool SettlementGate::refusedAsSettled(const ApiException &error)
{
    const std::optional<int> status = error.statusCode();
    if (!status || *status < 400 || *status >= 500)
        return false;
    return error.message() == kOrderClosed;
}

QStringList SettlementGate::refusalsToldByCaller()
{
    return {kOrderClosed};
}

SettlementGate::Match SettlementGate::matchOf(const Receipt &receipt, const Order &bill,
                                              const std::optional<User> &staff,
                                              const Flight &flight)
{
    const bool sameAmounts = sameAmount(receipt.totalAmount, bill.totalAmount) &&
                             sameAmount(receipt.cashReceived, bill.cashReceived) &&
                             sameAmount(receipt.credit, bill.credit) &&
                             sameAmount(receipt.cashtip, bill.cashTip) &&
                             sameAmount(receipt.credittip, bill.creditTip);
    if (!sameAmounts)
        return Match::Other;
    // The server records the payment under the staff member whose token posted it.
    if (staff && !receipt.staffName.isEmpty()) {
        const bool sameStaff =
            receipt.staffName == staff->name ||
            (!staff->displayName.isEmpty() && receipt.staffName == staff->displayName);
        if (!sameStaff)
            return Match::Other;
    }
    // The server timed the post's payment while the post was on its way, by its own clock: a
    // payment timed before the post left is an earlier one. One timed after its end is this
    // post landing late (a server slow past the till's give-up) or the same staff member paying
    // the same amounts elsewhere: time cannot tell which.
    if (!flight.left.isValid() || !receipt.timePayment.isValid())
        return Match::Own;
    // A post whose end was not written (the till stopped while it was on its way) lasted no
    // longer than the REST client waits for a reply.
    const QDateTime ended =
        flight.ended.isValid()
            ? flight.ended
            : flight.left.addMSecs(qint64(
                  (ApiClient::kDefaultConnectTimeout + ApiClient::kDefaultReplyTimeout).count()));
    const qint64 ahead = flight.serverClockAheadMs.value_or(0);
    const qint64 before = flight.serverClockAheadMs ? kBeforeFlightMs : kUnreadClockMs;
    const qint64 after = flight.serverClockAheadMs ? kAfterFlightMs : kUnreadClockMs;
    const QDateTime timed = onPaymentClock(receipt.timePayment, receipt.timePayment);
    if (timed < onPaymentClock(flight.left.addMSecs(ahead - before), receipt.timePayment))
        return Match::Other;
    if (timed > onPaymentClock(ended.addMSecs(ahead + after), receipt.timePayment))
        return Match::After;
    return Match::Own;
}

QDateTime SettlementGate::onPaymentClock(const QDateTime &moment, const QDateTime &timePayment)
{
    // Written with its zone: a moment, compared as one.
    if (timePayment.timeSpec() != Qt::LocalTime)
        return moment.toUTC();
    // Written without: the store's clock on the wall, in the zone the server's "Date" was written
    // in when it named one, else this till's (it stands in the store). The moment is taken to
    // that wall clock, and both are compared as wall-clock readings, whatever the till's zone
    // makes of them (an hour that a change of summer time skips or repeats included).
    const std::optional<int> offset = ApiClient::serverUtcOffset();
    const QDateTime wall = moment.timeSpec() == Qt::LocalTime
                               ? moment
                               : (offset ? moment.toOffsetFromUtc(*offset) : moment.toLocalTime());
    return QDateTime(wall.date(), wall.time(), Qt::UTC);
}

QCoro::Task<ApiResponse> SettlementGate::post(SettlementKind kind, QList<Order> bills,
                                              std::optional<User> staff,
                                              QCoro::Task<ApiResponse> request,
                                              QList<Receipt> standing)
{
    if (bills.isEmpty())
        co_return co_await std::move(request);
    // Written before the post leaves: whatever happens to the till from here on, the next way
    // back to the order finds what was sent.
    const QString key = orderKey(bills.front());
    answeredFlights().remove(key);
    const Posts earlier = storedPosts(key);
    const Pending own = newPost(kind, bills, std::move(staff), standing);
    Posts sent = earlier;
    sent.append(own);
    // On its way: its outcome is told (where the store cannot keep it) once it is known.
    record().inFlight.insert(own.id);
    const auto landed = [&own] { record().inFlight.remove(own.id); };
    storePosts(key, sent);
    // A refusal of the order as closed is the caller's to tell (its request is sent so): with an
    // earlier post still not known it is most likely that post landing first, and the caller
    // resumes it; with none, another terminal settled the order, and the caller reads it.
    // The record is read again once the answer is in: another screen may have posted the order
    // meanwhile, or finished and forgotten an earlier post. Only what this post settles changes.
    try {
        ApiResponse reply = co_await std::move(request);
        landed();
        Pending answered;
        answered.kind = own.kind;
        answered.postedAt = own.postedAt;
        answered.serverClockAheadMs = own.serverClockAheadMs;
        answered.id = own.id;
        endFlight(answered);
        answeredFlights().insert(key, flightOf(answered));
        // Answered: the server took this post, so none stored before it was recorded; a post
        // sent after it (from another screen, still on its way) stays.
        Posts now = storedPosts(key);
        const qsizetype at = positionOf(now, own.id);
        if (at >= 0)
            now = now.mid(at + 1);
        storePosts(key, now, true);
        // A payment taken: the bill a recall here opened again is paid.
        if (kind != SettlementKind::BillCheck)
            OrderReceipts::forget(bills.front());
        co_return reply;
    } catch (const ApiException &e) {
        landed();
        if (unknownOutcome(e.statusCode())) {
            // Not known: kept, with the end of its flight (a payment the server timed after it is
            // another one).
            Posts now = storedPosts(key);
            const qsizetype at = positionOf(now, own.id);
            if (at >= 0) {
                endFlight(now[at]);
                storePosts(key, now);
            }
        }
        // Not known: kept. Refused: this post changed nothing, and goes; the others stay as they
        // are stored now (the caller resumes an earlier one when the order was refused as
        // closed).
        if (!unknownOutcome(e.statusCode())) {
            Posts now = storedPosts(key);
            const qsizetype at = positionOf(now, own.id);
            if (at >= 0)
                now.removeAt(at);
            storePosts(key, now);
            // The earlier post this refusal was left to the caller for has been finished
            // meanwhile (by another screen): nothing is left to resume, so it is told here.
            // Thrown as told, so that no holder takes it for another terminal's payment.
            if (!earlier.isEmpty() && now.isEmpty() && refusedAsSettled(e) &&
                e.statusCode() == 400) {
                const QString told = QStringLiteral("apiError.") + kOrderClosed;
                ApiClient::errorStream().add(
                    HttpError{told, {orderSequenceText(bills.front().orderCode)}, std::nullopt});
                throw ApiException(told, e.statusCode(), e.type());
            }
        }
        throw;
    } catch (...) {
        landed();
        throw;
    }
}

void SettlementGate::unreadable(SettlementKind kind, const QList<Order> &bills,
                                const std::optional<User> &staff, const QList<Receipt> &standing)
{
    if (bills.isEmpty())
        return;
    const QString key = orderKey(bills.front());
    Posts posts = storedPosts(key);
    Pending post = newPost(kind, bills, staff, standing);
    // Its flight is that of the post just answered.
    if (answeredFlights().contains(key)) {
        const SettlementGate::Flight answered = answeredFlights().take(key);
        post.postedAt = answered.left;
        post.endedAt = answered.ended;
        post.serverClockAheadMs = answered.serverClockAheadMs;
    }
    posts.append(std::move(post));
    storePosts(key, posts);
}

bool SettlementGate::isPending(const Order &order)
{
    return !storedPosts(orderKey(order)).isEmpty();
}

bool SettlementGate::storeUnread()
{
    Record &kept = record();
    if (!kept.loaded)
        lookAtStore(kept);
    return !kept.loaded;
}

bool SettlementGate::storeMayHidePosts()
{
    if (!storeUnread())
        return false;
    const Record &kept = record();
    return !kept.damaged || !kept.unreadTold;
}

void SettlementGate::tellStoreUnread()
{
    if (notices().anyOpen())
        return;
    tell(brevane::tr(QStringLiteral("clientError.settlementStoreUnreadable")));
}

void SettlementGate::afterNotices(QObject *context, std::function<void()> then)
{
    Notices &kept = notices();
    if (!kept.anyOpen()) {
        then();
        return;
    }
    kept.waiting.removeIf([](const auto &waiting) { return waiting.first.isNull(); });
    kept.waiting.append({QPointer<QObject>(context), std::move(then)});
}

void SettlementGate::readStoreAgain()
{
    record() = Record{};
    if (retryTimer())
        retryTimer()->stop();
}

void SettlementGate::forget(const Order &order)
{
    storePosts(orderKey(order), {}, true);
}

bool SettlementGate::sameOrder(const Order &a, const Order &b)
{
    return orderKey(a) == orderKey(b);
}

void SettlementGate::saveBeforeClose()
{
    OrderReceipts::saveBeforeClose();
    Record &kept = record();
    // Nothing this process changed, or the store holds the record as it is.
    if (kept.unwritten.isEmpty())
        return;
    if (!syncStore(kept, kStoreBusyAtCloseMs)) {
        qCWarning(lcApplication).noquote()
            << "the local store did not take the settlement record before the program closed";
        retryStore();
    }
}

QCoro::Task<SettlementGate::Resumed> SettlementGate::resume(Order order)
{
    const Posts posts = storedPosts(orderKey(order));
    if (posts.isEmpty())
        co_return Resumed{};
    // The latest post speaks for the order unless the server recorded an earlier one.
    const Pending &latest = posts.back();
    Resumed resumed;
    resumed.kind = latest.kind;
    resumed.bills = latest.bills;
    resumed.staff = latest.staff;
    // A payment recorded after its post's flight, when no post of the order explains the
    // payment better.
    std::optional<Resumed> late;
    try {
        ScopedBusy busy(QString::fromLatin1(kProcessing));
        for (qsizetype i = posts.size() - 1; i >= 0; --i) {
            Read read = co_await readRecorded(posts[i]);
            if (read.late) {
                if (!late)
                    late = std::move(read.resumed);
                continue;
            }
            const bool recorded = read.resumed.outcome == Outcome::Recorded;
            if (i == posts.size() - 1 || recorded)
                resumed = std::move(read.resumed);
            if (recorded || resumed.outcome != Outcome::PaidElsewhere)
                break;
        }
    } catch (const ApiException &e) {
        // Shown by the REST client; it stays remembered until a read succeeds.
        qCWarning(lcApplication).noquote() << "settlement state not read:" << e.what();
        resumed.outcome = Outcome::Unread;
        resumed.alerted = true;
        co_return resumed;
    } catch (const std::exception &e) {
        qCWarning(lcApplication).noquote() << "settlement state not read:" << e.what();
        resumed.outcome = Outcome::Unread;
        co_return resumed;
    }
    if (late && resumed.outcome != Outcome::Recorded) {
        // This till's amounts and staff, recorded after the till stopped waiting: its own post
        // landing late, or the same staff member paying elsewhere. Staff say which; the answer
        // that prints nothing and opens no drawer is the default.
        const bool takenHere = co_await UserNotifier::instance().ask(lateQuestion(*late));
        resumed = std::move(*late);
        if (!takenHere) {
            resumed.rows.clear();
            resumed.outcome = Outcome::PaidElsewhere;
        }
    }
    // Kept until the caller has finished what the server recorded (`forget`); a post not
    // recorded yet may still be on its way, so it stays until the order's next post is answered.
    co_return resumed;
}

Order SettlementGate::asRecorded(Order bill, const RecordedBill &row)
{
    if (!row.receipt)
        return bill;
    const Receipt &receipt = *row.receipt;
    bill.cashReceived = receipt.cashReceived;
    bill.change = receipt.cashChange;
    bill.cashTip = receipt.cashtip;
    bill.creditTip = receipt.credittip;
    bill.isPaid = true;
    return bill;
}

std::optional<User> SettlementGate::staffOf(const RecordedBill &row, std::optional<User> fallback)
{
    if (!row.receipt || row.receipt->staffName.isEmpty())
        return fallback;
    User staff = fallback.value_or(User{});
    if (staff.name != row.receipt->staffName) {
        // Another staff member took the payment (signed in since): the receipt names them.
        staff = User{};
        staff.name = row.receipt->staffName;
        staff.displayName = row.receipt->staffName;
    }
    return staff;
}

} // namespace brevane
