/*
 * Turns payments the server recorded into a self-contained print job, then prints it. The
 * recordedPaymentPrint overloads gather bills, rows and printer settings; the one for a resumed
 * post first puts the recorded amounts on its bills and then uses the other. printRecordedPayment
 * checks the printer before handing the job to printRecordedReceipts, which callers may use
 * directly once that check is done. Bills and rows are matched by position throughout.
 */
#include "app/application/settlement/recorded_payment.h"

#include "app/application/application_log.h"
#include "app/application/payment/receipt_copies.h"
#include "app/core/custom_exception.h"
#include "app/core/platform_split_settings.h"
#include "app/domain/money/receipts_by_tax.h"
#include "app/printing/printer_availability.h"
#include "app/printing/printer_service.h"
#include "app/printing/printer_util.h"
#include "app/printing/receipt_split_settings.h"

#include <algorithm>

namespace brevane {

namespace {

// The receipt of one bill with its copies under `checkNumber`; with `eachEnded` every print is
// followed by the drawer (when `drawer`) and the printer's disconnection.
QCoro::Task<bool> printRecordedBill(const RecordedPaymentPrint &job, const Order &bill,
                                    const RecordedBill &row, qint64 checkNumber, bool eachEnded,
                                    bool drawer)
{
    ReceiptCopies receipts;
    receipts.pos = job.pos;
    // The staff member the server recorded the payment under.
    receipts.user = SettlementGate::staffOf(row, job.user);
    receipts.printer = job.printer;
    receipts.copies = job.copies;
    receipts.drawerAfterEach = eachEnded && drawer;
    receipts.disconnectAfterEach = eachEnded;
    co_return co_await receipts.print(bill, checkNumber, row.qrString);
}

} // namespace

std::optional<RecordedPaymentPrint> recordedPaymentPrint(QList<Order> bills,
                                                         QList<RecordedBill> rows, const Pos &pos,
                                                         std::optional<User> user,
                                                         QString &printerProblem)
{
    RecordedPaymentPrint job;
    try {
        job.printer = PrinterUtil::getPrinterInfo();
    } catch (const CustomException &e) {
        printerProblem = e.message();
        return std::nullopt;
    }
    job.bills = std::move(bills);
    job.rows = std::move(rows);
    // Gives every bill a row, since printing indexes rows by bill position: three bills with two
    // rows gain one default row, and surplus rows are dropped. The size is read from job.bills
    // because bills has been moved from.
    job.rows.resize(job.bills.size());
    job.pos = pos;
    job.user = std::move(user);
    // A negative setting counts as no copies.
    job.copies = std::max<qint64>(0, numberOfReceiptCopies());
    job.splitByTax = isSplitBill();
    const auto &currency = pos.currency;
    job.decimalPlaces = currency && currency->origin ? currency->origin->decimalDigit : 0;
    return job;
}

std::optional<RecordedPaymentPrint> recordedPaymentPrint(const SettlementGate::Resumed &resumed,
                                                         const Pos &pos, QString &printerProblem)
{
    QList<Order> bills;
    QList<RecordedBill> rows;
    for (qsizetype i = 0; i < resumed.bills.size(); ++i) {
        // value() yields a default row where the resumed post has fewer rows than bills; without a
        // receipt in it, asRecorded leaves the bill's amounts as they were sent.
        const RecordedBill row = resumed.rows.value(i);
        bills.append(SettlementGate::asRecorded(resumed.bills[i].clone(), row));
        rows.append(row);
    }
    return recordedPaymentPrint(std::move(bills), std::move(rows), pos, resumed.staff,
                                printerProblem);
}

QCoro::Task<> printRecordedPayment(RecordedPaymentPrint job)
{
    try {
        const bool ready = co_await printerAvailable(job.printer.type, job.printer.information);
        if (!ready)
            co_return;
    } catch (const std::exception &e) {
        qCWarning(lcApplication).noquote() << "receipts not printed:" << e.what();
        co_return;
    }
    // Outside the try block because printRecordedReceipts catches and logs its own failures; the
    // job is moved only now, as the check above still reads its printer.
    co_await printRecordedReceipts(std::move(job));
}

QCoro::Task<> printRecordedReceipts(RecordedPaymentPrint job)
{
    // A std::exception from one print ends the job and leaves out the bills after it. A print that
    // only returns false does not, because that result is not looked at.
    try {
        // A cloud printer takes no drawer pulse.
        const bool drawer =
            job.cashDrawer && job.printer.type != QLatin1String(PrinterService::kCloudType);
        if (job.splitByTax) {
            // Collected over all bills, so that bills with cash of 0, 500 and 0 open the drawer
            // once, after the last receipt.
            bool cashTaken = false;
            for (qsizetype i = 0; i < job.bills.size(); ++i) {
                // The reference stays valid across the waits below because job is a by-value
                // parameter and lives in the coroutine's frame.
                const Order &order = job.bills[i];
                cashTaken = cashTaken || order.cashReceived > 0;
                const TakenPayment taken = TakenPayment::of(order, job.rows[i].receipt);
                // The receipts of one bill share its row, and so its check number and QR code.
                // Both flags are false: the drawer and the disconnection wait until all bills are
                // printed.
                for (const Order &bill : receiptsByTax(order, taken, job.decimalPlaces))
                    co_await printRecordedBill(job, bill, job.rows[i], job.rows[i].checkNumber,
                                               false, false);
            }
            if (drawer && cashTaken)
                co_await PrinterService::openCashDrawer(job.printer.type, job.printer.information);
        } else {
            for (qsizetype i = 0; i < job.bills.size(); ++i) {
                const Order &order = job.bills[i];
                // With checkNumberOfBill set, a bill whose dpseq is 41 prints 41 even if its row
                // says 57; a bill without dpseq prints 57.
                const qint64 number = job.checkNumberOfBill
                                          ? order.dpseq.value_or(job.rows[i].checkNumber)
                                          : job.rows[i].checkNumber;
                co_await printRecordedBill(job, order, job.rows[i], number, true,
                                           drawer && order.cashReceived > 0);
            }
        }
        // Also after a print that failed half way (nothing to close otherwise).
        co_await PrinterService::disconnectPrinter(job.printer.type, job.printer.information);
    } catch (const std::exception &e) {
        qCWarning(lcApplication).noquote() << "receipts not printed:" << e.what();
    }
}

} // namespace brevane
