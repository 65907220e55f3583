/*
 * Builds modal overlay dialogs and keeps a list of open ones. A show function makes a
 * BarrierDialog, fills its card from the top down, connects the buttons if there are any, calls
 * present() and returns the dialog without waiting for an answer. The alert, notification,
 * confirmation and no-button dialogs go through track() before they are presented, and contexts()
 * and closeLatestDialog() work on the list that track() fills. The reason and price dialogs are
 * not handed to track() here.
 */
#include "app/view_desktop/dialogs/dialog_service.h"

#include "app/bloc/bloc.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/view_desktop/dialogs/barrier_dialog.h"
#include "app/view_desktop/dialogs/price_change_panel.h"
#include "app/widgets/buttons/dialog_button.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/reason_grid.h"
#include "app/widgets/window_helper.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace brevane {

namespace {

// The one list behind track(), contexts() and closeLatestDialog(), created on first use and
// returned by reference so that callers change it in place. A QPointer turns null when its dialog
// is destroyed, so readers must expect null entries and skip them.
QList<QPointer<QDialog>> &openDialogs()
{
    static QList<QPointer<QDialog>> list;
    return list;
}

// Content boxes are as wide as 40 % of the screen's height.
int contentWidth(QWidget *context)
{
    return int(WindowHelper::parsePercentToHeight(context, 40));
}

// Plain text format keeps markup in a message from being interpreted: "<b>" appears as typed. Word
// wrap makes the label's height depend on its width, which is what contentBox() asks about when it
// reserves the height.
QLabel *textLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QStringLiteral("dialogText"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: %2px; }")
                             .arg(QColor(CommonColor::textColor).name())
                             .arg(WindowHelper::adaptiveSize(20)));
    return label;
}

// Unlike textLabel() this one does not wrap, so a long title asks for more width instead of more
// lines.
QLabel *headerLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QStringLiteral("dialogTitle"));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: %2px; "
                                        "font-weight: bold; }")
                             .arg(QColor(CommonColor::textColor).name())
                             .arg(WindowHelper::adaptiveSize(28)));
    return label;
}

QFrame *thinLine(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setObjectName(QStringLiteral("thinLine"));
    return line;
}

// The content in a box of the given width, above the button row.
QWidget *contentBox(QWidget *content, int width, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("dialogContent"));
    box->setFixedWidth(width);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    // From here the box owns the content and deletes it along with itself. That is why callers can
    // pass a widget made with a null parent.
    content->setParent(box);
    layout->addWidget(content);
    // A wrapped text needs the height of all its lines at this width.
    if (content->hasHeightForWidth())
        content->setMinimumHeight(content->heightForWidth(width));
    return box;
}

// Adds only the stretch in front of the buttons. A centred row needs the caller to add an equal
// stretch after the last button, while a right-aligned row gets none, so its buttons stay pushed
// to the edge. The returned layout has no owner until addLayout() takes it.
QHBoxLayout *buttonRow(Qt::Alignment alignment)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(WindowHelper::adaptiveSize(16));
    if (alignment & (Qt::AlignRight | Qt::AlignHCenter))
        row->addStretch(1);
    return row;
}

// Closes first and calls back second, so a callback that opens another dialog does not open it on
// top of this one. `accepted` selects the result that QDialog::finished reports. The callback may
// be empty; calling an empty std::function would throw, hence the check.
void closeThen(QDialog *dialog, const std::function<void()> &callback, bool accepted)
{
    if (accepted)
        dialog->accept();
    else
        dialog->reject();
    if (callback)
        callback();
}

// A one-button dialog: the alert and the notification.
BarrierDialog *oneButtonDialog(const QString &text, QWidget *context, QRgb border,
                               std::function<void()> onClose, const QString &objectName)
{
    auto *dialog = new BarrierDialog(context, false);
    dialog->setObjectName(objectName);
    // fromRgba() keeps the alpha part of the value, which the plain QColor(QRgb) constructor would
    // ignore.
    dialog->setCardBorder(QColor::fromRgba(border), 2);
    dialog->cardLayout()->addWidget(
        contentBox(textLabel(text, nullptr), contentWidth(context), dialog->card()), 0,
        Qt::AlignHCenter);
    auto *row = buttonRow(Qt::AlignHCenter);
    auto *close = new DialogButton(brevane::tr(QStringLiteral("action.close")),
                                   DialogButton::Kind::Primary, dialog->card());
    close->setObjectName(QStringLiteral("closeButton"));
    // Enter closes the message as a tap on its one button does.
    close->setDefault(true);
    row->addWidget(close);
    row->addStretch(1);
    dialog->cardLayout()->addLayout(row);
    // The dialog is also the context object of the connection, so the handler and its copy of the
    // callback go when the dialog is destroyed. The same holds for the button connections of the
    // other dialogs below.
    QObject::connect(close, &QPushButton::clicked, dialog,
                     [dialog, onClose] { closeThen(dialog, onClose, true); });
    return dialog;
}

} // namespace

// Gives a snapshot of raw pointers in the order track() appended them, leaving out dialogs already
// destroyed. The pointers do not turn null later, so use them at once instead of storing them.
QList<QDialog *> DialogService::contexts()
{
    QList<QDialog *> list;
    for (const QPointer<QDialog> &dialog : openDialogs()) {
        if (dialog)
            list.append(dialog);
    }
    return list;
}

void DialogService::track(QDialog *dialog)
{
    // A second call for the same dialog does nothing. Without this check it would be listed twice,
    // its handlers connected twice and the dialog attached to the navigator twice.
    if (!dialog || openDialogs().contains(dialog))
        return;
    openDialogs().append(dialog);
    // However the dialog closes, it leaves the list.
    QObject::connect(dialog, &QDialog::finished, [dialog] { openDialogs().removeAll(dialog); });
    // Checked without reading the pointers: a dialog being destroyed is no QDialog any more.
    QObject::connect(dialog, &QObject::destroyed, [] {
        openDialogs().removeIf([](const QPointer<QDialog> &open) { return open.isNull(); });
    });
    // A dialog opened elsewhere is a route of the window it covers, as the service's own are.
    if (Navigator *navigator = Navigator::of(dialog))
        navigator->attachDialog(dialog);
}

QDialog *DialogService::showAlertDialog(const QString &text, QWidget *context,
                                        std::function<void()> onConfirmCallback)
{
    BarrierDialog *dialog =
        oneButtonDialog(text, context, CommonColor::bittersweet, std::move(onConfirmCallback),
                        QStringLiteral("alertDialog"));
    // Listed before it is presented, so code that runs during present() already finds the dialog
    // in contexts().
    track(dialog);
    dialog->present();
    return dialog;
}

// Passes an empty callback, so the button only closes the dialog; a caller that needs to know
// connects to QDialog::finished.
QDialog *DialogService::showNotificationDialog(const QString &text, QWidget *context)
{
    BarrierDialog *dialog = oneButtonDialog(text, context, CommonColor::pictonBlue, {},
                                            QStringLiteral("notificationDialog"));
    track(dialog);
    dialog->present();
    return dialog;
}

// Wraps the text in a label without a parent and leaves the rest to the widget overload, whose
// content box takes the label over.
QDialog *DialogService::showConfirmDialog(const QString &text, QWidget *context,
                                          std::function<void()> onOk, ConfirmOptions options)
{
    return showConfirmDialog(textLabel(text, nullptr), context, std::move(onOk),
                             std::move(options));
}

// Takes ownership of `content` by placing it in the dialog's content box. Only the two button
// handlers run a callback: the cancel button rejects and then calls onDeclineCallback, whereas a
// reject() from anywhere else, closeLatestDialog() included, calls nothing. DesktopNotifier::ask
// relies on this, since its flag stays false unless the cancel button was pressed.
QDialog *DialogService::showConfirmDialog(QWidget *content, QWidget *context,
                                          std::function<void()> onOk, ConfirmOptions options)
{
    auto *dialog = new BarrierDialog(context, true);
    dialog->setObjectName(QStringLiteral("confirmDialog"));
    if (!options.title.isEmpty())
        dialog->cardLayout()->addWidget(headerLabel(options.title, dialog->card()));
    const int width = options.dialogWidth ? WindowHelper::adaptiveSize(*options.dialogWidth)
                                          : contentWidth(context);
    dialog->cardLayout()->addWidget(contentBox(content, width, dialog->card()), 0,
                                    Qt::AlignHCenter);
    auto *row = buttonRow(Qt::AlignHCenter);
    auto *cancel = new DialogButton(options.cancelText.isEmpty()
                                        ? brevane::tr(QStringLiteral("action.cancel"))
                                        : options.cancelText,
                                    DialogButton::Kind::Secondary, dialog->card());
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto *ok = new DialogButton(
        options.okText.isEmpty() ? brevane::tr(QStringLiteral("action.ok")) : options.okText,
        DialogButton::Kind::Primary, dialog->card());
    ok->setObjectName(QStringLiteral("okButton"));
    // Enter answers OK, as a tap on it does; Escape closes it as a press outside does.
    ok->setDefault(true);
    row->addWidget(cancel);
    row->addWidget(ok);
    row->addStretch(1);
    dialog->cardLayout()->addLayout(row);
    QObject::connect(ok, &QPushButton::clicked, dialog,
                     [dialog, onOk] { closeThen(dialog, onOk, true); });
    QObject::connect(
        cancel, &QPushButton::clicked, dialog,
        [dialog, decline = options.onDeclineCallback] { closeThen(dialog, decline, false); });
    track(dialog);
    dialog->present();
    return dialog;
}

// No button is added, so nothing in the card made here closes the dialog. The box takes the larger
// of two widths: with a default of 400, an element whose minimum width is 520 gets a box of 520,
// and one whose minimum is 300 gets 400.
QDialog *DialogService::showDialogWithoutButtons(QWidget *element, QWidget *context)
{
    auto *dialog = new BarrierDialog(context, false);
    dialog->setObjectName(QStringLiteral("dialogWithoutButtons"));
    dialog->setCardBorder(QColor::fromRgba(CommonColor::pictonBlue), 2);
    // An element of a fixed width wider than the default keeps its width instead of being cut.
    const int width = std::max(contentWidth(context), element->minimumWidth());
    dialog->cardLayout()->addWidget(contentBox(element, width, dialog->card()), 0,
                                    Qt::AlignHCenter);
    track(dialog);
    dialog->present();
    return dialog;
}

void DialogService::closeLatestDialog()
{
    auto &list = openDialogs();
    while (!list.isEmpty()) {
        // The entry leaves the list before reject() runs, so handlers of the closing dialog no
        // longer find it there. Null entries are dropped on the way and the loop ends at the first
        // live dialog: from [A, B, null] the null is discarded, B is rejected and [A] remains.
        QPointer<QDialog> last = list.takeLast();
        if (last) {
            last->reject();
            return;
        }
    }
}

// Builds a card of fixed size whose buttons do not close it. Each click passes the dialog to its
// callback, which has to call accept() or reject() itself; with an empty callback the click has no
// effect.
QDialog *DialogService::openDialogReasonMessage(BlocBase *catalog, ReasonsOf reasons,
                                                ReasonItemBuilder itemBuilder, QWidget *context,
                                                DialogCallback onCancel, DialogCallback onOk)
{
    auto *dialog = new BarrierDialog(context, false);
    dialog->setObjectName(QStringLiteral("reasonMessageDialog"));
    dialog->setCardBorder(QColor(), 0, 10);
    dialog->card()->setFixedSize(WindowHelper::adaptiveSize(800), WindowHelper::adaptiveSize(700));
    dialog->cardLayout()->addWidget(
        headerLabel(brevane::tr(QStringLiteral("title.voidReason")), dialog->card()));
    dialog->cardLayout()->addWidget(thinLine(dialog->card()));
    auto *grid =
        new ReasonGrid(catalog, std::move(reasons), std::move(itemBuilder), dialog->card());
    // The stretch of 1 gives the grid the height that the header, the line and the button row
    // leave over in the fixed card.
    dialog->cardLayout()->addWidget(grid, 1);
    auto *row = buttonRow(Qt::AlignRight);
    auto *cancel = new DialogButton(brevane::tr(QStringLiteral("action.cancel")),
                                    DialogButton::Kind::Secondary, dialog->card());
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto *ok = new DialogButton(brevane::tr(QStringLiteral("action.ok")),
                                DialogButton::Kind::Primary, dialog->card());
    ok->setObjectName(QStringLiteral("submit_reason_code_dialog_button"));
    row->addWidget(cancel);
    row->addWidget(ok);
    dialog->cardLayout()->addLayout(row);
    // The dialog stays open: the callbacks close it once they have done their work.
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog, onCancel] {
        if (onCancel)
            onCancel(dialog);
    });
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog, onOk] {
        if (onOk)
            onOk(dialog);
    });
    dialog->present();
    return dialog;
}

QDialog *DialogService::dialogPriceChange(QWidget *context, std::function<void(qint64)> onPrice)
{
    auto *dialog = new BarrierDialog(context, false);
    dialog->setObjectName(QStringLiteral("priceChangeDialog"));
    dialog->setCardBorder(QColor(), 0, 10);
    dialog->cardLayout()->addWidget(
        headerLabel(brevane::tr(QStringLiteral("title.priceChange")), dialog->card()));
    dialog->cardLayout()->addWidget(thinLine(dialog->card()));
    // The panel starts without a parent and contentBox() adopts it, so it lives inside the dialog.
    // The OK handler below can therefore keep a plain pointer to it.
    auto *panel = new PriceChangePanel(nullptr);
    dialog->cardLayout()->addWidget(contentBox(panel, contentWidth(context), dialog->card()), 0,
                                    Qt::AlignHCenter);
    auto *row = buttonRow(Qt::AlignHCenter);
    auto *cancel = new DialogButton(brevane::tr(QStringLiteral("action.cancel")),
                                    DialogButton::Kind::Secondary, dialog->card());
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto *ok = new DialogButton(brevane::tr(QStringLiteral("action.ok")),
                                DialogButton::Kind::Primary, dialog->card());
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true); // Enter on the keypad hands the price over
    row->addWidget(cancel);
    row->addWidget(ok);
    row->addStretch(1);
    dialog->cardLayout()->addLayout(row);
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->reject(); });
    // Here the callback runs before accept(), the reverse of closeThen(), so the dialog is still
    // open while onPrice works. Typing 1250 hands over 1250. After a clear the text is empty and
    // the click is ignored, but an untouched panel holds "0" and hands over 0.
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog, panel, onPrice] {
        const QString text = panel->valueText();
        if (text.isEmpty())
            return; // nothing typed: the dialog stays
        if (onPrice)
            onPrice(text.toLongLong());
        dialog->accept();
    });
    dialog->present();
    return dialog;
}

} // namespace brevane
