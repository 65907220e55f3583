#pragma once

#include <QWidget>

namespace brevane {

class LoginFormWidget;

// The desktop sign-in page (route "/login"): the logo above the PIN form, centred on the screen.
class LoginScreen : public QWidget
{
    Q_OBJECT
public:
    explicit LoginScreen(QWidget *parent = nullptr);

    LoginFormWidget *form() const { return m_form; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    LoginFormWidget *m_form;
};

} // namespace brevane
