/*
 * Runs the comment screen of one order line as a modal step that a coroutine can wait for. The
 * screen works on a copy of the order, and its comments go back to the holder as a request only if
 * they were applied. The second overload starts the first for callers that are not coroutines and
 * reports through a callback.
 */
#include "app/view_desktop/screens/comment/open_dialog_note_product.h"

#include "app/application/table_order/table_order_bloc.h"
#include "app/ui_kit/owned_task.h"
#include "app/view_desktop/dialogs/barrier_dialog.h"
#include "app/view_desktop/screens/comment/comment_screen_product.h"

#include <QPointer>
#include <QVBoxLayout>

#include <qcoro/qcorosignal.h>

namespace brevane {

QCoro::Task<QString> openDialogNoteProduct(QWidget *context, qsizetype lineIndex,
                                           TableOrderBloc *tableOrderBloc)
{
    QPointer<TableOrderBloc> holder(tableOrderBloc);
    const Order order = holder && holder->order() ? *holder->order() : Order{};
    QPointer<BarrierDialog> dialog(new BarrierDialog(context, true));
    dialog->setObjectName(QStringLiteral("noteProductDialog"));
    dialog->setCardBorder(QColor(), 0, 10);
    auto *screen = new CommentScreenProduct(order, lineIndex);
    dialog->cardLayout()->addWidget(screen);
    // Shared by the slot and the coroutine; it stays empty if the dialog finishes without
    // closeRequested.
    auto result = std::make_shared<QString>();
    QObject::connect(
        screen, &CommentScreenProduct::closeRequested, dialog,
        [dialog, screen, holder, lineIndex, result](const QString &text) {
            if (!dialog)
                return;
            // The request is added before accept(), because accept() emits finished and that
            // resumes the waiting coroutine.
            if (screen->isApplied() && holder)
                holder->add(ChangeCommentsOrderItemRequest{lineIndex, screen->line().comments});
            *result = text;
            dialog->accept();
        });
    dialog->present();
    co_await qCoro(dialog.data(), &QDialog::finished);
    co_return *result;
}

void openDialogNoteProduct(QWidget *context, TableOrderBloc *tableOrderBloc,
                           std::function<void()> onClosed)
{
    // The line is fixed on opening, so a later change of selection does not redirect the comments;
    // -1 stands for no holder.
    const qsizetype line = tableOrderBloc ? tableOrderBloc->selectedIndex() : -1;
    // The lambda captures nothing and takes parameters instead: these are copied into the
    // coroutine frame, while captures would die with the temporary lambda.
    keepWhileAlive(context,
                   [](QWidget *context, qsizetype line, QPointer<TableOrderBloc> holder,
                      std::function<void()> onClosed) -> QCoro::Task<> {
                       co_await openDialogNoteProduct(context, line, holder.data());
                       if (onClosed)
                           onClosed();
                   }(context, line, QPointer<TableOrderBloc>(tableOrderBloc), std::move(onClosed)));
}

} // namespace brevane
