/*
 * Asks for one user's password over the host screen and reports the outcome through finished().
 * Each edit goes to the LoginBloc, and refresh() sets the errors, the button and the progress bar
 * from the bloc's state. The OK button and the Return key both lead to submit(). Success and a
 * press beside the panel both end in close(), which schedules the dialog's deletion, so a caller
 * must not keep its pointer after finished().
 */
#include "app/view_mobile/login/user_login_password_dialog.h"

#include "app/application/login/login_bloc.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/widgets/noto_sans_text.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevane {

UserLoginPasswordDialog::UserLoginPasswordDialog(const User &user, QWidget *host,
                                                 AuthenticationRepository *repository)
    : QWidget(host), m_user(user),
      m_bloc(repository ? makeBloc<LoginBloc>(*repository) : makeBloc<LoginBloc>())
{
    setObjectName(QStringLiteral("user_login_password_dialog"));
    setGeometry(host ? host->rect() : QRect(0, 0, 400, 600));
    if (host)
        host->installEventFilter(this);

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("user_login_panel"));
    m_panel->setAutoFillBackground(true);
    QPalette panelPalette = m_panel->palette();
    panelPalette.setColor(QPalette::Window, Qt::white);
    m_panel->setPalette(panelPalette);
    auto *column = new QVBoxLayout(m_panel);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);

    auto *title =
        NotoSansText::createBoldText(brevane::tr(QStringLiteral("pleaseEnterPasswork")) + "!", 18);
    title->setParent(m_panel);
    column->addWidget(title);
    column->addSpacing(12);

    auto *label =
        NotoSansText::createNormalText(brevane::tr(QStringLiteral("password")), 13,
                                       {.color = QColor::fromRgba(CommonColor::kTextColor)});
    label->setParent(m_panel);
    column->addWidget(label);
    m_field = new QLineEdit(m_panel);
    m_field->setObjectName(QStringLiteral("loginForm_passwordInput_textField"));
    m_field->setEchoMode(QLineEdit::Password);
    // The bloc has to receive every edit, because submit() sends only the user's code and no
    // password.
    connect(m_field, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_bloc->add(LoginPasswordChanged{text}); });
    connect(m_field, &QLineEdit::returnPressed, this, &UserLoginPasswordDialog::submit);
    column->addWidget(m_field);
    m_fieldError =
        NotoSansText::createNormalText(QString(), 12, {.color = QColor(CommonColor::errorRed)});
    m_fieldError->setParent(m_panel);
    m_fieldError->hide();
    column->addWidget(m_fieldError);
    column->addSpacing(10);

    m_failure = NotoSansText::createNormalText(
        QString(), 14, {.color = QColor(CommonColor::errorRed), .maxLines = 2});
    m_failure->setParent(m_panel);
    m_failure->setObjectName(QStringLiteral("user_login_failure"));
    m_failure->hide();
    column->addWidget(m_failure);

    m_ok = new QPushButton(brevane::tr(QStringLiteral("action.ok")), m_panel);
    m_ok->setObjectName(QStringLiteral("loginForm_continue_raisedButton"));
    m_ok->setMinimumHeight(40);
    connect(m_ok, &QPushButton::clicked, this, &UserLoginPasswordDialog::submit);
    column->addWidget(m_ok);
    m_busy = new QProgressBar(m_panel);
    m_busy->setRange(0, 0); // runs without an end while the server answers
    m_busy->setTextVisible(false);
    m_busy->setMaximumHeight(6);
    m_busy->hide();
    column->addWidget(m_busy);

    connect(m_bloc.get(), &BlocBase::stateChanged, this, &UserLoginPasswordDialog::refresh);
    // Run once by hand so that the rows and the button match the starting state before
    // adjustSize() measures the panel.
    refresh();
    // Leaves 5 pixels on each side but never goes below 100: a host 360 wide gives a panel of 350
    // at x = 5. The width is fixed first, so that adjustSize() finds the height that belongs to
    // it.
    const int panelWidth = std::max(100, width() - 10);
    m_panel->setFixedWidth(panelWidth);
    m_panel->adjustSize();
    m_panel->move((width() - panelWidth) / 2, (height() - m_panel->height()) / 2);
    // Puts the dialog above the host's other children. The constructor also shows it, so the
    // caller needs no show().
    raise();
    show();
    m_field->setFocus(Qt::OtherFocusReason);
}

UserLoginPasswordDialog::~UserLoginPasswordDialog() = default;

QString UserLoginPasswordDialog::failureText() const
{
    // Tests the label's own flag, so a text left in a hidden label is not reported.
    return m_failure->isHidden() ? QString() : m_failure->text();
}

QString UserLoginPasswordDialog::fieldError() const
{
    return m_fieldError->isHidden() ? QString() : m_fieldError->text();
}

void UserLoginPasswordDialog::submit()
{
    // The Return key gets here even while the button is disabled or hidden, so the state is
    // checked again. This also drops a second submit while the first is still running.
    if (!isValidated(m_bloc->state().status) || m_bloc->state().status == FormStatus::submitting)
        return;
    // A user without a code is submitted with an empty one.
    m_bloc->add(LoginSubmitted{m_user.code.value_or(QString())});
}

// Sets every part from the current state and does not build on what was shown before, so it may
// run any number of times. An error from an earlier state is cleared on the next change.
void UserLoginPasswordDialog::refresh()
{
    const LoginState &state = m_bloc->state();
    const bool invalid = state.status == FormStatus::invalid;
    m_fieldError->setText(invalid ? brevane::tr(QStringLiteral("clientError.invalidPassword"))
                                  : QString());
    m_fieldError->setVisible(invalid);
    const bool failed = state.status == FormStatus::failed;
    m_failure->setText(failed ? brevane::tr(QStringLiteral("clientError.authenticationFailure"))
                              : QString());
    m_failure->setVisible(failed);
    const bool submitting = state.status == FormStatus::submitting;
    m_ok->setVisible(!submitting);
    m_busy->setVisible(submitting);
    m_ok->setEnabled(isValidated(state.status));
    // This runs inside the bloc's own signal. That works because close() only schedules the
    // deletion, so the dialog and its bloc outlast this call.
    if (state.status == FormStatus::succeeded)
        close(true);
}

void UserLoginPasswordDialog::close(bool signedIn)
{
    // Until the deferred deletion takes place, another press or a late success can still arrive;
    // the flag keeps finished() from going out twice.
    if (m_closed)
        return;
    // Set before the signal, so that a handler of finished() that leads back here finds the dialog
    // already closed.
    m_closed = true;
    hide();
    Q_EMIT finished(signedIn);
    deleteLater();
}

void UserLoginPasswordDialog::mousePressEvent(QMouseEvent *event)
{
    // A press that a child of the panel ignores also arrives here, so the position decides: inside
    // the panel nothing happens. The event is accepted in both cases and does not reach the host.
    if (!m_panel->geometry().contains(event->pos()))
        close(false);
    event->accept();
}

void UserLoginPasswordDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The barrier over the screen.
    painter.fillRect(rect(), QColor::fromRgba(CommonColor::shade(110)));
}

bool UserLoginPasswordDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Covers the host's new size and centres the panel again, with the width it got at
    // construction: when the host grows from 360 to 800, the panel of 350 moves from x = 5 to 225.
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        m_panel->move((width() - m_panel->width()) / 2, (height() - m_panel->height()) / 2);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace brevane
