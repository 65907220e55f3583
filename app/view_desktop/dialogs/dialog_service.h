#pragma once

#include "app/domain/reference/reason_message.h"
#include "app/widgets/reason_grid.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace brevane {

class BlocBase;

// The desktop's dialogs. Every dialog is a modal overlay inside the main window (dimming it) and
// deletes itself when it closes; the functions return it at once (connect to QDialog::finished to
// learn when it closes). `context` is any widget of the window to cover (null: the main window).
// Texts are shown as given: callers translate them.
class DialogService
{
public:
    struct ConfirmOptions
    {
        std::optional<double> dialogWidth; // design pixels; 40 % of the screen height by default
        std::function<void()> onDeclineCallback;
        QString title;
        // The buttons' texts in place of "action.ok" and "action.cancel".
        QString okText;
        QString cancelText;
    };

    // The open alert, confirmation, notification and no-button dialogs, oldest first.
    static QList<QDialog *> contexts();

    // One "action.close" button, a light red border. Only the button closes it; it calls
    // `onConfirmCallback` after the dialog has closed.
    static QDialog *showAlertDialog(const QString &text, QWidget *context,
                                    std::function<void()> onConfirmCallback = {});
    // "action.cancel" and "action.ok"; each calls its callback after the dialog has closed. A press
    // outside closes it and calls neither.
    static QDialog *showConfirmDialog(QWidget *content, QWidget *context,
                                      std::function<void()> onOk, ConfirmOptions options = {});
    static QDialog *showConfirmDialog(const QString &text, QWidget *context,
                                      std::function<void()> onOk, ConfirmOptions options = {});
    // One "action.close" button, a blue border.
    static QDialog *showNotificationDialog(const QString &text, QWidget *context);
    // The element alone, blue border; closed by closeLatestDialog() or by the caller.
    static QDialog *showDialogWithoutButtons(QWidget *element, QWidget *context);
    // Closes the dialog shown last among contexts(); nothing when none is open.
    static void closeLatestDialog();

    // The reason list of a catalog holder: the reasons when its state carries the fetched reason
    // list, else nothing (the dialog then shows an empty body).
    using ReasonsOf = ReasonGrid::ReasonsOf;
    using ReasonItemBuilder = ReasonGrid::ReasonItemBuilder;
    using DialogCallback = std::function<void(QDialog *dialog)>;
    // The reason-code dialog. It follows `catalog`'s states; the two buttons hand the dialog to
    // the callbacks, which close it when their work is done.
    static QDialog *openDialogReasonMessage(BlocBase *catalog, ReasonsOf reasons,
                                            ReasonItemBuilder itemBuilder, QWidget *context,
                                            DialogCallback onCancel, DialogCallback onOk);

    // The price-change dialog with its numeric keypad; "action.ok" hands the typed price to
    // `onPrice` and closes.
    static QDialog *dialogPriceChange(QWidget *context, std::function<void(qint64)> onPrice);

    // Counts a dialog among the open dialogs until it finishes, and as a route of the navigator
    // of the window it covers. It only counts: showing the dialog is left to whoever made it.
    static void track(QDialog *dialog);
};

} // namespace brevane
