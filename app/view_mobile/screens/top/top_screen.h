#pragma once

#include "app/bloc/bloc.h"

#include <QPointer>
#include <QWidget>

namespace brevane {
class AppDrawer;
class AuthenticationBloc;
class CountManageBloc;
class TextElement;
} // namespace brevane

namespace brevane::mobile {

class AppBar;
class FunctionList;

// The body of the top screen: the signed-in staff member and the last sign-in time, then the
// function menu filling the rest.
class Body : public QWidget
{
    Q_OBJECT
public:
    Body(AuthenticationBloc &authentication, QWidget *parent = nullptr);

    QString staffName() const;
    QString lastLogin() const;
    FunctionList *functionList() const { return m_functions; }

private:
    void refresh();

    QPointer<AuthenticationBloc> m_authentication;
    TextElement *m_staff;
    TextElement *m_lastLogin;
    FunctionList *m_functions;
};

// The handheld's home screen, the only page while a staff member is signed in: the bar titled
// "title.homeScreen" with the side drawer (given the screen's own tap counter), and the body.
// The shell follows its navigation signals.
class TopScreen : public QWidget
{
    Q_OBJECT
public:
    explicit TopScreen(QWidget *parent = nullptr);
    ~TopScreen() override;

    Body *body() const { return m_body; }
    AppBar *appBar() const { return m_bar; }
    CountManageBloc *countManageBloc() const { return m_counter.get(); }

    AppDrawer *openDrawer();
    void closeDrawer();
    AppDrawer *drawer() const { return m_drawer; }

Q_SIGNALS:
    void routeRequested(const QString &route);
    void configurationRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    BlocPtr<CountManageBloc> m_counter;
    AppBar *m_bar;
    Body *m_body;
    QPointer<AppDrawer> m_drawer;
};

} // namespace brevane::mobile
