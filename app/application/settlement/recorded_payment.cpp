#include "app/application/settlement/recorded_payment.h"

#include "app/application/application_log.h"
#include "app/application/payment/receipt_copies.h"
#include "app/core/custom_exception.h"
#include "app/core/platform_split_settings.h"
#include "app/domain/money/receipts_by_tax.h"
#include "app/printing/printer_availability.h"
#include "app/printing/printer_service.h"
#include "app/printing/printer_util.h"
#include "app/printing/receipt_config.h"

#include <algorithm>

namespace brevane {

namespace {

// The receipt of one bill with its copies; with `eachEnded` every receipt is followed by the
// drawer (when `drawer`) and the printer's disconnection.
QCoro::Task<bool> printSettledBill(const SettledPaymentPrint &job, const Order &bill,
                                   const RecordedBill &row, bool eachEnded, bool drawer)
{
    ReceiptCopies receipts;
    receipts.pos = job.pos;
    // The staff member the server recorded the payment under.
    receipts.user = SettlementGate::staffOf(row, job.user);
    receipts.printer = job.printer;
    receipts.copies = job.copies;
    receipts.drawerAfterEach = eachEnded && drawer;
    receipts.disconnectAfterEach = eachEnded;
    co_return co_await receipts.print(bill, row.checkNumber, row.qrString);
}

} // namespace

QCoro::Task<> printSettledPayment(SettledPaymentPrint job)
{
    try {
        if (!co_await printerAvailable(job.printer.type, job.printer.information))
            co_return;
        if (job.splitByTax) {
            bool cashTaken = false;
            for (qsizetype i = 0; i < job.bills.size(); ++i) {
                const Order &order = job.bills[i];
                cashTaken = cashTaken || order.cashReceived > 0;
                const TakenPayment taken = TakenPayment::of(order, job.rows[i].receipt);
                for (const Order &bill : receiptsByTax(order, taken, job.decimalPlaces))
                    co_await printSettledBill(job, bill, job.rows[i], false, false);
            }
            if (cashTaken)
                co_await PrinterService::openCashDrawer(job.printer.type, job.printer.information);
            co_await PrinterService::disconnectPrinter(job.printer.type, job.printer.information);
        } else {
            for (qsizetype i = 0; i < job.bills.size(); ++i) {
                const Order &order = job.bills[i];
                co_await printSettledBill(job, order, job.rows[i], true, order.cashReceived > 0);
            }
        }
    } catch (const std::exception &e) {
        qCWarning(lcApplication).noquote() << "receipts not printed:" << e.what();
    }
}

std::optional<SettledPaymentPrint> recordedPaymentPrint(const SettlementGate::Resumed &resumed,
                                                        const Pos &pos, QString &printerProblem)
{
    SettledPaymentPrint job;
    try {
        job.printer = PrinterUtil::getPrinterInfo();
    } catch (const CustomException &e) {
        printerProblem = e.message();
        return std::nullopt;
    }
    for (qsizetype i = 0; i < resumed.bills.size(); ++i) {
        const RecordedBill row = resumed.rows.value(i);
        job.bills.append(SettlementGate::asRecorded(resumed.bills[i].clone(), row));
        job.rows.append(row);
    }
    job.pos = pos;
    job.user = resumed.staff;
    job.copies = std::max<qint64>(0, ReceiptConfig::settings()->numberOfCopies.value_or(0));
    job.splitByTax = isSplitBill();
    const auto &currency = pos.currency;
    job.decimalPlaces = currency && currency->origin ? currency->origin->decimalDigit : 0;
    return job;
}

} // namespace brevane
