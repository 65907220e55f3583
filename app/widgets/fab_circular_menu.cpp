/*
 * Draws a round button with a ring that grows out from it and carries action items. A click,
 * open() or close() runs one controller, whose value is split into two stages: the first grows the
 * ring and blends the button's colour, the second swings the items half a turn to their places.
 * Value changes go through relayout(), which places the button and items and cuts the widget's
 * mask to fit, and paintEvent() draws the ring from the same value. Closing plays the stages
 * backwards. The opened flag changes when a run finishes, not when it starts.
 */
#include "app/widgets/fab_circular_menu.h"

#include "app/core/common_color.h"
#include "app/widgets/animation_controller.h"

#include <QAbstractButton>
#include <QEasingCurve>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

namespace brevane {

namespace {

const QEasingCurve &circularInOut()
{
    static const QEasingCurve curve(QEasingCurve::InOutCirc);
    return curve;
}

QColor mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(
        a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
        a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

// The see-through surface an item sits on: a press shows a highlight that fades out within
// 200 ms of the release.
class ItemSurface : public QWidget
{
public:
    ItemSurface(QWidget *item, QWidget *parent) : QWidget(parent)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(item);
        // The item fills this surface and gets the mouse events itself, so they are watched
        // through a filter. The base class result is false, which lets the item still handle them.
        item->installEventFilter(this);
        m_fade.setSingleShot(true);
        m_fade.setInterval(200);
        connect(&m_fade, &QTimer::timeout, this, [this] {
            m_highlight = false;
            update();
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            m_highlight = true;
            // A new press within the 200 ms must stop the running timer, or the earlier release
            // would clear the highlight while the item is held.
            m_fade.stop();
            update();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_fade.start();
        }
        return QWidget::eventFilter(watched, event);
    }
    void paintEvent(QPaintEvent *) override
    {
        if (!m_highlight)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(CommonColor::shade(30)));
        p.drawEllipse(QRectF(rect()));
    }

private:
    bool m_highlight = false;
    QTimer m_fade;
};

} // namespace

// The round button: the current colour, the outline, a shadow for its elevation and the icon of
// the menu's state.
class FabCircularMenuButton : public QAbstractButton
{
public:
    explicit FabCircularMenuButton(FabCircularMenu *menu, QPen border)
        : QAbstractButton(menu), m_menu(menu), m_border(std::move(border))
    {
        setCursor(Qt::PointingHandCursor);
    }
    void setIcons(QIcon open, QIcon closed)
    {
        m_open = std::move(open);
        m_closed = std::move(closed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The uneven inset leaves room for the shadow. In a button of 48 the face spans 4 to 44
        // across and 2 to 42 down; the widest shadow, i = 3, spans 1 to 47 and 2 to 48, so it just
        // fits.
        const QRectF face = QRectF(rect()).adjusted(4, 2, -4, -6);
        // Elevation 8: a shadow below the face.
        p.setPen(Qt::NoPen);
        for (int i = 3; i >= 1; --i) {
            p.setBrush(QColor::fromRgba(CommonColor::shade(18)));
            p.drawEllipse(face.translated(0, 2).adjusted(-i, -i + 1, i, i + 1));
        }
        p.setBrush(m_menu->buttonColor());
        p.setPen(m_border.style() == Qt::NoPen ? QPen(Qt::NoPen) : m_border);
        p.drawEllipse(face);
        if (isDown()) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(CommonColor::shade(25)));
            p.drawEllipse(face);
        }
        const QIcon &icon = m_menu->showsItems() ? m_open : m_closed;
        const int side = 24;
        icon.paint(&p, QRect(int(face.center().x() - side / 2.0),
                             int(face.center().y() - side / 2.0), side, side));
    }

private:
    FabCircularMenu *m_menu;
    QPen m_border;
    QIcon m_open;
    QIcon m_closed;
};

FabCircularMenu::FabCircularMenu(QList<QWidget *> items, QIcon openIcon, QPen fabIconBorder,
                                 QIcon closedIcon, std::optional<QColor> ringColor, QWidget *parent)
    : QWidget(parent), m_items(std::move(items)), m_openIcon(std::move(openIcon)),
      m_closedIcon(std::move(closedIcon)), m_fabIconBorder(std::move(fabIconBorder)),
      m_ringColor(std::move(ringColor)), m_controller(new AnimationController(kDurationMs, this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    for (QWidget *item : m_items) {
        auto *surface = new ItemSurface(item, this);
        surface->hide();
        m_surfaces.append(surface);
    }
    m_button = new FabCircularMenuButton(this, m_fabIconBorder);
    m_button->setIcons(m_openIcon, m_closedIcon);
    m_button->setObjectName(QStringLiteral("fabCircularMenuButton"));
    connect(m_button, &QAbstractButton::clicked, this, &FabCircularMenu::toggle);
    connect(m_controller, &AnimationController::valueChanged, this, [this] { relayout(); });
    connect(m_controller, &AnimationController::finished, this,
            [this](AnimationController::Status status) {
                // A run turned around midway is judged by where it ends: only a completed one
                // counts as opened.
                m_animating = false;
                m_opened = status == AnimationController::Status::Completed;
            });
    calculateProps();
    relayout();
}

FabCircularMenu::~FabCircularMenu()
{
    m_controller->stop();
}

// The ring grows during the first 0.4 of the controller's range, 320 of the 800 ms at an even
// pace; on closing this is the last stage.
double FabCircularMenu::scaleValue() const
{
    return circularInOut().valueForProgress(
        AnimationController::interval(m_controller->value(), 0.0, 0.4));
}

// Stays at 0.5 until the ring is full, then runs to 1. In relayout() these are half a turn and a
// whole turn, so the items start opposite their places and arrive as the controller reaches 1.
double FabCircularMenu::rotateValue() const
{
    return 0.5 + 0.5 * circularInOut().valueForProgress(
                           AnimationController::interval(m_controller->value(), 0.4, 1.0));
}

QColor FabCircularMenu::buttonColor() const
{
    if (!m_colorReady)
        return m_buttonColor;
    const double t = circularInOut().valueForProgress(
        AnimationController::interval(m_controller->value(), 0.0, 0.4));
    return mix(m_closedButtonColor, m_openButtonColor, t);
}

void FabCircularMenu::open()
{
    m_animating = true;
    m_controller->forward();
}

void FabCircularMenu::close()
{
    m_animating = true;
    m_controller->reverse();
}

void FabCircularMenu::toggle()
{
    if (m_animating)
        return;
    if (m_opened)
        close();
    else
        open();
}

// Reduces the anchor to signs that mirror the arc: the anchor of -1 and 1 points the items right
// and up from the button. Zero counts as 1.
void FabCircularMenu::calculateProps()
{
    m_directionX = m_anchorX == 0 ? 1 : (m_anchorX > 0 ? 1 : -1);
    m_directionY = m_anchorY == 0 ? 1 : (m_anchorY > 0 ? 1 : -1);
    // The colour follows the controller from the first layout on; it is set up once only.
    m_colorReady = true;
}

// The translations follow the element's current size, so a resize moves the ring with the button.
double FabCircularMenu::translationX() const
{
    // With a width of 1000 this is -((1000 - 48) / 2 - 16) = -460, which takes the box centre at
    // 500 to 40, the middle of the button that buttonRect() puts at 16 to 64.
    return ((width() - kButtonSize) / 2 - kMargin) * m_anchorX;
}

double FabCircularMenu::translationY() const
{
    return ((height() - kButtonSize) / 2 - kMargin) * m_anchorY;
}

// Spreads the items evenly over a quarter circle on the middle line of the band, 150 - 50 = 100
// from the centre. Three items lie at 0, 45 and 90 degrees, giving (100, 0), about (70.7, -70.7)
// and (0, -100): right, diagonal and straight up, as y grows downwards. A single item takes 0
// degrees, which avoids dividing by n - 1 = 0.
QPointF FabCircularMenu::itemOffset(int index) const
{
    const int n = m_items.size();
    double correction = 0;
    if (m_anchorX == 0)
        correction = 45.0 * std::abs(m_directionY);
    else if (m_anchorY == 0)
        correction = -45.0 * std::abs(m_directionX);
    const double degrees = (n > 1 ? 90.0 / (n - 1) * index : 0.0) + correction;
    const double radians = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    return {(-kRingSize / 2 * c + kRingThickness / 2 * c) * m_directionX,
            (-kRingSize / 2 * s + kRingThickness / 2 * s) * m_directionY};
}

QRectF FabCircularMenu::box() const
{
    // The element covers the page itself, with no margin of a host around it, so the box is only
    // inset by the menu's own margin: the button ends 16 from the page's edges.
    return QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
}

QRectF FabCircularMenu::buttonRect() const
{
    // The button sits in the bottom-left corner of the menu's box, which keeps a margin of 16 on
    // every side of the element.
    const QRectF box = this->box();
    return QRectF(box.left(), box.bottom() - kButtonSize, kButtonSize, kButtonSize);
}

QPointF FabCircularMenu::ringCenter() const
{
    return box().center() + QPointF(translationX(), translationY());
}

void FabCircularMenu::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    calculateProps();
    relayout();
}

void FabCircularMenu::relayout()
{
    const QRectF button = buttonRect();
    m_button->setGeometry(button.toAlignedRect());

    const double scale = scaleValue();
    // An exact comparison works because the curve returns exactly 1.0 at its end. The items are
    // therefore hidden while the ring grows or shrinks.
    const bool items = scale == 1.0;
    const double angle = 2 * std::numbers::pi * rotateValue() * m_directionX * m_directionY;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const QPointF centre = ringCenter();
    for (int i = 0; i < m_surfaces.size(); ++i) {
        QWidget *surface = m_surfaces[i];
        if (!items) {
            surface->hide();
            continue;
        }
        const QPointF o = itemOffset(i);
        // The group turns about the ring's centre (clockwise for a positive angle on screen).
        const QPointF turned(o.x() * c - o.y() * s, o.x() * s + o.y() * c);
        // A surface without a usable hint still gets a valid size of at least 1 by 1.
        const QSize size = surface->sizeHint().expandedTo(QSize(1, 1));
        surface->setGeometry(QRect(
            (centre + turned - QPointF(size.width() / 2.0, size.height() / 2.0)).toPoint(), size));
        surface->show();
        surface->raise();
    }
    // Raised after the surfaces, which have just raised themselves, so an item overlapping the
    // button cannot cover it or take its clicks.
    m_button->raise();

    // Only the button and the ring take taps; the rest of the page stays reachable.
    QRegion region(button.toAlignedRect(), QRegion::Ellipse);
    // The mask limits drawing as well as taps. The disc includes the hole in the ring, and
    // whatever part of an item reaches past its edge is cut off.
    if (scale > 0) {
        const double r = kRingSize / 2 * scale;
        region += QRegion(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r).toAlignedRect(),
                          QRegion::Ellipse);
    }
    setMask(region);
    update();
}

void FabCircularMenu::paintEvent(QPaintEvent *)
{
    const double scale = scaleValue();
    if (scale <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Moving and scaling the painter lets the ring be drawn at full size around (0, 0). The pen's
    // width shrinks along with it, so at scale 0.5 the outer radius is 75, the same as the mask's.
    p.translate(ringCenter());
    p.scale(scale, scale);
    // The band lies wholly inside the ring's square.
    const double canvas = kRingSize;
    const double thickness = std::min(kRingThickness, canvas);
    QPen pen(m_ringColor.value_or(QColor(Qt::white)), thickness);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // A pen straddles its path, so a circle of radius 100 with a pen of 100 fills the band from 50
    // to 150.
    p.drawEllipse(QRectF(-canvas / 2 + thickness / 2, -canvas / 2 + thickness / 2,
                         canvas - thickness, canvas - thickness));
}

} // namespace brevane
