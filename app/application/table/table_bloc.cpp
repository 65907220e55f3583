#include "app/application/table/table_bloc.h"
#include "app/application/application_log.h"

#include "app/application/http_error/http_error_bloc.h"
#include "app/application/settlement/recorded_payment.h"
#include "app/application/settlement/settlement_gate.h"
#include "app/application/settlement/settlement_holder.h"
#include "app/core/translator.h"
#include "app/core/user_notifier.h"
#include "app/domain/order/order_sequence.h"
#include "app/network/api_exception.h"
#include "app/repositories/table_repository.h"

#include <QPointer>

#include <utility>

namespace brevane {

namespace {

// The decoded list is the holder's alone, so its tables move into the shared records.
TableList sharedTables(QList<Table> tables)
{
    TableList refs;
    refs.reserve(tables.size());
    for (Table &table : tables)
        refs.append(std::make_shared<Table>(std::move(table)));
    return refs;
}

// Membership in the floor's selections goes by the table's value, as the screens may hand in a
// table record of their own.
bool floorListHolds(const TableList &tables, const Table &table)
{
    return std::any_of(tables.cbegin(), tables.cend(),
                       [&table](const TableRef &held) { return *held == table; });
}

void floorListRemove(TableList &tables, const Table &table)
{
    tables.removeIf([&table](const TableRef &held) { return *held == table; });
}

// Set while one load of the floor runs; cleared however the load ends.
class RunningFlag
{
public:
    explicit RunningFlag(bool &flag) : m_flag(flag) { m_flag = true; }
    ~RunningFlag() { m_flag = false; }
    RunningFlag(const RunningFlag &) = delete;
    RunningFlag &operator=(const RunningFlag &) = delete;

private:
    bool &m_flag;
};

bool isFullLoad(const TableEvent &event)
{
    return holds_alternative<FetchingAllTableRequested>(event) ||
           holds_alternative<FetchingAllTableRequestedForDesktop>(event);
}

} // namespace

QStringList areaKeysOf(const TableState &state)
{
    return visit([](const auto &s) { return s.areaKeys; }, state);
}

TableBloc::TableBloc(HttpErrorBloc &httpErrors, QObject *parent) : Bloc(TableInitial{}, parent)
{
    on<FetchingAllTableRequestedForDesktop>(
        [this](const FetchingAllTableRequestedForDesktop &, Emitter &emit) {
            return fetchAllForDesktop(emit, true);
        });
    on<FetchingAllTableRequested>(
        [this](const FetchingAllTableRequested &, Emitter &emit) { return fetchAll(emit); });
    on<FetchingReadyTableByAreaRequested>(
        [](const FetchingReadyTableByAreaRequested &, Emitter &) -> QCoro::Task<> { co_return; });
    on<FetchingTableByAreaRequested>(
        [this](const FetchingTableByAreaRequested &e, Emitter &emit) -> QCoro::Task<> {
            fetchByArea(e, emit);
            co_return;
        });
    on<RefreshStateTableForDesktop>([this](const RefreshStateTableForDesktop &e, Emitter &emit) {
        return refreshForDesktop(e, emit);
    });
    on<RefreshStateTable>(
        [this](const RefreshStateTable &e, Emitter &emit) { return refresh(e, emit); });
    on<CreateOrder>([](const CreateOrder &e, Emitter &emit) -> QCoro::Task<> {
        if (holds_alternative<TableBusy>(emit.state()))
            co_return;
        emit(TableBusy{});
        emit(TableCreatedOrder{{}, e.table});
        co_return;
    });
    on<ChangeStatusTableToMerging>(
        [this](const ChangeStatusTableToMerging &e, Emitter &emit) -> QCoro::Task<> {
            markForMerging(e.table, emit);
            co_return;
        });
    on<MergeTableRequest>([this](const MergeTableRequest &, Emitter &emit) -> QCoro::Task<> {
        if (!m_mergingTables.isEmpty())
            emit(MergeTableRequestSuccess{{}, m_mergingTables});
        co_return;
    });
    on<ClearListTableMerging>(
        [this](const ClearListTableMerging &, Emitter &emit) -> QCoro::Task<> {
            clearMerging(emit);
            co_return;
        });
    on<AddTableToKeepOrUnkeepRequest>(
        [this](const AddTableToKeepOrUnkeepRequest &e, Emitter &emit) -> QCoro::Task<> {
            toggleKeep(e.table, emit);
            co_return;
        });
    on<ResetStatusTableKeepUnKeepRequest>(
        [this](const ResetStatusTableKeepUnKeepRequest &, Emitter &emit) -> QCoro::Task<> {
            resetKeep(emit);
            co_return;
        });
    on<KeepAndUnkeepRequest>(
        [this](const KeepAndUnkeepRequest &e, Emitter &emit) { return keepAndUnkeep(e, emit); });
    on<KeepTableRequested>(
        [this](const KeepTableRequested &e, Emitter &emit) { return keepOne(e, emit); });
    on<UnKeepTableRequested>(
        [this](const UnKeepTableRequested &e, Emitter &emit) { return unkeepOne(e, emit); });
    on<CleanTableRequest>(
        [this](const CleanTableRequest &e, Emitter &emit) { return clean(e, emit); });
    on<FinishPendingSettlement>([this](const FinishPendingSettlement &e, Emitter &emit) {
        return finishPendingSettlement(e, emit);
    });

    HttpErrorBloc *source = &httpErrors;
    m_httpErrorWatch = connect(source, &BlocBase::stateChanged, this,
                               [this, source] { onHttpErrorState(*source); });
    // The watch ends with the holder, not when the object is finally deleted: a closed holder
    // repeats nothing.
    connect(this, &BlocBase::closed, this, [this] { disconnect(m_httpErrorWatch); });
}

TableBloc::~TableBloc()
{
    disconnect(m_httpErrorWatch);
}

void TableBloc::onHttpErrorState(const HttpErrorBloc &httpErrors)
{
    const auto *dismissed = get_if<HttpDialogDismissState>(&httpErrors.state());
    if (!dismissed || dismissed->type != HttpErrorType::connectionTimeout)
        return;
    if (m_lastEvent && isFullLoad(*m_lastEvent))
        add(*m_lastEvent);
}

TableLoadingSuccess TableBloc::success(QString areaKey) const
{
    return TableLoadingSuccess{m_areaKeys, m_tables, std::move(areaKey)};
}

void TableBloc::group(const TableList &tables, Grouping grouping)
{
    // Every load starts from an empty map, so a second or repeated load leaves each table once.
    m_tablesByArea.clear();
    // The repeats a full load drops are found by hash first, so the check stays linear in the
    // tables; equal tables share the area, so one hash over all areas is enough.
    QMultiHash<size_t, const Table *> loaded;
    for (const TableRef &table : tables) {
        if (grouping != Grouping::Handheld && !m_areaKeys.contains(table->tagNumber))
            m_areaKeys.append(table->tagNumber);
        TableList &area = m_tablesByArea[table->tagNumber];
        if (grouping == Grouping::DesktopFullLoad) {
            const size_t hash = qHash(*table);
            bool repeated = false;
            for (auto it = loaded.constFind(hash); it != loaded.cend() && it.key() == hash; ++it) {
                if (**it == *table && (*it)->tagNumber == table->tagNumber) {
                    repeated = true;
                    break;
                }
            }
            if (repeated)
                continue;
            loaded.insert(hash, table.get());
        }
        area.append(table);
    }
}

QCoro::Task<> TableBloc::fetchAllForDesktop(Emitter &emit, bool timeOutWaitsForRetry)
{
    const RunningFlag running(m_desktopFullLoadRunning);
    emit(TableLoading{m_areaKeys});
    TableRepository repository;
    try {
        m_areas = co_await repository.fetchAllTableArea();
    } catch (const ApiException &e) {
        // A time-out of the full load waits for the user to close its alert, which repeats the
        // load; any other failure (and a time-out of a load a refresh asked for, which nothing
        // repeats) ends the load so the floor shows its failure instead of spinning.
        if (e.type() == HttpErrorType::connectionTimeout && timeOutWaitsForRetry)
            co_return;
        emit(TableLoadingFailure{{}, true, e.statusCode() == 401});
        co_return;
    } catch (const DecodeError &e) {
        qCInfo(lcApplication).noquote() << "Exception" << e.what();
        emit(TableLoadingFailure{});
        co_return;
    }
    m_areaKeys.clear();
    for (const TableArea &area : std::as_const(m_areas))
        m_areaKeys.append(area.tagNumber);

    try {
        m_tables = sharedTables(co_await repository.fetchAll(true));
    } catch (const DecodeError &e) {
        qCInfo(lcApplication).noquote() << "Exception" << e.what();
        m_tables.clear();
    }
    if (m_tables.isEmpty() && repository.lastRequestFailed()) {
        emit(TableLoadingFailure{{}, true, repository.lastRequestRefused()});
        co_return;
    }
    group(m_tables, Grouping::DesktopFullLoad);
    if (m_tables.isEmpty()) {
        emit(TableLoadingFailure{});
        co_return;
    }
    m_desktopFloorLoaded = true;
    emit(TableInitialBottomButton{m_areaKeys});
}

QCoro::Task<> TableBloc::fetchAll(Emitter &emit)
{
    emit(TableLoading{m_areaKeys});
    if (m_handheldFullLoadRunning)
        co_return;
    const bool loaded = co_await loadHandheldFloor(emit);
    // A refresh asked for while this load ran may have come after a change this load's read
    // missed: it is asked of the server now.
    if (loaded && m_handheldRefreshAgain)
        co_await refreshHandheldTables(emit);
}

QCoro::Task<bool> TableBloc::loadHandheldFloor(Emitter &emit)
{
    const RunningFlag running(m_handheldFullLoadRunning);
    m_keepTables.clear();
    m_unkeepTables.clear();
    TableRepository repository;
    const TableList tables = sharedTables(co_await repository.fetchAll(false));
    // The handheld's alert reports no dismissal back, so a failure of either request (a time-out
    // included) ends the load: the floor shows it and asks again on its own. After a failed
    // table list the areas are not asked for, so one outage gives one alert.
    if (repository.lastRequestFailed()) {
        emit(TableLoadingFailure{{}, true, repository.lastRequestRefused()});
        co_return false;
    }
    try {
        m_areas = co_await repository.fetchAllTableArea();
    } catch (const ApiException &e) {
        emit(TableLoadingFailure{{}, true, e.statusCode() == 401});
        co_return false;
    } catch (const DecodeError &e) {
        qCInfo(lcApplication).noquote() << "Exception" << e.what();
        emit(TableLoadingFailure{});
        co_return false;
    }
    m_handheldAreasRead = true;
    m_tables = tables;
    m_areaKeys.clear();
    for (const TableArea &area : std::as_const(m_areas))
        m_areaKeys.append(area.tagNumber);
    group(m_tables, Grouping::Handheld);
    if (m_tables.isEmpty()) {
        emit(TableLoadingFailure{});
        co_return false;
    }
    emit(TableInitialBottomButton{m_areaKeys});
    co_return true;
}

void TableBloc::fetchByArea(const FetchingTableByAreaRequested &event, Emitter &emit)
{
    emit(TableLoading{m_areaKeys});
    if (m_tablesByArea.isEmpty()) {
        emit(TableLoadingFailure{});
        return;
    }
    m_currentAreaKey = event.areaKey;
    // A refresh under way answers with this area too.
    m_refreshAreaKey = event.areaKey;
    m_tables = m_tablesByArea.value(event.areaKey);
    emit(success(event.areaKey));
}

QCoro::Task<> TableBloc::refreshForDesktop(RefreshStateTableForDesktop event, Emitter &emit)
{
    // A floor whose full load never ended with its tables has no areas to refresh: it loads
    // them now (a load under way answers this refresh as well).
    if (!m_desktopFloorLoaded) {
        if (!m_desktopFullLoadRunning)
            co_await fetchAllForDesktop(emit, false);
        co_return;
    }
    QString key = event.areaKey;
    if (key.isEmpty() && m_currentAreaKey)
        key = *m_currentAreaKey;
    if (key.isEmpty() && !m_areaKeys.isEmpty())
        key = m_areaKeys.first();

    TableRepository repository;
    TableList fetched;
    try {
        fetched = sharedTables(co_await repository.fetchAll(true));
    } catch (const DecodeError &e) {
        qCInfo(lcApplication).noquote() << "Exception" << e.what();
    }
    if (fetched.isEmpty() && !m_tablesByArea.isEmpty()) {
        // A failed refresh changes nothing on the floor: its areas and tables stay as last read
        // and the countdown goes on to the next refresh.
        emit(TableLoadingFailure{m_areaKeys, repository.lastRequestFailed()});
        emit(success());
        co_return;
    }
    m_tables = fetched;
    group(m_tables, Grouping::Desktop);
    if (m_tablesByArea.isEmpty()) {
        emit(TableLoadingFailure{{}, repository.lastRequestFailed()});
        co_return;
    }
    m_tables = m_tablesByArea.value(key);
    emit(success());
}

QCoro::Task<> TableBloc::refresh(RefreshStateTable event, Emitter &emit)
{
    if (event.showLoading)
        emit(TableLoading{m_areaKeys});
    m_refreshAreaKey = event.areaKey;
    if (m_handheldRefreshRunning || m_handheldFullLoadRunning) {
        // The running read may have left the server before the change this refresh is for.
        m_handheldRefreshAgain = true;
        co_return;
    }
    // A floor whose first load failed has no areas to refresh: it loads them now.
    if (!m_handheldAreasRead) {
        co_await fetchAll(emit);
        co_return;
    }
    co_await refreshHandheldTables(emit);
}

QCoro::Task<> TableBloc::refreshHandheldTables(Emitter &emit)
{
    const RunningFlag running(m_handheldRefreshRunning);
    do {
        m_handheldRefreshAgain = false;
        TableRepository repository;
        TableList fetched = sharedTables(co_await repository.fetchAll(false));
        if (repository.lastRequestFailed()) {
            // The floor keeps what it last read; the failure is shown until the next load.
            emit(TableLoadingFailure{{}, true, repository.lastRequestRefused()});
            co_return;
        }
        m_tables = std::move(fetched);
        group(m_tables, Grouping::Handheld);
        if (m_tablesByArea.isEmpty()) {
            emit(TableLoadingFailure{});
            co_return;
        }
        m_tables = m_tablesByArea.value(m_refreshAreaKey);
        emit(success());
    } while (m_handheldRefreshAgain);
}

void TableBloc::markForMerging(const TableRef &table, Emitter &emit)
{
    if (!table || table->status != TableStatus::Ready)
        return;
    table->status = TableStatus::merge;
    m_mergingTables.append(table);
    emit(success());
}

void TableBloc::clearMerging(Emitter &emit)
{
    for (const TableRef &table : std::as_const(m_mergingTables))
        table->status = TableStatus::Ready;
    // A new list: the one handed out with the merge state keeps its tables.
    m_mergingTables = TableList();
    if (m_currentAreaKey && !m_currentAreaKey->isEmpty())
        emit(success());
}

void TableBloc::toggleKeep(const TableRef &table, Emitter &emit)
{
    if (!table)
        return;
    emit(TableBusy{});
    table->keep();
    if (table->status == TableStatus::Ready && !floorListHolds(m_unkeepTables, *table)) {
        m_unkeepTables.append(table);
        floorListRemove(m_keepTables, *table);
    } else if (table->status == TableStatus::Keep && !floorListHolds(m_keepTables, *table)) {
        m_keepTables.append(table);
        floorListRemove(m_unkeepTables, *table);
    }
    emit(success());
}

void TableBloc::resetKeep(Emitter &emit)
{
    emit(TableBusy{});
    for (const TableRef &table : std::as_const(m_keepTables)) {
        if (table->status != table->serverStatus)
            table->status = TableStatus::Ready;
    }
    for (const TableRef &table : std::as_const(m_unkeepTables)) {
        if (table->status != table->serverStatus)
            table->status = TableStatus::Keep;
    }
    emit(success());
}

QCoro::Task<> TableBloc::keepAndUnkeep(KeepAndUnkeepRequest event, Emitter &emit)
{
    if (m_keepTables.isEmpty() && m_unkeepTables.isEmpty()) {
        emit(success());
        co_return;
    }
    // Built before the first wait: the floor resets the toggled statuses right after adding
    // this event, while the request is under way.
    QStringList keep;
    for (const TableRef &table : std::as_const(m_keepTables)) {
        if (table->status != table->serverStatus)
            keep.append(table->idText());
    }
    QList<Json> unkeep;
    for (const TableRef &table : std::as_const(m_unkeepTables)) {
        if (table->order && table->status != table->serverStatus)
            unkeep.append(Json{{"open_date", json::str(table->order->openDate)},
                               {"order_sequence", table->order->orderCode}});
    }
    if (keep.isEmpty() && unkeep.isEmpty()) {
        emit(success());
        co_return;
    }

    TableRepository repository;
    QList<Order> orders;
    {
        ScopedBusy busy(QStringLiteral("Synchronizing..."));
        orders = co_await repository.keepUnkeepTables(keep, unkeep, event.openDate);
    }

    if (repository.lastRequestFailed()) {
        // Nothing changed on the server: the toggled tables show what it holds, and the
        // selections stay for another try.
        for (const TableRef &table : std::as_const(m_keepTables))
            table->status = table->serverStatus;
        for (const TableRef &table : std::as_const(m_unkeepTables))
            table->status = table->serverStatus;
        emit(success());
        co_return;
    }

    if (!orders.isEmpty() && !m_keepTables.isEmpty()) {
        for (const Order &order : std::as_const(orders)) {
            for (const TableRef &table : std::as_const(m_keepTables)) {
                if (table->idText() == order.tableId) {
                    table->order = order;
                    table->status = TableStatus::Keep;
                    table->serverStatus = TableStatus::Keep;
                }
            }
        }
    }
    for (const TableRef &table : std::as_const(m_unkeepTables)) {
        table->order.reset();
        table->status = TableStatus::Ready;
        table->serverStatus = TableStatus::Ready;
    }
    m_keepTables = TableList();
    m_unkeepTables = TableList();
    emit(success());
}

QCoro::Task<> TableBloc::keepOne(KeepTableRequested event, Emitter &emit)
{
    const TableRef table = event.table;
    if (!table)
        co_return;
    table->status = TableStatus::Keep;
    TableRepository repository;
    QStringList keep;
    keep.append(table->idText());
    const QList<Order> orders =
        co_await repository.keepUnkeepTables(keep, QList<Json>(), QString());
    if (repository.lastRequestFailed()) {
        table->status = table->serverStatus;
    } else {
        for (const Order &order : orders) {
            if (order.tableId == table->idText())
                table->order = order;
        }
    }
    emit(success());
}

QCoro::Task<> TableBloc::unkeepOne(UnKeepTableRequested event, Emitter &emit)
{
    const TableRef table = event.table;
    if (!table || !table->order)
        co_return;
    table->status = TableStatus::Ready;
    QList<Json> unkeep;
    unkeep.append(Json{{"open_date", json::str(table->order->openDate)},
                       {"order_sequence", table->order->orderCode}});
    TableRepository repository;
    co_await repository.keepUnkeepTables(QStringList(), unkeep, QString());
    if (repository.lastRequestFailed())
        table->status = table->serverStatus;
    emit(success());
}

QCoro::Task<> TableBloc::clean(CleanTableRequest event, Emitter &emit)
{
    const TableRef table = event.table;
    if (!table || !table->order)
        co_return;
    // A table whose payment this till still keeps (or may keep, in a store it cannot read yet)
    // is not cleaned: its payment is finished first.
    if (hasPendingSettlement(table) || SettlementGate::storeMayHidePosts()) {
        qCInfo(lcApplication) << "a table whose payment is kept is not cleaned";
        emit(success());
        co_return;
    }
    TableRepository repository;
    bool cleaned = false;
    try {
        cleaned = co_await repository.cleanTable(table->idText(), table->order->openDate,
                                                 orderSequenceText(table->order->orderCode));
    } catch (const ApiException &e) {
        // Already shown by the REST client's alert.
        qCDebug(lcApplication).noquote() << "Exception" << e.what();
        co_return;
    }
    if (cleaned)
        emit(CleanTableRequestSuccess{});
    else
        emit(success());
}

namespace {

// Shows an alert without holding up the handler that raised it.
QCoro::Task<> floorAlert(QString text)
{
    co_await UserNotifier::instance().showAlert(text);
}

} // namespace

bool TableBloc::hasPendingSettlement(const TableRef &table) const
{
    return table && table->order && SettlementGate::isPending(*table->order);
}

void TableBloc::tapChecked(const TableRef &table, QObject *context,
                           std::function<void(CheckedTap)> then)
{
    // While a tap reads the server's tables, staff who tap another checked table mean that one
    // now: it is taken as a tap once the read has answered, in place of the table read for. A tap
    // on the table read for asks the same question again: one read, one question.
    if (m_checkedTapReading) {
        if (table && table->idText() != m_checkedTapTable)
            m_tapAfterRead = LaterCheckedTap{table, context, std::move(then)};
        else
            m_tapAfterRead.reset();
        return;
    }
    const auto decide = [this, table] {
        if (hasPendingSettlement(table))
            return CheckedTap::FinishSettlement;
        return SettlementGate::storeMayHidePosts() ? CheckedTap::Nothing
                                                   : CheckedTap::OfferCleaning;
    };
    // The look (which may raise the notice that the store cannot be read); a store still unread
    // that may be read later is said at every tap, the cleaning not offered.
    if (decide() == CheckedTap::Nothing)
        SettlementGate::tellStoreUnread();
    // Decided again once the notices are closed: the store may have been read meanwhile.
    QPointer<TableBloc> self(this);
    QPointer<QObject> asker(context);
    SettlementGate::afterNotices(context, [self, asker, table, decide, then = std::move(then)] {
        if (!self)
            return;
        const CheckedTap tap = decide();
        if (tap == CheckedTap::OfferCleaning)
            self->keep(self->offerIfStillChecked(table, asker, then));
        else
            then(tap);
    });
}

QCoro::Task<> TableBloc::offerIfStillChecked(TableRef table, QPointer<QObject> asker,
                                             std::function<void(CheckedTap)> then)
{
    std::optional<CheckedTap> answer;
    {
        const RunningFlag reading(m_checkedTapReading);
        m_checkedTapTable = table->idText();
        answer = co_await stillCheckedOnTheServer(table, asker);
    }
    std::optional<LaterCheckedTap> later = std::exchange(m_tapAfterRead, std::nullopt);
    // A read that failed has been said (by the REST client, or here): nothing is offered, and a
    // tap made meanwhile is made again by staff who read the alert.
    if (isClosed() || !answer)
        co_return;
    if (later) {
        if (later->context)
            tapChecked(later->table, later->context, std::move(later->then));
        co_return;
    }
    if (asker)
        then(*answer);
}

QCoro::Task<std::optional<TableBloc::CheckedTap>>
TableBloc::stillCheckedOnTheServer(const TableRef &table, QPointer<QObject> asker)
{
    // The floor may be a refresh period old: the tables are read again (as this floor reads
    // them), and the table is offered only while the server still holds it checked with the
    // same order. An order recalled meanwhile is open again; cleaning it would clear it.
    TableRepository repository;
    QList<Table> tables;
    try {
        tables = co_await repository.fetchAll(m_desktopFloorLoaded);
    } catch (const DecodeError &e) {
        qCInfo(lcApplication).noquote() << "Exception" << e.what();
        if (!isClosed() && asker)
            keep(floorAlert(brevane::tr(QStringLiteral("apiError.common"))));
        co_return std::nullopt;
    }
    if (repository.lastRequestFailed())
        co_return std::nullopt;
    const bool stillChecked =
        table->order && std::any_of(tables.cbegin(), tables.cend(), [&table](const Table &held) {
            return held.idText() == table->idText() && held.status == TableStatus::Check &&
                   held.order && SettlementGate::sameOrder(*held.order, *table->order);
        });
    co_return stillChecked ? CheckedTap::OfferCleaning : CheckedTap::NoLongerChecked;
}

QCoro::Task<> TableBloc::finishPendingSettlement(FinishPendingSettlement event, Emitter &emit)
{
    const TableRef table = event.table;
    if (!table || !table->order)
        co_return;
    // The server is read first: what it recorded of the payment is finished here, once, and
    // nothing is posted.
    std::optional<QString> alert;
    bool goOn = true;
    SettlementHolder holder;
    holder.isClosed = [] { return false; }; // the floor outlives the read; the prints run on
    holder.refuse = [&alert, &goOn](std::optional<QString> said) {
        // Said once (by the REST client, else here); the payment stays remembered.
        alert = std::move(said);
        goOn = false;
    };
    holder.paidElsewhere = [&alert, &goOn] {
        // Another terminal's payment: nothing printed, no drawer.
        alert = SettlementGate::paidElsewhereMessage();
        goOn = false;
    };
    holder.recorded = [this, &alert, &event](const SettlementGate::Resumed &resumed) {
        // A bill check is finished where its bills are paid (the check-bill screen).
        if (resumed.kind == SettlementKind::BillCheck)
            return false;
        QString problem;
        if (std::optional<RecordedPaymentPrint> job =
                recordedPaymentPrint(resumed, event.pos, problem))
            keep(printRecordedPayment(std::move(*job)));
        if (!problem.isEmpty())
            alert = problem;
        return true;
    };
    co_await holder.resume(*table->order);
    if (alert)
        keep(floorAlert(*alert));
    if (isClosed())
        co_return;
    emit(PendingSettlementFinished{{}, table, goOn && !alert});
}

} // namespace brevane
