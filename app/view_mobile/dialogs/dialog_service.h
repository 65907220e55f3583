#pragma once

#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace brevane {
class AuthenticationBloc;
class CatalogBloc;
class OrderDetailBloc;
} // namespace brevane

namespace brevane::mobile {

// The handheld's dialogs, each a modal layer drawn inside the handheld window over every page
// of the shell. Each function returns the dialog it opened at once (null when none opened); a
// dialog deletes itself when it closes, and its QDialog::finished() says when that happens.
// `context` is any widget of the window to cover (null: the handheld window). Elements handed in
// become the dialog's; texts are translation keys, translated here.
// The named arguments of DialogService::showConfirmDialog.
struct ConfirmDialogOptions
{
    QWidget *content = nullptr; // 40 % of the view's height wide
    bool enableIcon = true;     // the warning triangle before the title
    bool onlyShowMessage = false;
    QWidget *title = nullptr;
    // Called after "action.cancel" closed it (not after a tap outside).
    std::function<void()> onCancel = {};
    // Translation keys of the buttons' texts in place of "action.ok" and "action.cancel".
    QString okKey = QStringLiteral("action.ok");
    QString cancelKey = QStringLiteral("action.cancel");
};

class DialogService
{
public:
    using ConfirmDialogOptions = mobile::ConfirmDialogOptions;

    // A tap outside (or Escape, or the back key) closes it. A title row, the content, then
    // "action.cancel" (closes, then `options.onCancel`) and "action.ok" (closes, then
    // `onConfirm`), the default: drawn highlighted and holding the keyboard, so Enter gives it;
    // with onlyShowMessage one "action.ok" that only closes.
    static QDialog *showConfirmDialog(QWidget *context, std::function<void()> onConfirm,
                                      ConfirmDialogOptions options = {});

    // Only its button closes it: the content, then "action.close", which closes the dialog and
    // then calls `onConfirmCallback` when one is given.
    static QDialog *showAlertDialog(QWidget *content, QWidget *context,
                                    std::function<void()> onConfirmCallback = {});

    // A tap outside closes it. The warning triangle and `title`, the content across the full
    // width, then one "action.ok" at the end of the row that closes the dialog and then calls
    // `onOk`.
    static QDialog *showConfirmOkDialog(QWidget *content, std::function<void()> onOk,
                                        QWidget *context, QWidget *title);

    // Runs `onSuccess` at once when the signed-in staff member has `requiredLevel`. Otherwise
    // runs `onBeforeShow` and opens the staff password form (only its buttons close it): with
    // somebody signed in a password identifies a member whose level is checked and the signed-in
    // staff stays; with nobody signed in the password signs its owner in. A sufficient password
    // closes the form and runs `onSuccess`; a level too low runs `onCancel` and leaves the form
    // open; Cancel closes it and runs `onCancel`. `onClose` runs once the form has closed.
    // `notice`, when given, says under the field why the password is asked for.
    static QDialog *showRequestManagerAuthorizeDialog(
        AuthenticationBloc *authenticationBloc, QWidget *context, std::function<void()> onCancel,
        std::function<void()> onSuccess, std::function<void()> onClose,
        std::function<void()> onBeforeShow, int requiredLevel, QString notice = {});

    // The void-reason dialog (only its callbacks close it). The caller has just asked
    // `catalogBloc` for the delete reasons: while it loads a progress shows, then one
    // ReasonMessageButton per reason (nothing for none or a failed load). A tap on a reason
    // chooses it in `orderDetailBloc`, whose choice the buttons follow; "action.ok" is enabled
    // only while a reason is chosen. The buttons hand the dialog to `onCancel` and `onOk`.
    using ReasonDialogCallback = std::function<void(QDialog *dialog)>;
    static QDialog *openDialogReasonMessage(CatalogBloc *catalogBloc, QWidget *context,
                                            ReasonDialogCallback onCancel,
                                            ReasonDialogCallback onOk,
                                            OrderDetailBloc *orderDetailBloc);
};

} // namespace brevane::mobile
