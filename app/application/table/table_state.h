#pragma once

#include "app/application/table/table_event.h"

#include <QList>
#include <QString>
#include <QStringList>

#include "app/bloc/one_of.h"

namespace brevane {

using TableList = QList<TableRef>;

// The floor's states have no value equality on purpose: the holder changes the tables it handed
// out in place and then emits a state holding the same list again, and the floor must redraw on
// every emission. Each carries the area keys (empty where noted).

struct TableInitial
{
    QStringList areaKeys; // empty
};
// A full load (or a by-area request) is under way.
struct TableLoading
{
    QStringList areaKeys;
};
// A short step before a one-off state (opening a table) or a redraw (a keep toggle).
struct TableBusy
{
    QStringList areaKeys; // empty
};
// The tables to show; `areaKey` is the requested key after a by-area request, "" otherwise.
struct TableLoadingSuccess
{
    QStringList areaKeys;
    TableList tables;
    QString areaKey;
};
struct TableLoadingFailure
{
    QStringList areaKeys; // empty
    // The REST client has already told the staff (or the token was refused, which is never
    // shown): the floor adds no alert of its own.
    bool reported = false;
    // The server refused the sign-in the request carried: the shell asks the staff to sign in
    // again, and the floor keeps what it shows until a load after that.
    bool refused = false;
};
// A full load ended: the floor now asks for its first area.
struct TableInitialBottomButton
{
    QStringList areaKeys;
};
// The table is to be opened: the floor opens the order screen on it.
struct TableCreatedOrder
{
    QStringList areaKeys; // empty
    TableRef table;
};
// The merge selection itself (the list, whose tables a later clear sets back to Ready).
struct MergeTableRequestSuccess
{
    QStringList areaKeys; // empty
    TableList tables;
};
struct CleanTableRequestSuccess
{
    QStringList areaKeys; // empty
};

// The payment of the tapped table's order that waited for the server's word is finished (or the
// server could not be read): `goOn` when the tap is to go on as usual (the table offered for
// cleaning), not when staff have been told why it does not.
struct PendingSettlementFinished
{
    QStringList areaKeys; // empty
    TableRef table;
    bool goOn = false;
};

using TableState =
    OneOf<TableInitial, TableLoading, TableBusy, TableLoadingSuccess, TableLoadingFailure,
          TableInitialBottomButton, TableCreatedOrder, MergeTableRequestSuccess,
          CleanTableRequestSuccess, PendingSettlementFinished>;

// The area keys every state carries.
QStringList areaKeysOf(const TableState &state);

} // namespace brevane
