#pragma once

#include "app/domain/order/promotion.h"
#include "app/domain/pos.h"
#include "app/widgets/authorization/screen_role_required.h"
#include "app/widgets/summary/master_payment_widget.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QHBoxLayout;
class QLayout;
class QPushButton;
class QWidget;

namespace brevane {

class CashInOutBloc;
class PaymentMasterBloc;

// Parts shared by the screens that count cash into denomination lines: the opening count, cash
// in and out, and the settle.

// Paints the screen in the light grey the cash screens share.
void fillCashCountBackground(QWidget *screen);

// The screen's row, starting with the column of type buttons (of no width until there are types
// to choose from), which `statusColumn` takes.
QHBoxLayout *cashCountRow(QWidget *screen, QWidget *&statusColumn);

// The way back of the right column, `height` high, closing the route `screen` shows.
QPushButton *cashCountBackButton(QWidget *screen, double height);

// How many decimals the POS's money is shown with.
int cashCountDecimalDigits(const Pos &pos);

// A picture-and-label action of the right column: white, 64 high, its whole label shown.
QPushButton *cashCountActionButton(const QString &label, const QString &image);

// The same action behind `role`, keyed `key`, running `action` once allowed.
QWidget *guardedCashCountAction(const QString &key, const QString &label, const QString &image,
                                ScreenRoleRequiredName role, std::function<void()> action);

// Builds a cash screen's centre again for `shownType` in place of the shown `statusColumn` and
// `panel` (which leave at once and are deleted later): the type buttons only when there are two
// types or more to choose from (else a column of no width), and the count panel showing `total`.
// The old panel is cut off from the keypad first, so that an apply reaches one panel only.
void replaceCashCountCentre(QWidget *&statusColumn, QLayout *statusRow, MasterPaymentWidget *&panel,
                            QLayout *panelRow, const QList<Promotion> &types,
                            const QString &shownType, double total,
                            const MasterPaymentWidget::Holders &holders,
                            std::function<void(const QString &)> onTypeChosen);

// A cash screen's answer to a new state of its payment masters. When the payment types arrive it
// keeps those of `acceptedTypes` in `types`, shows the first in `shownType`, redraws and asks for
// their masters; when the masters arrive it builds the count lines of `cashInOut` from them and
// redraws. With `keepCountedLines` the lines are built only while none exist, so that lines
// counted on an earlier visit stay.
void followCashCountMasters(PaymentMasterBloc &paymentMaster, CashInOutBloc *cashInOut,
                            const Pos &pos, const QStringList &acceptedTypes, bool keepCountedLines,
                            QList<Promotion> &types, QString &shownType,
                            const std::function<void()> &redraw);

} // namespace brevane
