#pragma once

#include <QString>
#include <QWidget>

namespace brevane {

// A box of the floor's header: an icon above a label. Active, it shows the cancel icon with a
// white label on blue-grey, so the staff see which selection mode is on and how to leave it.
class FloorHeaderButton : public QWidget
{
    Q_OBJECT
public:
    FloorHeaderButton(QString icon, QString label, double width, QWidget *parent = nullptr);

    bool isActive() const { return m_active; }
    void setActive(bool active);
    // The icon drawn now (the cancel icon while active).
    QString shownIcon() const;
    // The confirm button swaps its icon instead of turning blue-grey.
    void setIcons(QString inactiveIcon, QString activeIcon);
    QString label() const { return m_label; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_icon;
    QString m_activeIcon;
    QString m_label;
    double m_width;
    bool m_active = false;
    bool m_swapIconOnly = false;
};

} // namespace brevane
