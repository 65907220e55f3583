/*
 * Builds the handheld's modal dialogs over the window of a context widget. Each starts with
 * newDialog(), takes its measures from the covered window, fills the card from top to bottom,
 * wires its buttons and calls present(). Content and title widgets handed in are reparented into
 * the card. The confirm, alert and OK dialogs close before they run the caller's callback, the
 * reason dialog leaves closing to its callbacks, and the authorization dialog passes them to its
 * password form. No function waits for the user, so answers arrive through the callbacks.
 */
#include "app/view_mobile/dialogs/dialog_service.h"

#include "app/application/authentication/authentication_bloc.h"
#include "app/application/catalog/catalog_bloc.h"
#include "app/application/order_detail/order_detail_bloc.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/view_mobile/common/common_style.h"
#include "app/view_mobile/dialogs/reason_message_button.h"
#include "app/widgets/authorization/input_password.h"
#include "app/widgets/overlay_dialog.h"
#include "app/widgets/reason_grid.h"
#include "app/widgets/vector_icon.h"
#include "app/widgets/window_helper.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace brevane::mobile {

namespace {

constexpr int kButtonHeight = 43;
constexpr int kWarningSize = 25;
// The view's margin round a dialog, and the card's own padding (OverlayDialog's).
constexpr int kInset = 24;
constexpr int kCardPadding = 24;

QWidget *windowFor(QWidget *context)
{
    if (context)
        return context->window();
    return WindowHelper::topLevelWindow();
}

// The size of the handheld's view the dialog is drawn in.
QSize viewSize(QWidget *window)
{
    // Without a window to measure, the display's own size stands in, so the width sums below still
    // have a basis.
    return window ? window->size() : WindowHelper::displaySize();
}

// `barrierDismissible` is true for the confirm and OK dialogs, which a tap outside may close, and
// false for the other three, which need an answer by button.
OverlayDialog *newDialog(QWidget *context, bool barrierDismissible, const char *name)
{
    auto *dialog = new OverlayDialog(windowFor(context), barrierDismissible);
    dialog->setObjectName(QString::fromLatin1(name));
    return dialog;
}

QLabel *warningIcon(QWidget *parent)
{
    auto *icon = new QLabel(parent);
    icon->setTextFormat(Qt::PlainText);
    icon->setObjectName(QStringLiteral("dialogWarningIcon"));
    icon->setPixmap(
        VectorIcon::pixmap(VectorIconKind::Warning, QColor(CommonColor::amber), kWarningSize));
    icon->setFixedSize(kWarningSize, kWarningSize);
    return icon;
}

// The title row: the warning triangle when asked for, then the title (either may be missing).
QWidget *titleRow(QWidget *parent, bool withIcon, QWidget *title)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("dialogTitleRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    if (withIcon)
        layout->addWidget(warningIcon(row), 0, Qt::AlignVCenter);
    if (title) {
        title->setParent(row);
        layout->addWidget(title, 1);
    } else {
        // The stretch takes up the room a title would, so the icon stays at the start of the row.
        layout->addStretch(1);
    }
    return row;
}

QPushButton *dialogButton(const QString &key, QWidget *parent, const ButtonStyle &style)
{
    auto *button = commonButton(brevane::tr(key), parent, style);
    button->setObjectName(key);
    return button;
}

// Closes `dialog` and then runs `action`: the dialog is gone by the time the caller's code runs.
void closeThen(QDialog *dialog, const std::function<void()> &action)
{
    dialog->accept();
    if (action)
        action();
}

} // namespace

// A tap outside runs neither callback, since both hang on the clicks of their buttons and not on
// the closing of the dialog.
QDialog *DialogService::showConfirmDialog(QWidget *context, std::function<void()> onConfirm,
                                          ConfirmDialogOptions options)
{
    OverlayDialog *dialog = newDialog(context, true, "mobileConfirmDialog");
    const QSize view = viewSize(dialog->coveredWindow());
    dialog->setCardBorder(QColor(), 0, 4);
    // The dialog keeps a margin of the view on both sides, however long its title.
    dialog->card()->setMaximumWidth(view.width() - 2 * kInset);
    QVBoxLayout *card = dialog->cardLayout();
    card->setSpacing(12);
    card->addWidget(titleRow(dialog->card(), options.enableIcon, options.title));
    if (options.content) {
        options.content->setParent(dialog->card());
        // In a 360 by 640 view this is min(256, 360 - 48 - 48 = 264) = 256; a taller view of the
        // same width is held to 264.
        options.content->setFixedWidth(
            std::min(int(view.height() * 0.4), view.width() - 2 * kInset - 2 * kCardPadding));
        card->addWidget(options.content, 0, Qt::AlignHCenter);
        card->addSpacing(10);
    }
    // 15 % of the view's width, rounded: 360 gives 54.
    const QSize buttonSize(int(std::lround(view.width() * 0.15)), kButtonHeight);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    // Equal stretches before, between and after the buttons spread two of them evenly and centre a
    // single one.
    buttons->addStretch(1);
    QPointer<QDialog> guard(dialog);
    QPushButton *okButton = nullptr;
    if (options.onlyShowMessage) {
        QPushButton *ok =
            dialogButton(QStringLiteral("action.ok"), dialog->card(), buttonStyleCommon());
        ok->setFixedSize(buttonSize);
        QObject::connect(ok, &QPushButton::clicked, dialog, [dialog] { dialog->accept(); });
        buttons->addWidget(ok);
    } else {
        // Texts other than "action.ok" and "action.cancel" keep the width they need.
        const auto sizeButton = [&](QPushButton *button, const QString &key, const char *usual) {
            // Any other key gets the usual width only as a minimum, so a longer text is not cut;
            // the height is the same either way.
            if (key == QLatin1String(usual)) {
                button->setFixedSize(buttonSize);
            } else {
                button->setMinimumWidth(buttonSize.width());
                button->setFixedHeight(buttonSize.height());
            }
        };
        QPushButton *cancel = dialogButton(options.cancelKey, dialog->card(), buttonStyleCommon());
        sizeButton(cancel, options.cancelKey, "action.cancel");
        QObject::connect(cancel, &QPushButton::clicked, dialog,
                         [dialog, onCancel = options.onCancel] {
                             // Copied to a local first, so the callback can still run if reject()
                             // leads to this lambda and its captures being destroyed.
                             const std::function<void()> then = onCancel;
                             dialog->reject();
                             if (then)
                                 then();
                         });
        // The default answer is drawn highlighted and holds the keyboard: Enter gives it, as a
        // tap on it does.
        QPushButton *ok = dialogButton(options.okKey, dialog->card(), buttonStyleCommon());
        const BoxOutline highlight = boxDecorationSelectCommon();
        ok->setStyleSheet(
            buttonStyleCommon(QColor(CommonColor::pictonBlue), QColor(CommonColor::white))
                .styleSheet(&highlight));
        sizeButton(ok, options.okKey, "action.ok");
        // Enter goes to the default button, but a focused auto-default button takes that role
        // over; the focus set after present() therefore goes to this same button.
        ok->setDefault(true);
        okButton = ok;
        QObject::connect(ok, &QPushButton::clicked, dialog,
                         [dialog, onConfirm] { closeThen(dialog, onConfirm); });
        buttons->addWidget(cancel);
        buttons->addStretch(1);
        buttons->addWidget(ok);
    }
    buttons->addStretch(1);
    card->addLayout(buttons);
    dialog->present();
    if (okButton)
        okButton->setFocus(Qt::OtherFocusReason);
    return dialog;
}

QDialog *DialogService::showAlertDialog(QWidget *content, QWidget *context,
                                        std::function<void()> onConfirmCallback)
{
    OverlayDialog *dialog = newDialog(context, false, "mobileAlertDialog");
    const QSize view = viewSize(dialog->coveredWindow());
    dialog->setCardBorder(QColor(CommonColor::pictonBlue), 2, 6);
    // Caps the card at 360 - 48 = 312 in a 360 wide view; below that its width follows what it
    // holds.
    dialog->card()->setMaximumWidth(view.width() - 2 * kInset);
    QVBoxLayout *card = dialog->cardLayout();
    card->setSpacing(0);
    if (content) {
        // The content's width is the smaller of two limits: in a 360 by 640 view 264 wins over
        // 384, in an 800 by 600 one 360 wins over 704.
        content->setParent(dialog->card());
        // 60 % of the view's height, within the view's width.
        content->setFixedWidth(
            std::min(int(view.height() * 0.6), view.width() - 2 * kInset - 2 * kCardPadding));
        card->addWidget(content, 0, Qt::AlignHCenter);
        card->addSpacing(20);
    }
    QPushButton *close =
        dialogButton(QStringLiteral("action.close"), dialog->card(),
                     buttonStyleCommon(QColor(CommonColor::white), QColor(CommonColor::black)));
    close->setFixedHeight(kButtonHeight);
    close->setMinimumWidth(int(std::lround(view.width() * 0.15)));
    QObject::connect(close, &QPushButton::clicked, dialog,
                     [dialog, onConfirmCallback] { closeThen(dialog, onConfirmCallback); });
    card->addWidget(close, 0, Qt::AlignHCenter);
    dialog->present();
    return dialog;
}

QDialog *DialogService::showConfirmOkDialog(QWidget *content, std::function<void()> onOk,
                                            QWidget *context, QWidget *title)
{
    OverlayDialog *dialog = newDialog(context, true, "mobileConfirmOkDialog");
    const QSize view = viewSize(dialog->coveredWindow());
    dialog->setCardBorder(QColor(CommonColor::pictonBlue), 2, 6);
    QVBoxLayout *card = dialog->cardLayout();
    card->setSpacing(12);
    card->addWidget(titleRow(dialog->card(), true, title));
    if (content) {
        content->setParent(dialog->card());
        // The full width inside an outer margin of 10.
        content->setFixedWidth(view.width() - 2 * 10 - 2 * kCardPadding);
        card->addWidget(content);
        // The layout adds its own spacing of 12 to the 8 asked for here, which makes the gap above
        // the button 20.
        card->addSpacing(20 - card->spacing());
    }
    QPushButton *ok =
        dialogButton(QStringLiteral("action.ok"), dialog->card(), buttonStyleCommon());
    ok->setFixedSize(100, kButtonHeight);
    // A tap outside closes the dialog without reaching this handler, so `onOk` runs only when the
    // button was pressed.
    QObject::connect(ok, &QPushButton::clicked, dialog,
                     [dialog, onOk] { closeThen(dialog, onOk); });
    card->addWidget(ok, 0, Qt::AlignRight);
    dialog->present();
    return dialog;
}

// When the signed-in user's level is enough, nothing opens and null is returned. Callers must be
// ready for `onSuccess` to run before this function returns, and without `onBeforeShow` or
// `onClose` having run.
QDialog *DialogService::showRequestManagerAuthorizeDialog(
    AuthenticationBloc *authenticationBloc, QWidget *context, std::function<void()> onCancel,
    std::function<void()> onSuccess, std::function<void()> onClose,
    std::function<void()> onBeforeShow, int requiredLevel, QString notice)
{
    // A null bloc counts as nobody signed in: the default state carries no user, so the form
    // opens.
    const AuthenticationState state =
        authenticationBloc ? authenticationBloc->state() : AuthenticationState{};
    const bool isLoggedIn = state.status == AuthenticationStatus::authenticated && state.user;
    if (isLoggedIn && state.user->isHavePermission(requiredLevel)) {
        if (onSuccess)
            onSuccess();
        return nullptr;
    }
    if (onBeforeShow)
        onBeforeShow();
    OverlayDialog *dialog = newDialog(context, false, "staff_password_dialog");
    const QSize view = viewSize(dialog->coveredWindow());
    dialog->setCardBorder(QColor(), 0, 6);
    InputPassword::Options options;
    options.checkPermissionOnly = isLoggedIn;
    options.requiredLevel = requiredLevel;
    options.authenticationBloc = authenticationBloc;
    options.isLogin = false;
    options.manageManagerSession = false;
    // Moved only here, because the early exit above still needed `onSuccess`; neither callback may
    // be used in this function afterwards.
    options.onSuccessCallback = std::move(onSuccess);
    options.onFailedCallback = std::move(onCancel);
    options.passwordField = true;
    options.notice = std::move(notice);
    auto *form = new InputPassword(dialog, std::move(options), dialog->card());
    // At most 320 wide; a 360 wide view leaves 360 - 48 - 40 = 272.
    form->setFixedWidth(std::min(320, view.width() - 2 * 24 - 40));
    dialog->cardLayout()->addWidget(form);
    // QDialog emits finished() for accept and reject alike, so `onClose` runs whether a password
    // was accepted or the form was cancelled.
    QObject::connect(dialog, &QDialog::finished, dialog, [onClose] {
        if (onClose)
            onClose();
    });
    dialog->present();
    form->setFocus(Qt::OtherFocusReason);
    return dialog;
}

// Two blocs drive this dialog: the catalog's state decides between progress and reasons, the
// order's state holds the choice. A tap on a reason only sends a request to the order bloc; the
// state change that follows rebuilds the grid and updates the OK button.
QDialog *DialogService::openDialogReasonMessage(CatalogBloc *catalogBloc, QWidget *context,
                                                ReasonDialogCallback onCancel,
                                                ReasonDialogCallback onOk,
                                                OrderDetailBloc *orderDetailBloc)
{
    OverlayDialog *dialog = newDialog(context, false, "reasonMessageDialog");
    const QSize view = viewSize(dialog->coveredWindow());
    dialog->setCardBorder(QColor(), 0, 10);
    // 520 by 380, narrowed to the view it is drawn in.
    const int width = std::min(520, view.width() - 2 * 10);
    // The fixed size keeps the card steady while reasons take the place of the progress bar. A 360
    // by 640 view gives 340 by 380.
    dialog->card()->setFixedSize(width, std::min(380, view.height() - 2 * 10));
    QVBoxLayout *card = dialog->cardLayout();
    card->setContentsMargins(12, 12, 12, 12);
    card->setSpacing(8);

    auto *title = NotoSansText::createBoldText(brevane::tr(QStringLiteral("title.voidReason")), 18);
    title->setObjectName(QStringLiteral("reasonDialogTitle"));
    title->setParent(dialog->card());
    card->addWidget(title);
    const auto thinLine = [dialog] {
        auto *line = new QFrame(dialog->card());
        line->setFixedHeight(1);
        line->setStyleSheet(QStringLiteral("background: %1; border: none;")
                                .arg(QColor(CommonColor::grey400).name()));
        return line;
    };
    card->addWidget(thinLine());

    // The lambdas below outlive this call, and a QPointer turns null when its bloc is deleted;
    // they then see no reasons and no choice instead of a dangling pointer.
    QPointer<CatalogBloc> catalog(catalogBloc);
    QPointer<OrderDetailBloc> order(orderDetailBloc);
    auto *busy = new QProgressBar(dialog->card());
    busy->setObjectName(QStringLiteral("reasonDialogBusy"));
    // A range of 0 to 0 makes Qt show a busy indicator instead of a percentage.
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedWidth(100);
    card->addWidget(busy, 0, Qt::AlignHCenter);
    auto *grid = new ReasonGrid(
        catalogBloc,
        [catalog]() -> QList<ReasonMessage> {
            // Any state other than success, like a null catalog, yields an empty list and so no
            // reason buttons.
            const auto *loaded = catalog ? get_if<ProductFetchSuccess>(&catalog->state()) : nullptr;
            return loaded ? loaded->reasons : QList<ReasonMessage>{};
        },
        [order](const ReasonMessage &reason) -> QWidget * {
            // Read when the tile is built, which is why a change of the order's state has to
            // rebuild the grid.
            const bool selected = order && order->reason() && *order->reason() == reason;
            return new ReasonMessageButton(
                reason,
                [order, reason] {
                    if (order)
                        order->add(order_detail::SelectReasonMessageRequest{reason});
                },
                selected);
        },
        ReasonGrid::Tiles{.maxTileWidth = 220, .widthToHeight = 4}, dialog->card());
    card->addWidget(grid, 1);
    card->addWidget(thinLine());

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel =
        dialogButton(QStringLiteral("action.cancel"), dialog->card(), buttonStyleCommon());
    cancel->setFixedSize(80, 30);
    QPushButton *ok = dialogButton(QStringLiteral("action.ok"), dialog->card(),
                                   buttonStyleCommon(QColor(CommonColor::hover)));
    ok->setFixedSize(80, 30);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    card->addLayout(buttons);

    const auto followCatalog = [busy, catalog] {
        // Every state but CatalogFetching hides the bar, so it does not keep running after a
        // failed load.
        busy->setVisible(catalog && holds_alternative<CatalogFetching>(catalog->state()));
    };
    const auto followChoice = [ok, order] { ok->setEnabled(order && order->reason()); };
    if (catalog)
        QObject::connect(catalog, &BlocBase::stateChanged, busy, followCatalog);
    if (order) {
        // Queued: the tapped button is replaced only once its tap has been handled.
        QObject::connect(order, &BlocBase::stateChanged, grid, &ReasonGrid::rebuild,
                         Qt::QueuedConnection);
        // This one need not be queued: it only switches the OK button on or off and replaces no
        // widget.
        QObject::connect(order, &BlocBase::stateChanged, ok, followChoice);
    }
    // The signals tell only of later changes, so a load already under way or a reason chosen
    // earlier has to be read once here.
    followCatalog();
    followChoice();
    // Neither button closes the dialog: the callbacks do, once their work is done.
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog, onCancel] {
        // With no callback given, the press does nothing and the dialog stays open.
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

} // namespace brevane::mobile
