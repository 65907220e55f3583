#include "app/view_desktop/screens/order/lines/order_reason_dialog.h"

#include "app/application/catalog/catalog_bloc.h"
#include "app/application/table_order/table_order_bloc.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/widgets/reason_grid.h"
#include "app/view_desktop/dialogs/reason_message_button.h"

#include <QDialog>
#include <QPointer>
#include <QPushButton>

#include <memory>

namespace brevane {

namespace {

// The delete reasons of one dialog. The catalog holder hands them over in the state that answers
// the request and keeps none, and it drops a request that comes while it is loading (the screen's
// first catalog load): the dialog asks once the holder is free and keeps what it got.
struct OrderReasonList
{
    QList<ReasonMessage> reasons;
    bool asked = false;
};

void askForReasons(const QPointer<CatalogBloc> &catalog,
                   const std::shared_ptr<OrderReasonList> &list)
{
    if (!catalog || list->asked || holds_alternative<CatalogFetching>(catalog->state()))
        return;
    list->asked = true;
    catalog->add(FetchReasonMessageRequested{});
}

} // namespace

QDialog *openOrderReasonDialog(QWidget *context, TableOrderBloc *tableOrder, CatalogBloc *catalog,
                               const OpenDialogReasonMessageState &request)
{
    QPointer<TableOrderBloc> holder(tableOrder);
    QPointer<CatalogBloc> reasons(catalog);
    auto list = std::make_shared<OrderReasonList>();
    askForReasons(reasons, list);
    const bool wholeLine = request.wholeLine;
    const qint64 quantity = request.quantity;
    QDialog *dialog = DialogService::openDialogReasonMessage(
        catalog,
        [reasons, list]() -> QList<ReasonMessage> {
            if (reasons && list->asked) {
                const auto *loaded = get_if<ProductFetchSuccess>(&reasons->state());
                if (loaded && !loaded->reasons.isEmpty())
                    list->reasons = loaded->reasons;
            }
            return list->reasons;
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
            // A reduction of a sent line is never made without its reason.
            if (!holder || !holder->selectedReason())
                return;
            if (wholeLine)
                holder->add(DeleteOrderItemRequest{holder->selectedIndex()});
            else
                holder->add(
                    MinusQuantityOrderItemRequested{holder->selectedIndex(), false, quantity});
            d->accept();
        });
    if (reasons && !list->asked) {
        // Asked once the holder has finished what it was loading; queued, so every listener of
        // the state that ends the load sees it before the next request starts.
        QObject::connect(reasons, &BlocBase::stateChanged, dialog, [dialog, reasons, list] {
            QMetaObject::invokeMethod(
                dialog, [reasons, list] { askForReasons(reasons, list); }, Qt::QueuedConnection);
        });
    }
    // The highlighted reason and the OK button follow the holder's choice.
    QPushButton *ok =
        dialog->findChild<QPushButton *>(QStringLiteral("submit_reason_code_dialog_button"));
    if (ok)
        ok->setEnabled(holder && holder->selectedReason());
    if (holder) {
        if (auto *grid = dialog->findChild<ReasonGrid *>())
            QObject::connect(holder, &BlocBase::stateChanged, grid, &ReasonGrid::rebuild);
        if (ok)
            QObject::connect(holder, &BlocBase::stateChanged, ok,
                             [ok, holder] { ok->setEnabled(holder && holder->selectedReason()); });
    }
    return dialog;
}

} // namespace brevane
