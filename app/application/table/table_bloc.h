#pragma once

#include "app/application/table/table_event.h"
#include "app/application/table/table_state.h"
#include "app/bloc/bloc.h"
#include "app/domain/table/table_area.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace brevane {

class HttpErrorBloc;

// The floor: loads the areas and tables of the store, groups the tables by area (their tag
// number), hands out one area at a time, keeps the tables marked for merging and for keeping,
// sends the keep, unkeep and cleaning requests and announces a table to be opened. Each screen
// that shows the floor has its own.
//
// The tables it hands out are shared with its states and changed in place; its states are
// emitted every time. When the user closes the alert of a connection time-out and the last event
// was a full load, that load is added again; the watch on the HTTP-error holder ends when this
// holder closes.
class TableBloc : public Bloc<TableEvent, TableState>
{
public:
    explicit TableBloc(HttpErrorBloc &httpErrors, QObject *parent = nullptr);
    ~TableBloc() override;

    // Read by the floor screens and tests.
    const TableList &tables() const { return m_tables; }
    const QHash<QString, TableList> &tablesByArea() const { return m_tablesByArea; }
    const QStringList &areaKeys() const { return m_areaKeys; }
    const QList<TableArea> &areas() const { return m_areas; }
    const std::optional<QString> &currentAreaKey() const { return m_currentAreaKey; }
    const TableList &mergingTables() const { return m_mergingTables; }
    const TableList &keepTables() const { return m_keepTables; }
    const TableList &unkeepTables() const { return m_unkeepTables; }
    const std::optional<TableEvent> &lastEvent() const { return m_lastEvent; }
    // Whether a settling post of the table's order waits for the server's word: a tap on the
    // table finishes it first (FinishPendingSettlement). Read from the settlement record kept
    // in memory, never from the local store.
    bool hasPendingSettlement(const TableRef &table) const;
    // What a tap on a checked table (its order paid, the table still to be cleaned) goes on to.
    enum class CheckedTap {
        FinishSettlement, // a post of its order waits for the server's word: finished first
        // Nothing of its order is kept, and the server holds the table checked with the same
        // order as the tap reads it: the table may be cleaned.
        OfferCleaning,
        // The server holds the table otherwise now (its order recalled and open again, the table
        // cleaned or opened elsewhere): nothing is offered; the floor is read again.
        NoLongerChecked,
        // The local store cannot be read yet, so a post of its order may be kept there: staff
        // have been told, and the table is not offered for cleaning.
        Nothing,
    };
    // Decides the tap on a checked table once every notice of the settlement record is closed
    // (the tap's own look may raise one: the store cannot be read), then calls `then` with it,
    // unless `context` has gone. A question is never stacked over a notice. Before the cleaning
    // is offered the server's tables are read: the floor shown may be a refresh period old. A
    // tap on the same table while that read is under way is dropped; the last tap on another
    // table meanwhile is taken as a tap once the read has answered, and the table read for is
    // then not answered. A read that fails calls nothing, and drops the tap made meanwhile.
    void tapChecked(const TableRef &table, QObject *context, std::function<void(CheckedTap)> then);

protected:
    void onEventAdded(const TableEvent &event) override { m_lastEvent = event; }

private:
    // One desktop full load. `timeOutWaitsForRetry`: a time-out of the areas' read ends it
    // without a state, for the retry after the alert is closed (the full-load event only).
    QCoro::Task<> fetchAllForDesktop(Emitter &emit, bool timeOutWaitsForRetry);
    QCoro::Task<> fetchAll(Emitter &emit);
    // One handheld full load; true when it ended with the floor shown.
    QCoro::Task<bool> loadHandheldFloor(Emitter &emit);
    QCoro::Task<> refreshForDesktop(RefreshStateTableForDesktop event, Emitter &emit);
    QCoro::Task<> refresh(RefreshStateTable event, Emitter &emit);
    // Reads the handheld's tables until no refresh was asked for during the last read.
    QCoro::Task<> refreshHandheldTables(Emitter &emit);
    QCoro::Task<> keepAndUnkeep(KeepAndUnkeepRequest event, Emitter &emit);
    QCoro::Task<> keepOne(KeepTableRequested event, Emitter &emit);
    QCoro::Task<> unkeepOne(UnKeepTableRequested event, Emitter &emit);
    QCoro::Task<> clean(CleanTableRequest event, Emitter &emit);
    // The end of a checked tap that may offer the cleaning: reads the server's tables, then calls
    // `then` with OfferCleaning or NoLongerChecked unless `asker` has gone, the read failed or
    // another table was tapped meanwhile (that tap is taken then).
    QCoro::Task<> offerIfStillChecked(TableRef table, QPointer<QObject> asker,
                                      std::function<void(CheckedTap)> then);
    // Whether the server's tables, read now, hold `table` checked with the same order
    // (OfferCleaning) or not (NoLongerChecked); none when the read failed (said to `asker`'s
    // staff while it is there).
    QCoro::Task<std::optional<CheckedTap>> stillCheckedOnTheServer(const TableRef &table,
                                                                   QPointer<QObject> asker);
    QCoro::Task<> finishPendingSettlement(FinishPendingSettlement event, Emitter &emit);
    void fetchByArea(const FetchingTableByAreaRequested &event, Emitter &emit);
    void markForMerging(const TableRef &table, Emitter &emit);
    void clearMerging(Emitter &emit);
    void toggleKeep(const TableRef &table, Emitter &emit);
    void resetKeep(Emitter &emit);

    enum class Grouping { Desktop, DesktopFullLoad, Handheld };
    // Replaces tablesByArea with `tables` grouped by tag number.
    void group(const TableList &tables, Grouping grouping);
    void onHttpErrorState(const HttpErrorBloc &httpErrors);
    TableLoadingSuccess success(QString areaKey = {}) const;

    TableList m_tables;
    QHash<QString, TableList> m_tablesByArea;
    QStringList m_areaKeys;
    QList<TableArea> m_areas;
    std::optional<QString> m_currentAreaKey;
    TableList m_mergingTables;
    TableList m_keepTables;
    TableList m_unkeepTables;
    std::optional<TableEvent> m_lastEvent;
    QMetaObject::Connection m_httpErrorWatch;
    // The handheld asks the server one floor load at a time: a load asked for while one is
    // under way is answered by the running one, with the area asked for last, and a refresh
    // asked for meanwhile reads the tables once more when it ends.
    bool m_handheldFullLoadRunning = false;
    bool m_handheldRefreshRunning = false;
    bool m_handheldRefreshAgain = false;
    QString m_refreshAreaKey;
    // Whether a handheld full load has read the areas; until then a refresh is a full load.
    bool m_handheldAreasRead = false;
    // Whether a desktop full load has ended with the floor's tables; until then a refresh is a
    // full load.
    bool m_desktopFloorLoaded = false;
    bool m_desktopFullLoadRunning = false;
    // A checked tap reads the server's tables before it offers the cleaning: the code of the
    // table it reads for, and the last tap on another checked table meanwhile.
    bool m_checkedTapReading = false;
    QString m_checkedTapTable;
    struct LaterCheckedTap
    {
        TableRef table;
        QPointer<QObject> context;
        std::function<void(CheckedTap)> then;
    };
    std::optional<LaterCheckedTap> m_tapAfterRead;
};

} // namespace brevane
