#include "app/application/payment/order_receipts.h"

#include "app/domain/order/order_sequence.h"
#include "app/repositories/receipt_repository.h"

#include <QHash>

#include <algorithm>

namespace brevane {

namespace {

struct Remembered
{
    QStringList posCodes;
    std::optional<OrderReceipts::Recall> recall;
};

// What this process has seen of each order's receipts, by store, open date and sequence.
QHash<QString, Remembered> &remembered()
{
    static QHash<QString, Remembered> orders;
    return orders;
}

qint64 sequenceOf(const Order &order)
{
    return orderSequenceText(order.orderCode).toLongLong();
}

QString keyOf(const Order &order)
{
    // A terminal serves one store: its open date and sequence name the order.
    return order.openDate + QLatin1Char('|') + QString::number(sequenceOf(order));
}

void rememberPos(const Order &order, const QString &posCode)
{
    if (posCode.isEmpty())
        return;
    QStringList &codes = remembered()[keyOf(order)].posCodes;
    if (!codes.contains(posCode))
        codes.append(posCode);
}

} // namespace

QStringList OrderReceipts::posCodesOf(const Order &order)
{
    ReceiptRepository receipts;
    QStringList posCodes = receipts.filingPosCodes(order);
    const auto found = remembered().constFind(keyOf(order));
    if (found != remembered().cend()) {
        for (const QString &posCode : found->posCodes) {
            if (!posCodes.contains(posCode))
                posCodes.append(posCode);
        }
    }
    return posCodes;
}

QCoro::Task<QList<Receipt>> OrderReceipts::read(Order order, bool showsFailures)
{
    ReceiptRepository receipts;
    const qint64 sequence = sequenceOf(order);
    QList<Receipt> all;
    // The list grows while it is read: a receipt found under a POS not read yet adds its list.
    QStringList posCodes = posCodesOf(order);
    for (qsizetype i = 0; i < posCodes.size(); ++i) {
        const QString posCode = posCodes[i];
        const ReceiptResponse day =
            co_await receipts.getReceiptList(order.openDate, posCode, showsFailures);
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

void OrderReceipts::recalled(const Order &order, const Receipt &voided, bool toldApart)
{
    rememberPos(order, voided.posno);
    Recall recall{voided, toldApart};
    recall.voided.isDeleted = true;
    remembered()[keyOf(order)].recall = std::move(recall);
}

void OrderReceipts::forgetRecall(const Order &order)
{
    const auto found = remembered().find(keyOf(order));
    if (found != remembered().end())
        found->recall.reset();
}

std::optional<OrderReceipts::Recall> OrderReceipts::recallOf(const Order &order)
{
    const auto found = remembered().constFind(keyOf(order));
    if (found == remembered().cend())
        return std::nullopt;
    return found->recall;
}

void OrderReceipts::clear()
{
    remembered().clear();
}

} // namespace brevane
