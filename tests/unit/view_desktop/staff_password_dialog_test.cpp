#include "app/application/keyboard/keyboard_bloc.h"
#include "app/widgets/authorization/authorization_dialogs.h"
#include "app/widgets/authorization/input_password.h"
#include "desktop_fixture.h"
#include "tests/support/input_events.h"

#include <QPointer>

namespace brevane {
namespace {

using StaffPasswordDialogTest = test::DesktopFixture;

TEST_F(StaffPasswordDialogTest, TheKeyboardReturnsToThePadWhenAnAlertOverItCloses)
{
    showFrame();
    QPointer<QDialog> dialog = AuthorizationDialogs::showSwitchStaffDialog(nullptr, frame.get());
    ASSERT_FALSE(dialog.isNull());
    auto *pad = dialog->findChild<InputPassword *>();
    ASSERT_NE(pad, nullptr);
    ASSERT_EQ(frame->focusWidget(), pad) << "typed keys reach the pad from the start";
    // Tab never leads to the page under the dialog.
    for (int i = 0; i < 3; ++i) {
        test::keyClick(frame->focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(dialog->isAncestorOf(frame->focusWidget())) << i;
    }
    pad->setFocus();
    EXPECT_EQ(DialogService::contexts(), QList<QDialog *>{dialog.data()});

    // A sign-in that gets no answer is told in an alert over the pad (a wrong password is told
    // by the pad alone).
    server.setFault("POST", "/pos/login/", test::RouteFault::drop());
    test::keyClicks(frame->focusWidget(), QStringLiteral("9999"));
    test::keyClick(frame->focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([] { return DialogService::contexts().size() == 2; }));
    QPointer<QDialog> alert = DialogService::contexts().last();
    EXPECT_EQ(dialogText(alert), QStringLiteral("Something went wrong. Please try again."));
    EXPECT_TRUE(pad->errorMessage().isEmpty());
    EXPECT_EQ(pad->keyboard()->value(), KeyboardValue(QString()));
    EXPECT_NE(frame->focusWidget(), pad) << "the alert holds the keyboard while it is open";

    // Closed with a tap on its button, as staff close it.
    test::click(alert->findChild<QAbstractButton *>(QStringLiteral("closeButton")));
    test::pumpEvents();
    EXPECT_TRUE(alert.isNull());
    EXPECT_EQ(frame->focusWidget(), pad);
    test::keyClicks(frame->focusWidget(), QStringLiteral("12"));
    EXPECT_EQ(pad->keyboard()->value(), KeyboardValue(QStringLiteral("12")));

    // Escape is Cancel, and the dialog leaves the list.
    test::keyClick(frame->focusWidget(), Qt::Key_Escape);
    test::pumpEvents();
    EXPECT_TRUE(dialog.isNull());
    EXPECT_TRUE(DialogService::contexts().isEmpty());
}

} // namespace
} // namespace brevane
