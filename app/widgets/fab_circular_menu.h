#pragma once

#include <QColor>
#include <QIcon>
#include <QList>
#include <QPen>
#include <QPointF>
#include <QWidget>

#include <optional>

namespace brevane {

class AnimationController;
class FabCircularMenuButton;

// A round floating button in the bottom-left corner that grows a coloured ring around itself and
// swings its action items onto the ring; tapped again, or closed by its owner, it takes them back.
// The element covers the area it is placed over (normally the whole page), but only the button and
// the ring take taps, so the page stays usable around them. Taps on the button while the ring is
// moving are ignored; open() and close() from the owner are not, and turn the movement around
// from where it stands.
class FabCircularMenu : public QWidget
{
    Q_OBJECT
public:
    // `fabIconBorder` is the outline of the round button. Without a ring colour the ring is white.
    FabCircularMenu(QList<QWidget *> items, QIcon openIcon, QPen fabIconBorder, QIcon closedIcon,
                    std::optional<QColor> ringColor, QWidget *parent = nullptr);
    ~FabCircularMenu() override;

    static constexpr int kDurationMs = 800;
    static constexpr double kRingSize = 300;
    static constexpr double kRingThickness = 100;
    static constexpr double kButtonSize = 48;
    static constexpr double kMargin = 16;

    void open();
    void close();
    bool opened() const { return m_opened; }
    bool animating() const { return m_animating; }

    // The current values of the ring's growth (0 to 1), the items' swing (0.5 to 1) and the
    // button's colour.
    double scaleValue() const;
    double rotateValue() const;
    QColor buttonColor() const;
    // Whether the ring has fully grown: only then are the items shown, with the open icon.
    bool showsItems() const { return scaleValue() == 1.0; }

    int directionX() const { return m_directionX; }
    int directionY() const { return m_directionY; }
    // How far the ring is moved from the centre of the menu's box onto the button.
    double translationX() const;
    double translationY() const;
    // Where item `index` rests, from the ring's centre, before the swing turns it.
    QPointF itemOffset(int index) const;
    // The ring's centre and the button's place in this element.
    QPointF ringCenter() const;
    QRectF buttonRect() const;
    QList<QWidget *> items() const { return m_items; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void toggle();
    void calculateProps();
    QRectF box() const;
    void relayout();

    QList<QWidget *> m_items;
    QList<QWidget *> m_surfaces;
    QIcon m_openIcon;
    QIcon m_closedIcon;
    QPen m_fabIconBorder;
    std::optional<QColor> m_ringColor;
    QColor m_buttonColor = Qt::white;
    QColor m_openButtonColor = Qt::white;
    QColor m_closedButtonColor = Qt::white;
    // The anchor: bottom-left.
    double m_anchorX = -1;
    double m_anchorY = 1;
    int m_directionX = -1;
    int m_directionY = 1;
    bool m_colorReady = false;
    bool m_opened = false;
    bool m_animating = false;
    AnimationController *m_controller;
    FabCircularMenuButton *m_button;
};

} // namespace brevane
