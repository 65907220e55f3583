#include "app/printing/system_printer_queue.h"

#include "app/core/wake_signal.h"

#include <QThread>

#include <qcoro/qcorosignal.h>

#include <cups/cups.h>
#include <dlfcn.h>

#include <functional>

namespace brevane {

namespace {

// The print service's client library, loaded on the first call rather than with the program: it
// brings its TLS, Kerberos and service discovery libraries along, and most terminals print to a
// network printer and never need it. Only the declarations of its header are used here.
struct CupsLibrary
{
    decltype(&::cupsGetDests2) getDests2 = nullptr;
    decltype(&::cupsGetOption) getOption = nullptr;
    decltype(&::cupsFreeDests) freeDests = nullptr;
    decltype(&::cupsCreateJob) createJob = nullptr;
    decltype(&::cupsStartDocument) startDocument = nullptr;
    decltype(&::cupsWriteRequestData) writeRequestData = nullptr;
    decltype(&::cupsFinishDocument) finishDocument = nullptr;
    decltype(&::cupsCancelJob2) cancelJob2 = nullptr;
    decltype(&::cupsLastErrorString) lastErrorString = nullptr;
    QString error; // why it could not be loaded; empty once it is

    static constexpr const char *kFileName = "libcups.so.2";

    CupsLibrary()
    {
        void *handle = dlopen(kFileName, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            error = QStringLiteral("the print service's library could not be loaded: %1")
                        .arg(QString::fromLocal8Bit(dlerror()));
            return;
        }
        // Never closed: the library's own state (its connection, its last error) lives as long
        // as the process.
        const bool found = resolve(handle, getDests2, "cupsGetDests2") &&
                           resolve(handle, getOption, "cupsGetOption") &&
                           resolve(handle, freeDests, "cupsFreeDests") &&
                           resolve(handle, createJob, "cupsCreateJob") &&
                           resolve(handle, startDocument, "cupsStartDocument") &&
                           resolve(handle, writeRequestData, "cupsWriteRequestData") &&
                           resolve(handle, finishDocument, "cupsFinishDocument") &&
                           resolve(handle, cancelJob2, "cupsCancelJob2") &&
                           resolve(handle, lastErrorString, "cupsLastErrorString");
        if (!found)
            error = QStringLiteral("the print service's library lacks %1").arg(m_missing);
    }

    // Loaded once for the process, by whichever thread asks first.
    static const CupsLibrary &instance()
    {
        static const CupsLibrary library;
        return library;
    }

private:
    template <class Function> bool resolve(void *handle, Function &function, const char *name)
    {
        function = reinterpret_cast<Function>(dlsym(handle, name));
        if (!function)
            m_missing = QString::fromLatin1(name);
        return function != nullptr;
    }

    QString m_missing;
};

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
    const CupsLibrary &cups = CupsLibrary::instance();
    if (!cups.error.isEmpty())
        return printers;
    cups_dest_t *dests = nullptr;
    const int count = cups.getDests2(CUPS_HTTP_DEFAULT, &dests);
    for (int i = 0; i < count; ++i) {
        const cups_dest_t &dest = dests[i];
        if (dest.instance)
            continue;
        const char *state = cups.getOption("printer-state", dest.num_options, dest.options);
        const char *accepting =
            cups.getOption("printer-is-accepting-jobs", dest.num_options, dest.options);
        // 3 idle, 4 processing, 5 stopped.
        const bool running = !state || qstrcmp(state, "5") != 0;
        const bool takesJobs = !accepting || qstricmp(accepting, "false") != 0;
        printers.push_back({QString::fromUtf8(dest.name), running && takesJobs});
    }
    cups.freeDests(count, dests);
    return printers;
}

SendResult submitNow(const QByteArray &name, const QByteArray &bytes, const QByteArray &title)
{
    const CupsLibrary &cups = CupsLibrary::instance();
    if (!cups.error.isEmpty())
        return SendResult::failure(cups.error);
    const int job =
        cups.createJob(CUPS_HTTP_DEFAULT, name.constData(), title.constData(), 0, nullptr);
    if (job <= 0)
        return SendResult::failure(QStringLiteral("cannot create a job: %1")
                                       .arg(QString::fromUtf8(cups.lastErrorString())));
    if (cups.startDocument(CUPS_HTTP_DEFAULT, name.constData(), job, title.constData(),
                           CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE) {
        const QString error = QString::fromUtf8(cups.lastErrorString());
        cups.cancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return SendResult::failure(QStringLiteral("cannot start the job: %1").arg(error));
    }
    if (cups.writeRequestData(CUPS_HTTP_DEFAULT, bytes.constData(), size_t(bytes.size())) !=
        HTTP_STATUS_CONTINUE) {
        const QString error = QString::fromUtf8(cups.lastErrorString());
        cups.finishDocument(CUPS_HTTP_DEFAULT, name.constData());
        cups.cancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return SendResult::failure(QStringLiteral("cannot write the job: %1").arg(error));
    }
    if (cups.finishDocument(CUPS_HTTP_DEFAULT, name.constData()) != IPP_STATUS_OK)
        return SendResult::failure(QStringLiteral("the print service refused the job: %1")
                                       .arg(QString::fromUtf8(cups.lastErrorString())));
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
    // A named function, not a temporary in the awaited call: the compiler destroyed a temporary
    // lambda's captures there twice.
    std::function<SendResult()> work = [name, bytes, jobTitle] {
        return submitNow(name, bytes, jobTitle);
    };
    co_return co_await offThread<SendResult>(std::move(work));
}

} // namespace brevane
