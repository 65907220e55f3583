#pragma once

#include "app/widgets/authorization/screen_role_required.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace brevane {

class AuthenticationBloc;

// Puts a control behind its role. Every tap lands on the wrapper, never on the control itself:
// a signed-in staff member of the element's level runs the action at once; anybody else is
// asked for the password of a staff member who has the level (see AuthorizationDialogs). A
// disabled wrapper lets no tap through at all. With the keyboard focus, Space and Enter tap.
class AuthorizeWrapper : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        std::function<void()> onAuthorized;
        std::function<void()> onUnauthorized;
        std::function<void()> onBeforeDialog;
        std::function<void()> onDialogClosed;
        bool isDisable = false;
        // None: the app-wide holder (AuthorizationDialogs::appAuthenticationBloc()).
        AuthenticationBloc *authenticationBloc = nullptr;
        bool manageManagerSession = false;

        // The options of a control that only runs `action` once allowed.
        static Options tap(std::function<void()> action, bool isDisable = false)
        {
            Options options;
            options.onAuthorized = std::move(action);
            options.isDisable = isDisable;
            return options;
        }
    };

    // Takes ownership of `child`.
    AuthorizeWrapper(QWidget *child, ScreenRoleRequiredName screenRoleRequiredName, Options options,
                     QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    ScreenRoleRequiredName screenRoleRequiredName() const { return m_name; }
    int requiredLevel() const { return m_level; }
    bool isDisable() const { return m_options.isDisable; }
    void setDisable(bool disable);

    // What a tap does.
    void tap();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_child;
    QWidget *m_tapArea;
    ScreenRoleRequiredName m_name;
    int m_level;
    Options m_options;
};

} // namespace brevane
