/*
 * Builds a card of title, message and button row from top to bottom, presents it and returns the
 * dialog while it is still open.
 */
#include "app/view_mobile/dialogs/order_error_dialog.h"

#include "app/core/translator.h"
#include "app/view_mobile/common/common_style.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/overlay_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevane::mobile {

QDialog *showOrderErrorDialog(QWidget *context, const QString &message)
{
    QWidget *window = context ? context->window() : nullptr;
    // The false keeps a tap outside from closing the dialog; the table chooser passes true here.
    auto *dialog = new OverlayDialog(window, false);
    dialog->setObjectName(QStringLiteral("orderErrorDialog"));
    dialog->setCardBorder(QColor(), 0, 4);
    // Keeps 48 pixels of the window's width free: in a window 360 wide the card stops at 312.
    // Without a window there is nothing to measure and the card gets no limit.
    if (window)
        dialog->card()->setMaximumWidth(window->width() - 48);
    QVBoxLayout *card = dialog->cardLayout();
    card->setSpacing(12);
    auto *title = NotoSansText::createBoldText(QStringLiteral("Error"), 18);
    title->setObjectName(QStringLiteral("orderErrorTitle"));
    title->setParent(dialog->card());
    card->addWidget(title);
    const QString text =
        message.isEmpty() ? brevane::tr(QStringLiteral("clientError.errorOccured")) : message;
    auto *content = NotoSansText::createNormalText(text, 15, {.maxLines = 0, .showFullText = true});
    content->setObjectName(QStringLiteral("orderErrorMessage"));
    content->setParent(dialog->card());
    card->addWidget(content);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton *ok = commonButton(brevane::tr(QStringLiteral("action.ok")), dialog->card());
    ok->setObjectName(QStringLiteral("action.ok"));
    ok->setMinimumSize(80, 43);
    // With the dialog as context object, the connection ends together with it.
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog] { dialog->accept(); });
    row->addWidget(ok);
    card->addLayout(row);
    dialog->present();
    return dialog;
}

} // namespace brevane::mobile
