#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace brevane {

class AuthenticationBloc;
class KeyButton;
class RealDateTime;

// The header block of the desktop screens: the signed-in staff member's name on a button that
// lets another staff member sign in, above either a caption (such as an order's start time) or
// the 24-hour clock.
class StaffInfoWithTime : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        double topPadding = 4;
        double nameFontSize = 14;
        double timeFontSize = 22;
        QString caption; // when not empty it replaces the clock
        std::function<void()> onTap;
        std::function<void()> onSwitchStaffSuccess;
        std::function<void()> onSwitchStaffFailed;
        // None: the app-wide holder (AuthorizationDialogs::appAuthenticationBloc()).
        AuthenticationBloc *authenticationBloc = nullptr;
    };

    explicit StaffInfoWithTime(Options options, QWidget *parent = nullptr);

    // The text on the staff button: the staff member's name, "----" when nobody is signed in.
    QString staffText() const;
    KeyButton *staffButton() const { return m_staffButton; }
    RealDateTime *clock() const { return m_clock; }

    // The staff button's width in design pixels: the narrowest, and the widest it grows to for
    // a long name; beyond that the name's type shrinks to this share of its size.
    static constexpr double kNarrowestNameWidth = 90;
    static constexpr double kWidestNameWidth = 220;
    static constexpr double kLeastNameScale = 0.7;

    // Wide enough for the whole name when the row has room for it.
    QSize sizeHint() const override;

protected:
    // A row narrower than the name's button (the payment screen's header) gets the button
    // fitted to the width it gives, with the same shrinking and eliding.
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void pressed();

    Options m_options;
    QPointer<AuthenticationBloc> m_bloc;
    KeyButton *m_staffButton = nullptr;
    RealDateTime *m_clock = nullptr;
    int m_preferredWidth = 0; // the button's width with all the room it may take
};

} // namespace brevane
