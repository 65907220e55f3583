/*
 * Registers the login route and builds its page, a logo above the PIN form on white. The sign-in
 * itself is left to the form; the page places it and gives it the keyboard focus.
 */
#include "app/view_desktop/screens/login/login_screen.h"

#include "app/view_desktop/screens/login/login_form_widget.h"
#include "app/view_desktop/shell/route_generator.h"
#include "app/widgets/window_helper.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace brevane {

namespace {

const RouteRegistration loginRoute(Routes::login, [](const RouteSettings &) -> QWidget * {
    return new LoginScreen;
});

} // namespace

LoginScreen::LoginScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("login_screen"));
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, Qt::white);
    setPalette(page);

    auto *column = new QVBoxLayout(this);
    // This stretch and the equal one at the end keep the logo and the form centred vertically.
    column->addStretch(1);
    auto *logo = new QLabel(this);
    logo->setTextFormat(Qt::PlainText);
    logo->setObjectName(QStringLiteral("login_logo"));
    const QPixmap picture(QStringLiteral(":/images/logo-halvor-blue.png"));
    logo->setPixmap(
        picture.scaledToHeight(WindowHelper::adaptiveSize(72), Qt::SmoothTransformation));
    column->addWidget(logo, 0, Qt::AlignHCenter);
    column->addSpacing(WindowHelper::adaptiveSize(32));
    m_form = new LoginFormWidget(this);
    column->addWidget(m_form, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

// The form names its numpad as focus proxy, so focusing the form puts the keyboard on the numpad.
// Doing it here repeats it each time the page is shown.
void LoginScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The PIN can be typed at once on a physical keyboard.
    m_form->setFocus(Qt::OtherFocusReason);
}

} // namespace brevane
