#pragma once

#include <QPointer>
#include <QWidget>

class QPushButton;

namespace brevane {
class AuthenticationBloc;
class TextElement;
} // namespace brevane

namespace brevane::mobile {

// The signed-in staff member as an outlined button 30 high (the display name on one line, cut
// with an ellipsis; empty when nobody is signed in), and under it `time` as a clock time, or the
// translation of "noData.noTimeData" for an empty time. A press emits pressed().
class StaffInfo : public QWidget
{
    Q_OBJECT
public:
    explicit StaffInfo(const QString &time, AuthenticationBloc *authentication = nullptr,
                       QWidget *parent = nullptr);

    QPushButton *button() const { return m_button; }
    QString staffName() const;
    QString timeText() const;

Q_SIGNALS:
    void pressed();

private:
    void refresh();

    QPointer<AuthenticationBloc> m_authentication;
    QPushButton *m_button;
    TextElement *m_name;
    TextElement *m_time;
};

} // namespace brevane::mobile
