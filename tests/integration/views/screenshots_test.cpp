/*
 * Brings the sign-in screens, the authorisation dialog and the keypads into a chosen state and
 * writes them as PNG pictures. Each test prepares its widgets, then passes the main one through
 * shoot(), which sizes, shows and grabs it, and on to save(), which checks and stores the image.
 * What comes from the server has to be waited for before shoot(), since that gives the event loop
 * just a short turn.
 */
#include "app/application/keyboard/keyboard_bloc.h"
#include "app/view_desktop/screens/login/login_form_widget.h"
#include "app/view_desktop/screens/login/login_screen.h"
#include "app/view_mobile/login/user_login_screen.h"
#include "app/widgets/authorization/authorization_dialogs.h"
#include "app/widgets/authorization/input_password.h"
#include "app/widgets/header/staff_info_with_time.h"
#include "app/widgets/keypad/custom_calculator_size_of_guest.h"
#include "app/widgets/keypad/input_keyboard_widget.h"
#include "app/widgets/keypad/keyboard_action_widget.h"
#include "app/widgets/keypad/numpad_button_widget.h"
#include "app/widgets/keypad/numpad_widget.h"
#include "tests/support/signin_test_support.h"

#include "tests/support/input_events.h"
#include <QDir>
#include <QGridLayout>

#include <gtest/gtest.h>

using namespace brevane;
using namespace brevane::test;

namespace {

// Pictures of the screens at the terminal's size, for a person to look at, under the build
// folder's screenshots/.
class Screenshots : public ::testing::Test
{
protected:
    static QString folder()
    {
        // The pictures go beside the test program. mkpath also succeeds when the folder is already
        // there.
        const QString path = QCoreApplication::applicationDirPath() + "/screenshots";
        QDir().mkpath(path);
        return path;
    }
    static void save(const QImage &image, const QString &name)
    {
        // grab() works in device pixels, so this size holds at a pixel ratio of 1. A failed ASSERT
        // leaves save() but not the calling test.
        ASSERT_EQ(image.size(), QSize(1280, 720));
        ASSERT_TRUE(image.save(folder() + "/" + name + ".png"));
        // A picture of nothing would be one colour.
        const QRgb first = image.pixel(0, 0);
        bool varied = false;
        // Looks at one pixel in seven in both directions, at most 183 by 103 points, and both
        // loops end at the first difference.
        for (int y = 0; y < image.height() && !varied; y += 7)
            for (int x = 0; x < image.width() && !varied; x += 7)
                varied = image.pixel(x, y) != first;
        EXPECT_TRUE(varied) << name.toStdString();
    }
    static QImage shoot(QWidget &widget)
    {
        widget.resize(1280, 720);
        widget.show();
        pumpEvents(30);
        // RGB32 has no transparency, so the comparison in save() sees colours alone.
        return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    SignInTerminal terminal;
};

TEST_F(Screenshots, PinSignIn)
{
    LoginScreen screen;
    screen.resize(1280, 720);
    screen.show();
    for (const char *digit : {"1", "2", "3"})
        click(screen.form()->numpad()->key(digit));
    save(shoot(screen), "pin_sign_in");
}

TEST_F(Screenshots, StaffGrid)
{
    UserLoginScreen screen(
        {AppLocale{"en", "en.png", "English"}, AppLocale{"ja", "ja.jpg", "日本語"}},
        &terminal.auth());
    screen.resize(1280, 720);
    screen.show();
    // The tiles appear once the staff list has arrived; without the wait the picture could show an
    // empty grid.
    ASSERT_TRUE(waitUntil([&] { return screen.tiles().size() == 4; }));
    save(shoot(screen), "staff_grid");
    screen.openPasswordDialog(User::fromJson(Json::parse(
        R"({"code":"S02","name":"Tran Van Long","display_name":"Long","authority":"70"})")));
    save(shoot(screen), "staff_password_dialog");
    screen.passwordDialog()->hide();
    screen.openDrawer();
    terminal.signIn(QStringLiteral("3333"));
    screen.openDrawer();
    save(shoot(screen), "staff_drawer");
}

TEST_F(Screenshots, AuthorisationDialog)
{
    terminal.signIn(QStringLiteral("3333"));
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0xEC, 0xEF, 0xF1));
    window.setPalette(palette);
    StaffInfoWithTime::Options header;
    auto *staff = new StaffInfoWithTime(header, &window);
    staff->move(1150, 10);
    window.resize(1280, 720);
    window.show();
    AuthorizationDialogs::showRequestManagerAuthorizeDialog(&terminal.auth(), &window, false, {},
                                                            {}, {}, {}, 70);
    QDialog *dialog = SignInTerminal::openDialog();
    ASSERT_NE(dialog, nullptr);
    auto *pad = dialog->findChild<InputPassword *>();
    keyClicks(pad, QStringLiteral("4444"));
    keyClick(pad, Qt::Key_Return);
    // The dialog asks for level 70 and 4444 has 30, which brings up the error. The two digits
    // typed after the refusal are an entry in progress.
    ASSERT_TRUE(waitUntil([&] { return !pad->errorMessage().isEmpty(); }));
    keyClicks(pad, QStringLiteral("12"));
    pumpEvents(30);

    // The dialog is drawn inside the window, dimming it.
    QImage image = shoot(window);
    save(image, "authorisation_dialog");
}

TEST_F(Screenshots, Keypads)
{
    // The first argument sets the kind of value: a number for money and guests, text for the
    // password, and PressNumber below carries true or false to match. The blocs are declared
    // before the canvas, so the widgets that were given their raw pointers are destroyed first.
    auto money = makeBloc<KeyboardBloc>(qint64(0), 10);
    auto guests = makeBloc<KeyboardBloc>(qint64(0), 2);
    auto password = makeBloc<KeyboardBloc>(QString(), 10);
    QWidget canvas;
    canvas.setAutoFillBackground(true);
    QPalette palette = canvas.palette();
    palette.setColor(QPalette::Window, QColor(0xF5, 0xF5, 0xF5));
    canvas.setPalette(palette);
    auto *grid = new QGridLayout(&canvas);
    grid->setSpacing(40);
    auto *action = new KeyboardActionWidget(
        money.get(), [] {}, [] {}, 2);
    // Adding to the grid makes the canvas the parent and owner, so none of these widgets is
    // deleted by hand.
    grid->addWidget(action, 0, 0, Qt::AlignCenter);
    auto *guest = new CustomCalculatorSizeOfGuest(guests.get());
    grid->addWidget(guest, 1, 0, Qt::AlignCenter);
    auto *numpad = new NumpadWidget([](NumpadInput) {});
    numpad->setFixedWidth(300);
    grid->addWidget(numpad, 0, 1, Qt::AlignCenter);
    auto *input = new InputKeyboardWidget(password.get(), false);
    grid->addWidget(input, 0, 2, 2, 1, Qt::AlignCenter);
    for (int digit : {1, 2, 5, 0})
        money->add(PressNumber{true, qint64(digit)});
    guests->add(PressNumber{true, qint64(4)});
    for (const char *c : {"1", "2", "3"})
        password->add(PressNumber{false, QString::fromLatin1(c)});
    save(shoot(canvas), "keypads");
}

} // namespace
