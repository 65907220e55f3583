#pragma once

#include "app/bloc/bloc.h"
#include "app/core/app_locale.h"
#include "app/domain/user.h"
#include "app/view_mobile/drawer/app_drawer.h"
#include "app/view_mobile/login/user_login_password_dialog.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QScrollArea;
class QStackedLayout;

namespace brevane {

class AuthenticationBloc;
class CountManageBloc;
class UserBloc;

// The handheld staff sign-in: the staff of the store as a grid of name tiles; a tile asks its
// member for the password. The side drawer offers languages, configuration and the reservation
// registration. The screen asks to close once a member has signed in; the handheld shell follows
// the authentication holder from there.
class UserLoginScreen : public QWidget
{
    Q_OBJECT
public:
    UserLoginScreen(QList<AppLocale> languages, AuthenticationBloc *authenticationBloc,
                    QWidget *parent = nullptr);
    ~UserLoginScreen() override;

    UserBloc *userBloc() const { return m_users.get(); }
    CountManageBloc *countManageBloc() const { return m_counter.get(); }
    // The tiles shown now, in list order.
    QList<QWidget *> tiles() const { return m_tiles; }
    UserLoginPasswordDialog *passwordDialog() const { return m_dialog; }

    // Opens the password dialog of one staff member.
    UserLoginPasswordDialog *openPasswordDialog(const User &user);
    // Opens and closes the side drawer.
    AppDrawer *openDrawer();
    void closeDrawer();
    AppDrawer *drawer() const { return m_drawer; }

Q_SIGNALS:
    // A staff member signed in through the dialog: the screen is done.
    void closeRequested();
    void routeRequested(const QString &route);
    void configurationRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();

    QList<AppLocale> m_languages;
    QPointer<AuthenticationBloc> m_auth;
    BlocPtr<UserBloc> m_users;
    BlocPtr<CountManageBloc> m_counter;
    QStackedLayout *m_area = nullptr;
    QWidget *m_loading = nullptr;
    QScrollArea *m_gridArea = nullptr;
    class StaffTileGrid;
    StaffTileGrid *m_grid = nullptr;
    QWidget *m_retry = nullptr;
    QWidget *m_nothing = nullptr;
    QList<QWidget *> m_tiles;
    QPointer<UserLoginPasswordDialog> m_dialog;
    QPointer<AppDrawer> m_drawer;
};

} // namespace brevane
