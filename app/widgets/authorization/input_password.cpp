/*
 * Collects a staff password and turns the answer to it into one outcome for the surrounding
 * dialog. The constructor builds either the keypad or the field form, and both feed submitLogin,
 * which hands the password to m_password as a permission check or as a sign-in. A permission check
 * is settled in onPasswordChecked; an accepted sign-in is settled in onAuthenticationChanged, once
 * the authentication holder changes state. Refusals leave the pad open, while succeed and cancel
 * share m_finished, so just the first of them runs its callback and closes the dialog.
 */
#include "app/widgets/authorization/input_password.h"

#include "app/widgets/authorization/authorization_dialogs.h"

#include "app/application/authentication/authentication_bloc.h"
#include "app/application/keyboard/keyboard_bloc.h"
#include "app/application/staff_password/staff_password_bloc.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/widgets/keypad/input_keyboard_widget.h"
#include "app/widgets/keypad/key_button.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace brevane {

namespace {

// The parent owns the button. A primary button is filled; the other sets no background, so it
// keeps the default one of KeyButton::Look under a blue border and label.
KeyButton *dialogButton(const QString &label, bool primary, std::function<void()> action,
                        QWidget *parent)
{
    auto *button = new KeyButton(
        label, QString(), QSize(WindowHelper::adaptiveSize(140), WindowHelper::adaptiveSize(48)),
        std::move(action), parent);
    // The colours of the dialog service's buttons, so every dialog reads the same.
    const QColor blue = QColor::fromRgba(CommonColor::pictonBlue);
    KeyButton::Look look;
    look.radius = WindowHelper::adaptiveSizePro(6);
    look.font = NotoSansText::font(WindowHelper::adaptiveSizePro(18), 600);
    if (primary) {
        look.background = blue;
        look.hover = QColor::fromRgba(CommonColor::cerulean);
        look.textColor = Qt::white;
    } else {
        look.hover = QColor::fromRgba(CommonColor::lightBlue);
        look.border = blue;
        look.textColor = blue;
    }
    button->setLook(look);
    return button;
}

} // namespace

// Members are initialised in the order of their declaration, so m_options is filled before
// m_password reads the holder from it. The options parameter has been moved from by then and must
// not be read in this constructor.
InputPassword::InputPassword(QDialog *dialog, Options options, QWidget *parent)
    : QWidget(parent), m_dialog(dialog), m_options(std::move(options)),
      m_keyboard(makeBloc<KeyboardBloc>(QString(), 10)),
      m_password(makeBloc<StaffPasswordBloc>(m_options.authenticationBloc))
{
    setObjectName(QStringLiteral("input_password"));
    setFocusPolicy(Qt::StrongFocus);
    if (m_options.passwordField)
        buildFieldForm();
    else
        buildKeypadForm();
    // Has to follow the building of the form: setErrorMessage writes to m_error, which the build
    // methods create.
    if (!m_options.notice.isEmpty())
        setErrorMessage(m_options.notice);

    connect(m_password.get(), &BlocBase::stateChanged, this, &InputPassword::onPasswordChecked);
    if (m_options.authenticationBloc)
        connect(m_options.authenticationBloc, &BlocBase::stateChanged, this,
                &InputPassword::onAuthenticationChanged);
}

void InputPassword::buildKeypadForm()
{
    // A pad whose dialog is null measures itself against its parent widget instead.
    QWidget *dialog = m_dialog ? static_cast<QWidget *>(m_dialog.data()) : parentWidget();
    // Never narrower than its two buttons side by side, or the right one is cut.
    const double buttonsWidth =
        2 * WindowHelper::adaptiveSize(140) + WindowHelper::adaptiveSize(12);
    // The widest of the three wins. If scaling left the sizes as they are, the buttons would need
    // 2 * 140 + 12 = 292, which beats the floor of 280, so the 40 percent share would count only
    // above 292.
    const double panelWidth = std::max({WindowHelper::parsePercentToHeight(dialog, 40),
                                        WindowHelper::adaptiveSizePro(280), buttonsWidth});
    setFixedWidth(int(panelWidth));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(WindowHelper::adaptiveSize(10));

    auto *title = NotoSansText::createBoldText(brevane::tr(QStringLiteral("staff")),
                                               WindowHelper::adaptiveSizePro(24),
                                               {.textAlign = Qt::AlignHCenter});
    title->setParent(this);
    column->addWidget(title);
    auto *prompt = NotoSansText::createNormalText(
        brevane::tr(QStringLiteral("clientNotification.enterStaffPassword")),
        WindowHelper::adaptiveSizePro(16), {.maxLines = 2, .textAlign = Qt::AlignHCenter});
    prompt->setParent(this);
    column->addWidget(prompt);
    m_error = NotoSansText::createNormalText(
        QString(), WindowHelper::adaptiveSizePro(16),
        {.color = QColor(CommonColor::errorRed), .maxLines = 2, .textAlign = Qt::AlignHCenter});
    m_error->setParent(this);
    m_error->setObjectName(QStringLiteral("input_password_error"));
    // The line keeps the height of its two lines, shown or empty: the keys below never move
    // under a finger when a message comes or goes.
    m_error->setFixedHeight(2 * m_error->linePixelHeight());
    column->addWidget(m_error);

    // The keypad works on the same m_keyboard that keyPressEvent feeds, so confirm reads one value
    // whichever way it was entered.
    auto *keypad = new InputKeyboardWidget(m_keyboard.get(), false, this);
    column->addWidget(keypad, 0, Qt::AlignHCenter);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(WindowHelper::adaptiveSize(12));
    auto *cancelButton = dialogButton(
        brevane::tr(QStringLiteral("action.cancel")), false, [this] { cancel(); }, this);
    cancelButton->setObjectName(QStringLiteral("input_password_cancel"));
    auto *okButton = dialogButton(
        brevane::tr(QStringLiteral("action.ok")), true, [this] { confirm(); }, this);
    okButton->setObjectName(QStringLiteral("input_password_ok"));
    buttons->addStretch(1);
    buttons->addWidget(cancelButton);
    buttons->addWidget(okButton);
    buttons->addStretch(1);
    column->addSpacing(WindowHelper::adaptiveSize(4));
    column->addLayout(buttons);
}

// Layout sizes are plain pixels here, not passed through WindowHelper as on the keypad form.
// m_keyboard exists on this form too but has no widget; the password is read from m_field.
void InputPassword::buildFieldForm()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto *title = NotoSansText::createBoldText(brevane::tr(QStringLiteral("staff")), 16);
    title->setParent(this);
    column->addWidget(title);
    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("thinLine"));
    line->setFixedHeight(1);
    column->addWidget(line);
    auto *hint = NotoSansText::createNormalText(
        brevane::tr(QStringLiteral("clientNotification.enterStaffPassword")), 12,
        {.color = QColor(CommonColor::grey500), .maxLines = 2});
    hint->setParent(this);
    column->addWidget(hint);

    auto *label = NotoSansText::createNormalText(QStringLiteral("Password"), 12,
                                                 {.color = QColor(CommonColor::kTextColor)});
    label->setParent(this);
    column->addWidget(label);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("input_password_field"));
    m_field->setEchoMode(QLineEdit::Password);
    // These hints shape an on-screen keyboard only. No validator is set, so a physical keyboard
    // can still enter letters.
    m_field->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhHiddenText | Qt::ImhSensitiveData |
                                 Qt::ImhNoPredictiveText);
    m_field->setFont(NotoSansText::font(16));
    // Every character hidden as a bullet.
    m_field->setStyleSheet(
        QStringLiteral("QLineEdit { lineedit-password-character: 8226; padding: 10px; "
                       "border: 1px solid %1; border-radius: 5px; background: %2; color: %3; }")
            .arg(QColor(CommonColor::kTextColor).name(), QColor(CommonColor::white).name(),
                 QColor(CommonColor::textColor).name()));
    connect(m_field, &QLineEdit::returnPressed, this, &InputPassword::confirm);
    column->addWidget(m_field);
    // The error text sits under the field.
    m_error = NotoSansText::createNormalText(
        QString(), 12, {.color = QColor(CommonColor::errorRed), .maxLines = 2});
    m_error->setParent(this);
    m_error->setObjectName(QStringLiteral("input_password_error"));
    m_error->setFixedHeight(2 * m_error->linePixelHeight());
    column->addWidget(m_error);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    auto *cancelButton = dialogButton(
        brevane::tr(QStringLiteral("action.cancel")), false, [this] { cancel(); }, this);
    cancelButton->setObjectName(QStringLiteral("input_password_cancel"));
    // Overrides the size given by dialogButton; the font and the corner radius still come from
    // WindowHelper.
    cancelButton->setFixedSize(110, 40);
    auto *okButton = dialogButton(
        brevane::tr(QStringLiteral("action.ok")), true, [this] { confirm(); }, this);
    okButton->setObjectName(QStringLiteral("input_password_ok"));
    okButton->setFixedSize(110, 40);
    buttons->addStretch(1);
    buttons->addWidget(cancelButton);
    buttons->addWidget(okButton);
    buttons->addStretch(1);
    column->addLayout(buttons);
    // Focus given to the pad lands in the field, so the one setFocus call in showEvent serves both
    // forms.
    setFocusProxy(m_field);
}

// Defined here because the header only forward-declares the two blocs, and destroying their owning
// pointers needs the complete types.
InputPassword::~InputPassword() = default;

void InputPassword::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Physical keys reach the pad from the moment it shows.
    setFocus(Qt::OtherFocusReason);
}

void InputPassword::keyPressEvent(QKeyEvent *event)
{
    // Escape is let through so that it reaches the cancel branch below on this form as well.
    if (m_field && event->key() != Qt::Key_Escape) {
        // The field takes the typing; Enter there submits it.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            confirm();
            event->accept();
            return;
        }
        QWidget::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const QString typed = std::exchange(m_typedPassword, QString());
        submitLogin(typed);
        event->accept();
        return;
    }
    // Left alone, Escape would make QDialog reject itself without onFailedCallback being run.
    // Accepting the event keeps it from travelling up to the dialog.
    if (event->key() == Qt::Key_Escape) {
        cancel();
        event->accept();
        return;
    }
    // The emptiness test below is needed on its own, since all_of is true for an empty string.
    // Keys without printable text go to the base class, which ignores them and so passes them on
    // to the parent.
    const QString text = event->text();
    // Only characters count: Shift, arrows, Backspace and the like carry none that prints.
    if (text.isEmpty() ||
        !std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); })) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The text is kept twice: m_typedPassword is what Enter submits, while m_keyboard is what the
    // OK button reads.
    m_typedPassword += text;
    m_keyboard->add(PressNumber{false, text});
    event->accept();
}

void InputPassword::confirm()
{
    if (m_field) {
        submitLogin(m_field->text());
        return;
    }
    // The keypad's value is either text or a number. A number is written out in decimal, so 1234
    // is submitted as "1234".
    const KeyboardValue value = m_keyboard->value();
    const QString entry = holds_alternative<QString>(value) ? get<QString>(value)
                                                            : QString::number(get<qint64>(value));
    // entry is a separate copy, so emptying the keypad first leaves the submitted password intact.
    m_keyboard->add(ClearValue{false});
    submitLogin(entry);
}

void InputPassword::cancel()
{
    if (m_finished)
        return;
    // Set before the callback runs, so a callback that leads back into cancel or succeed finds the
    // pad finished and does nothing more.
    m_finished = true;
    // The callback may destroy this pad, so the dialog is held in a local and no member is touched
    // afterwards. The QPointer turns null if the dialog was destroyed too, and done is then
    // skipped.
    QPointer<QDialog> dialog = m_dialog;
    if (m_options.onFailedCallback)
        m_options.onFailedCallback();
    if (dialog)
        dialog->done(QDialog::Rejected);
}

// An empty message blanks the line without changing the layout, as the label's height is fixed.
// The copy in m_errorMessage is what errorMessage() returns.
void InputPassword::setErrorMessage(const QString &message)
{
    m_errorMessage = message;
    m_error->setText(message);
}

void InputPassword::clearEntry()
{
    if (m_field)
        m_field->clear();
    m_typedPassword.clear();
    m_keyboard->add(ClearValue{false});
}

void InputPassword::succeed()
{
    // After Cancel, a late answer from the server stops here and cannot run the success action.
    if (m_finished)
        return;
    m_finished = true;
    // The action runs first and the dialog's closing is reported last, as with Cancel.
    QPointer<QDialog> dialog = m_dialog;
    if (m_options.onSuccessCallback)
        m_options.onSuccessCallback();
    if (dialog)
        dialog->done(QDialog::Accepted);
}

// Read from the bloc's own state rather than from a flag in the pad, so the two cannot drift
// apart.
bool InputPassword::isChecking() const
{
    return m_password->state().status == StaffPasswordStatus::checking;
}

// Enter, the OK button and the field all end up here, so the guards against repeated and empty
// submissions are kept in this one place.
void InputPassword::submitLogin(const QString &password)
{
    // One check at a time: a second Enter while the server answers would sign in twice.
    if (isChecking() || m_finished)
        return;
    if (password.isEmpty() && m_options.passwordField)
        return; // the handheld's form waits for a password
    if (password.isEmpty()) {
        // Nothing to check: the pad says what it needs instead of doing nothing.
        setErrorMessage(brevane::tr(QStringLiteral("clientError.invalidPassword")));
        return;
    }
    // Wipes the notice or the last failure before the request is added, so a message set by the
    // new answer is not erased.
    setErrorMessage(QString());
    // The permission check carries the required level with it. The sign-in event has no level, so
    // that is compared later, in onAuthenticationChanged.
    if (m_options.checkPermissionOnly)
        m_password->add(StaffPasswordPermissionChecked{password, m_options.requiredLevel});
    else
        m_password->add(StaffPasswordSignInRequested{password, m_options.isLogin,
                                                     m_options.manageManagerSession});
}

void InputPassword::onPasswordChecked()
{
    if (m_finished)
        return;
    switch (m_password->state().status) {
    case StaffPasswordStatus::idle:
    case StaffPasswordStatus::checking:
    case StaffPasswordStatus::signInSent:
        // On a sign-in the authentication holder's new state decides (onAuthenticationChanged).
        return;
    case StaffPasswordStatus::permitted:
        // The owner is recorded before succeed, so the success callback already finds who gave the
        // permission. A missing code is stored as an empty string.
        if (const std::optional<User> &owner = m_password->permittedOwner())
            AuthorizationDialogs::setPermittedBy({owner->code.value_or(QString()), owner->name});
        succeed();
        return;
    case StaffPasswordStatus::notPermitted:
        setErrorMessage(brevane::tr(QStringLiteral("clientError.authorizationFailure")));
        clearEntry();
        // The pad is not finished here, so this callback can run more than once: two passwords
        // below the level followed by Cancel make three calls.
        if (m_options.onFailedCallback)
            m_options.onFailedCallback();
        return;
    case StaffPasswordStatus::signInRefused:
        // Only a refusal is about the password itself.
        setErrorMessage(brevane::tr(QStringLiteral("apiError.authenticationFailure")));
        clearEntry();
        return;
    case StaffPasswordStatus::unknownPassword:
    case StaffPasswordStatus::signInFailed:
        // Whatever went wrong (an unknown password, no answer, an unusable answer) has been told
        // in an alert; the pad adds nothing of its own and stays open for another try.
        clearEntry();
        return;
    }
}

void InputPassword::onAuthenticationChanged()
{
    AuthenticationBloc *bloc = m_options.authenticationBloc;
    if (m_finished || !bloc)
        return;
    const AuthenticationState &state = bloc->state();
    // The sign-out requested at the end of this method can bring control back here. With notKept
    // empty the branch leaves the pad as it is, so the message about the level stays readable. The
    // signInSent test limits the notKept message to a sign-in sent by this pad.
    if (state.status != AuthenticationStatus::authenticated || !state.user) {
        // Accepted by the server but not kept here: the pad says why and stays for another try.
        if (!state.notKept.isEmpty() &&
            m_password->state().status == StaffPasswordStatus::signInSent) {
            setErrorMessage(brevane::tr(state.notKept));
            clearEntry();
        }
        return;
    }
    // With a required level of 80, a staff member at 80 succeeds, while one at 70 falls through to
    // the refusal below.
    if (state.user->isHavePermission(m_options.requiredLevel)) {
        succeed();
        return;
    }
    // Signed in below the level: say so and sign the owner out again at once.
    setErrorMessage(brevane::tr(QStringLiteral("clientError.authorizationFailure")));
    clearEntry();
    // Requested after the message is set and the entry is emptied. m_finished stays false, so
    // another staff member can try on the same pad.
    bloc->add(AuthenticationLogoutRequested{false});
    if (m_options.onFailedCallback)
        m_options.onFailedCallback();
}

} // namespace brevane
