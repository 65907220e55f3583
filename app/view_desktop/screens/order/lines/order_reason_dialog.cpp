#include "app/view_desktop/screens/order/lines/order_reason_dialog.h"

#include "app/application/catalog/catalog_bloc.h"
#include "app/application/table_order/table_order_bloc.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/dialogs/reason_grid.h"
#include "app/view_desktop/dialogs/reason_message_button.h"

#include <QDialog>
#include <QPointer>

namespace brevane {

QDialog *openOrderReasonDialog(QWidget *context, TableOrderBloc *tableOrder, CatalogBloc *catalog,
                               const OpenDialogReasonMessageState &request)
{
    QPointer<TableOrderBloc> holder(tableOrder);
    QPointer<CatalogBloc> reasons(catalog);
    if (reasons)
        reasons->add(FetchReasonMessageRequested{});
    const bool wholeLine = request.wholeLine;
    const qint64 quantity = request.quantity;
    QDialog *dialog = DialogService::openDialogReasonMessage(
        catalog,
        [reasons]() -> QList<ReasonMessage> {
            if (!reasons)
                return {};
            if (const auto *loaded = std::get_if<ProductFetchSuccess>(&reasons->state()))
                return loaded->reasons;
            return {};
        },
        [holder](const ReasonMessage &reason) -> QWidget * {
            const bool selected =
                holder && holder->selectedReason() && *holder->selectedReason() == reason;
            auto *button = new ReasonMessageButton(reason, selected, [holder, reason] {
                if (holder)
                    holder->add(SelectReasonMessageRequested{reason});
            });
            button->setObjectName(QStringLiteral("reason_message_button_") + reason.reasonCode);
            return button;
        },
        context,
        [holder](QDialog *d) {
            if (holder)
                holder->add(ClearReasonMessageRequested{});
            d->reject();
        },
        [holder, wholeLine, quantity](QDialog *d) {
            if (holder) {
                if (wholeLine)
                    holder->add(DeleteOrderItemRequest{holder->selectedIndex()});
                else
                    holder->add(
                        MinusQuantityOrderItemRequested{holder->selectedIndex(), false, quantity});
            }
            d->accept();
        });
    // The highlighted reason follows the holder's choice.
    if (auto *grid = dialog->findChild<ReasonGrid *>(); grid && holder)
        QObject::connect(holder, &BlocBase::stateChanged, grid, &ReasonGrid::rebuild);
    return dialog;
}

} // namespace brevane
