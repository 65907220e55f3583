#include "app/printing/system_printer_queue.h"

#include "app/core/wake_signal.h"

#include <QThread>

#include <qcoro/qcorosignal.h>

#include <cups/cups.h>

#include <functional>

namespace brevane {

namespace {

// The print service's calls block; they run on a thread of their own while the caller awaits.
template <class Result> QCoro::Task<Result> offThread(std::function<Result()> work)
{
    auto result = std::make_shared<Result>();
    std::unique_ptr<QThread> thread(QThread::create([work, result] { *result = work(); }));
    // Connected before the start, so a thread that ends at once is still seen ending; the
    // connection is queued to this thread, after the wait below has begun.
    WakeSignal finished;
    QObject::connect(thread.get(), &QThread::finished, &finished, &WakeSignal::raise);
    thread->start();
    co_await qCoro(&finished, &WakeSignal::raised);
    co_return std::move(*result);
}

QList<SystemPrinterQueue::Printer> listNow()
{
    QList<SystemPrinterQueue::Printer> printers;
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    for (int i = 0; i < count; ++i) {
        const cups_dest_t &dest = dests[i];
        if (dest.instance)
            continue;
        const char *state = cupsGetOption("printer-state", dest.num_options, dest.options);
        const char *accepting =
            cupsGetOption("printer-is-accepting-jobs", dest.num_options, dest.options);
        // 3 idle, 4 processing, 5 stopped.
        const bool running = !state || qstrcmp(state, "5") != 0;
        const bool takesJobs = !accepting || qstricmp(accepting, "false") != 0;
        printers.push_back({QString::fromUtf8(dest.name), running && takesJobs});
    }
    cupsFreeDests(count, dests);
    return printers;
}

SendResult submitNow(const QByteArray &name, const QByteArray &bytes, const QByteArray &title)
{
    const int job =
        cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), title.constData(), 0, nullptr);
    if (job <= 0)
        return SendResult::failure(QStringLiteral("cannot create a job: %1")
                                       .arg(QString::fromUtf8(cupsLastErrorString())));
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, title.constData(),
                          CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE) {
        const QString error = QString::fromUtf8(cupsLastErrorString());
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return SendResult::failure(QStringLiteral("cannot start the job: %1").arg(error));
    }
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData(), size_t(bytes.size())) !=
        HTTP_STATUS_CONTINUE) {
        const QString error = QString::fromUtf8(cupsLastErrorString());
        cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData());
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return SendResult::failure(QStringLiteral("cannot write the job: %1").arg(error));
    }
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) != IPP_STATUS_OK)
        return SendResult::failure(QStringLiteral("the print service refused the job: %1")
                                       .arg(QString::fromUtf8(cupsLastErrorString())));
    return SendResult::success();
}

} // namespace

QCoro::Task<QList<SystemPrinterQueue::Printer>> SystemPrinterQueue::listPrinters()
{
    co_return co_await offThread<QList<Printer>>(listNow);
}

QCoro::Task<SendResult> SystemPrinterQueue::submitRaw(QString printerName, QByteArray bytes,
                                                      QString title)
{
    const QByteArray name = printerName.toUtf8();
    const QByteArray jobTitle = title.toUtf8();
    co_return co_await offThread<SendResult>(
        [name, bytes, jobTitle] { return submitNow(name, bytes, jobTitle); });
}

} // namespace brevane
