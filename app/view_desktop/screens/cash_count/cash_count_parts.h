#pragma once

#include "app/domain/order/promotion.h"
#include "app/widgets/authorization/screen_role_required.h"
#include "app/widgets/summary/master_payment_widget.h"

#include <QList>
#include <QString>

#include <functional>

class QLayout;
class QPushButton;
class QWidget;

namespace brevane {

// Parts shared by the screens that count cash into denomination lines: the opening count, cash
// in and out, and the settle.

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

} // namespace brevane
