/*
 * Fills a fixed-size panel with sample table cells and a cancel button, hands it to the dialog
 * service and returns the resulting dialog to the caller. The samples are real table cells without
 * a tap handler, so pressing one does nothing.
 */
#include "app/view_desktop/screens/table/status_color_dialog.h"

#include "app/core/translator.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/screens/table/table_cell.h"
#include "app/widgets/buttons/dialog_button.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/table_legend/table_example.h"
#include "app/widgets/window_helper.h"

#include <QDialog>
#include <QGridLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevane {

QDialog *statusColorDialog(QWidget *context)
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("statusColorDialog"));
    content->setFixedSize(WindowHelper::adaptiveSize(600), WindowHelper::adaptiveSize(500));
    auto *column = new QVBoxLayout(content);
    column->addWidget(NotoSansText::createBoldText(
        brevane::tr(QStringLiteral("title.statusColorDialog")), WindowHelper::adaptiveSizePro(20)));
    auto *grid = new QGridLayout;
    grid->setSpacing(WindowHelper::adaptiveSize(10));
    // Five cells of 100 with four gaps of 10 take 540 of the panel's 600 units. Index 7 lands in
    // row 7 / 5 = 1, column 7 % 5 = 2.
    const int perRow = 5;
    const int side = WindowHelper::adaptiveSize(100);
    const QList<TableExample> samples = getExampleData();
    for (qsizetype i = 0; i < samples.size(); ++i) {
        const TableExample &s = samples.at(i);
        TableCell *cell = createChild(s.color, s.status, s.tableName, s.guest, s.time);
        cell->setFixedSize(side, side);
        grid->addWidget(cell, int(i / perRow), int(i % perRow));
    }
    column->addLayout(grid);
    column->addStretch();
    auto *cancel = new DialogButton(brevane::tr(QStringLiteral("action.cancel")),
                                    DialogButton::Kind::Secondary);
    cancel->setObjectName(QStringLiteral("statusColorCancel"));
    column->addWidget(cancel, 0, Qt::AlignRight);
    QDialog *dialog = DialogService::showDialogWithoutButtons(content, context);
    QPointer<QDialog> guard(dialog);
    // Connected only now because the dialog to close exists only after the service returns it. The
    // guarded pointer turns a click into nothing once the dialog is gone.
    QObject::connect(cancel, &QPushButton::clicked, content, [guard] {
        if (guard)
            guard->reject();
    });
    return dialog;
}

} // namespace brevane
