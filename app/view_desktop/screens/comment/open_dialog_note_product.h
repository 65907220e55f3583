#pragma once

#include <QString>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace brevane {

class TableOrderBloc;

// Shows the comment screen of line `lineIndex` of the holder's order in a dialog with rounded
// corners and finishes when it has closed: with "unPressNoteButton" when the screen closed it
// (after "action.ok" the applied comments are the line's comments in the holder), empty when a
// tap outside closed it. The opener redraws the lines afterwards (RefreshOrderItemsRequest).
QCoro::Task<QString> openDialogNoteProduct(QWidget *context, qsizetype lineIndex,
                                           TableOrderBloc *tableOrderBloc);

// The note action of the order screen: the comment dialog of the holder's selected line, and
// `onClosed` once it has closed (the order keypad then redraws the lines and resumes scanning).
void openDialogNoteProduct(QWidget *context, TableOrderBloc *tableOrderBloc,
                           std::function<void()> onClosed);

} // namespace brevane
