#pragma once

#include "app/bloc/bloc.h"
#include "app/domain/user.h"

#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace brevane {

class AuthenticationRepository;
class LoginBloc;
class TextElement;

// The handheld password dialog of one staff member, laid over the sign-in screen. It signs the
// member in with their code as login id; a tap outside the panel closes it without a result.
class UserLoginPasswordDialog : public QWidget
{
    Q_OBJECT
public:
    // Covers `host` entirely; the panel is as wide as the host less 10. The form signs in on
    // `repository`, the one whose stream the application's authentication holder follows (the
    // application's own when null).
    UserLoginPasswordDialog(const User &user, QWidget *host,
                            AuthenticationRepository *repository = nullptr);
    ~UserLoginPasswordDialog() override;

    LoginBloc *bloc() const { return m_bloc.get(); }
    QLineEdit *passwordField() const { return m_field; }
    QPushButton *okButton() const { return m_ok; }
    QString failureText() const;
    QString fieldError() const;

    // Submits as the OK button does (nothing while the form is not validated).
    void submit();

Q_SIGNALS:
    // true once signed in; false when closed another way.
    void finished(bool signedIn);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void close(bool signedIn);

    User m_user;
    BlocPtr<LoginBloc> m_bloc;
    QWidget *m_panel = nullptr;
    QLineEdit *m_field = nullptr;
    TextElement *m_fieldError = nullptr;
    TextElement *m_failure = nullptr;
    QPushButton *m_ok = nullptr;
    QProgressBar *m_busy = nullptr;
    bool m_closed = false;
};

} // namespace brevane
