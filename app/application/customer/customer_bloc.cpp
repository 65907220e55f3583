#include "app/application/customer/customer_bloc.h"
#include "app/application/application_log.h"

#include "app/repositories/customer_repository.h"
#include "app/repositories/payment_repository.h"

#include <QDebug>

namespace brevane {

namespace {

// Each read of a selection runs beside the others and never throws, so one failing read cannot
// leave the others running unawaited.
QCoro::Task<std::optional<Customer>> readSelectedProfile(QString key)
{
    try {
        CustomerRepository repository;
        co_return co_await repository.getCustomerProfile(key, false);
    } catch (const std::exception &e) {
        qCDebug(lcApplication).noquote() << "Exception" << e.what();
        co_return std::nullopt;
    }
}

QCoro::Task<QList<CustomerPointHistory>> readSelectedPoints(QString key)
{
    try {
        CustomerRepository repository;
        co_return (co_await repository.getCustomerPointHistory(key, false))
            .value_or(QList<CustomerPointHistory>{});
    } catch (const std::exception &e) {
        qCDebug(lcApplication).noquote() << "Exception" << e.what();
        co_return QList<CustomerPointHistory>{};
    }
}

// A failed payment-history read counts as an empty history: the panels then show what they
// have instead of waiting for ever.
QCoro::Task<QList<PaymentHistory>> readSelectedPayments(QString key)
{
    try {
        PaymentRepository repository;
        co_return co_await repository.getCustomerHistory(key);
    } catch (const std::exception &e) {
        qCDebug(lcApplication).noquote() << "Exception" << e.what();
        co_return QList<PaymentHistory>{};
    }
}

} // namespace

CustomerBloc::CustomerBloc(std::optional<Customer> customer, QObject *parent)
    : Bloc(CustomerInitial{}, parent), m_customer(std::move(customer))
{
    on<SearchCustomerByKeyWord>(
        [this](const SearchCustomerByKeyWord &e, Emitter &emit) { return search(e, emit); });
    on<CustomerDetailGet>(
        [this](const CustomerDetailGet &e, Emitter &emit) { return detailGet(e, emit); });
    on<CustomerRequestCreate>(
        [this](const CustomerRequestCreate &e, Emitter &emit) { return create(e, emit); });
    on<SelectCustomerRequest>(
        [this](const SelectCustomerRequest &e, Emitter &emit) { return select(e, emit); });
    on<ClearCustomerRequest>([this](const ClearCustomerRequest &, Emitter &emit) -> QCoro::Task<> {
        emit(CustomerLoading{});
        m_customer.reset();
        m_isShowDetail = false;
        m_isShowHistory = false;
        emit(CustomerUnSelected{});
        emit(CustomerFound{m_customers});
        co_return;
    });
    on<ResetCustomerRequest>([this](const ResetCustomerRequest &, Emitter &emit) -> QCoro::Task<> {
        emit(CustomerLoading{});
        m_customers.clear();
        emit(CustomerNotFound{});
        co_return;
    });
    on<ShowDetailCustomerRequest>(
        [this](const ShowDetailCustomerRequest &, Emitter &emit) -> QCoro::Task<> {
            emit(CustomerLoading{});
            m_isShowDetail = true;
            m_isShowHistory = false;
            emit(ShowDetailCustomerRequestSuccess{});
            co_return;
        });
    on<ShowHistoryCustomerRequest>(
        [this](const ShowHistoryCustomerRequest &, Emitter &emit) -> QCoro::Task<> {
            m_isShowDetail = false;
            m_isShowHistory = true;
            emit(PrepareShowHistoryCustomerRequestSuccess{});
            co_return;
        });
    on<FetchHistoryCustomerRequest>(
        [this](const FetchHistoryCustomerRequest &, Emitter &emit) { return fetchHistory(emit); });
    on<CustomerChange>([](const CustomerChange &, Emitter &) -> QCoro::Task<> { co_return; });
    on<InputSearchKeywordRequest>(
        [](const InputSearchKeywordRequest &, Emitter &) -> QCoro::Task<> { co_return; });
}

QCoro::Task<> CustomerBloc::initCustomer(std::optional<Customer> customer)
{
    // Not an event handler, so nothing else keeps the holder alive while the profile is read: it
    // counts as a running handler until it returns, and a release meanwhile (a dialog closed
    // during the read) deletes the holder only then.
    const Running running(this);
    m_customer = customer;
    if (!customer)
        co_return;
    std::optional<Customer> current =
        co_await readSelectedProfile(customer->id.value_or(QString()));
    if (isClosed())
        co_return;
    m_customer = std::move(current);
}

QCoro::Task<> CustomerBloc::search(SearchCustomerByKeyWord event, Emitter &emit)
{
    // Searches overlap while the user types; only the newest may set the result, so a slow reply
    // to an older keyword never replaces what the newer one found.
    const quint64 tag = ++m_searchTag;
    emit(SearchCustomerLoading{});
    QList<Customer> found;
    if (!event.text.isEmpty()) {
        try {
            CustomerRepository repository;
            found = co_await repository.searchByKeyword(event.text, event.useAppBrand);
            if (event.onlineOnly) {
                QList<Customer> online;
                for (const Customer &c : std::as_const(found))
                    if (c.isOnline())
                        online.append(c);
                found = online;
            }
        } catch (const std::exception &) {
            qCInfo(lcApplication) << "error _customerRepository.search";
            found.clear();
        }
    }
    if (emit.isDone() || tag != m_searchTag)
        co_return;
    m_customers = found;
    if (m_customers.isEmpty())
        emit(CustomerNotFound{});
    else
        emit(CustomerFound{m_customers});
}

QCoro::Task<> CustomerBloc::detailGet(CustomerDetailGet event, Emitter &emit)
{
    emit(CustomerLoading{});
    std::optional<Customer> customer;
    try {
        CustomerRepository repository;
        customer = co_await repository.getCustomerProfile(event.key, true);
    } catch (const std::exception &e) {
        qCDebug(lcApplication).noquote() << "Exception" << e.what();
    }
    if (customer)
        emit(CustomerDetailRequestSuccess{*customer});
    else
        emit(CustomerNotFound{});
}

QCoro::Task<> CustomerBloc::create(CustomerRequestCreate event, Emitter &emit)
{
    emit(CustomerLoading{});
    std::optional<Customer> registered;
    try {
        CustomerRepository repository;
        registered = co_await repository.createCustomerProfile(std::move(event.customer));
    } catch (const std::exception &e) {
        qCDebug(lcApplication).noquote() << "Exception" << e.what();
    }
    if (registered)
        emit(CustomerDetailRequestSuccess{*registered});
    else
        emit(CustomerNotFound{});
}

QCoro::Task<> CustomerBloc::select(SelectCustomerRequest event, Emitter &emit)
{
    emit(SearchCustomerLoading{});
    if (!event.customer) {
        emit(CustomerNotFound{});
        co_return;
    }
    const QString key = event.customer->id.value_or(QString());
    // The three reads start here, one beside the other (a task runs up to its first wait when it
    // is created), and are then awaited as one group.
    auto profile = readSelectedProfile(key);
    auto points = readSelectedPoints(key);
    auto payments = readSelectedPayments(key);
    std::optional<Customer> selected = co_await std::move(profile);
    QList<CustomerPointHistory> pointRows = co_await std::move(points);
    QList<PaymentHistory> paymentRows = co_await std::move(payments);
    if (emit.isDone())
        co_return;
    m_customer = std::move(selected);
    m_pointHistories = std::move(pointRows);
    m_paymentHistories = std::move(paymentRows);
    emit(CustomerSelected{m_customer});
    emit(CustomerFound{m_customers});
}

QCoro::Task<> CustomerBloc::fetchHistory(Emitter &emit)
{
    if (!m_customer) {
        emit(ShowHistoryCustomerRequestFailed{});
        co_return;
    }
    const QString key = m_customer->id.value_or(QString());
    // Both reads start before either is awaited.
    auto points = readSelectedPoints(key);
    auto payments = readSelectedPayments(key);
    QList<CustomerPointHistory> pointRows = co_await std::move(points);
    QList<PaymentHistory> paymentRows = co_await std::move(payments);
    if (emit.isDone())
        co_return;
    m_pointHistories = std::move(pointRows);
    m_paymentHistories = std::move(paymentRows);
    emit(ShowHistoryCustomerRequestSuccess{});
}

} // namespace brevane
