#pragma once

#include "app/core/json_support.h"
#include "tests/support/printer_simulator.h"
#include "tests/support/receipt_marks.h"

#include <gtest/gtest.h>

#include <QList>
#include <QString>

namespace brevane::test {

// A receipt template that prints a receipt's money as QR codes, for tests to read back: its
// total ("total 32,400"), its change when it gives some ("change 6,171") and each payment row
// ("paid Cash=38,571"). Set it as the receipt template with IS_USE_TEMPLATE on.
inline QList<Json> amountsReceiptTemplate()
{
    return {Json{{"type", "qr"}, {"value", "total {{:total}}"}},
            Json{{"type", "qr"}, {"value", "change {{:changeValue}}"}},
            Json{{"type", "list"},
                 {"key", "paymentList"},
                 {"value", Json{{"type", "qr"}, {"value", "paid {{:name}}={{:value}}"}}}}};
}

// What one receipt printed with amountsReceiptTemplate() shows.
struct PrintedAmounts
{
    double total = 0;
    double cash = 0;
    double change = 0;
    double otherPayments = 0;
    bool operator==(const PrintedAmounts &) const = default;
};

inline double printedNumber(QString text)
{
    return text.remove(QLatin1Char(',')).trimmed().toDouble();
}

inline PrintedAmounts printedAmounts(const QImage &receipt)
{
    PrintedAmounts out;
    for (const QString &mark : receiptMarks(receipt)) {
        if (mark.startsWith(QStringLiteral("total ")))
            out.total = printedNumber(mark.mid(6));
        else if (mark.startsWith(QStringLiteral("change ")))
            out.change = printedNumber(mark.mid(7));
        else if (mark.startsWith(QStringLiteral("paid Cash=")))
            out.cash += printedNumber(mark.mid(10));
        else if (mark.startsWith(QStringLiteral("paid ")))
            out.otherPayments += printedNumber(mark.section(QLatin1Char('='), 1));
    }
    return out;
}

// The amounts of every receipt the printer received, in order (drawer pulses left out).
inline QList<PrintedAmounts> printedReceipts(const PrinterSimulator &printer)
{
    QList<PrintedAmounts> receipts;
    for (const PrinterJob &job : printer.jobs()) {
        if (!job.rasters.isEmpty())
            receipts << printedAmounts(job.image());
    }
    return receipts;
}

// The sum of several receipts' amounts.
inline PrintedAmounts addedUp(const QList<PrintedAmounts> &receipts)
{
    PrintedAmounts sum;
    for (const PrintedAmounts &r : receipts) {
        sum.total += r.total;
        sum.cash += r.cash;
        sum.change += r.change;
        sum.otherPayments += r.otherPayments;
    }
    return sum;
}

// The same amounts as the server's receipt holds them: its total, cash received and change,
// and what cards, e-money and other means paid.
inline PrintedAmounts receiptAmounts(const Json &receipt)
{
    const auto number = [&](const char *key) {
        const Json value = receipt.value(key, Json());
        return value.is_number() ? value.get<double>() : 0.0;
    };
    return {number("total_amount"), number("cash_received"), number("cash_change"),
            number("credit") + number("other")};
}

inline std::ostream &operator<<(std::ostream &out, const PrintedAmounts &a)
{
    return out << "total " << a.total << ", cash " << a.cash << ", change " << a.change
               << ", other " << a.otherPayments;
}

// The receipts the printer received are `pieces` pieces of the server's `recorded` receipt:
// together they hold its total, cash and change, and none is empty or gives back more change
// than its cash.
inline void expectPiecesOf(const Json &recorded, const PrinterSimulator &printer, int pieces)
{
    const QList<PrintedAmounts> printed = printedReceipts(printer);
    ASSERT_EQ(printed.size(), pieces);
    EXPECT_EQ(addedUp(printed), receiptAmounts(recorded));
    for (const PrintedAmounts &each : printed) {
        EXPECT_GT(each.total, 0) << each;
        EXPECT_LE(each.change, each.cash) << each;
    }
}

} // namespace brevane::test
