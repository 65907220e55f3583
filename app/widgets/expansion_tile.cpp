/*
 * Draws a list line that slides a block of sub-lines open and shut beneath it. One animation value
 * from 0 to 1 drives the block's height, the arrow's turn and colour and the border, through
 * methods that compute from it on demand. A tap on the header flips the open flag, starts the
 * animation and writes the flag to the page's storage; the animation's signals then run
 * updateBody(), which resizes the clipping box and repaints. The first show reads the stored flag
 * back, so a tile left open starts open.
 */
#include "app/widgets/expansion_tile.h"

#include "app/core/common_color.h"
#include "app/widgets/animation_controller.h"
#include "app/widgets/page_storage.h"
#include "app/widgets/vector_icon.h"
#include "app/widgets/window_helper.h"

#include <QEasingCurve>
#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

#include <QVBoxLayout>
#include <algorithm>

#include <cmath>

namespace brevane {

namespace {

const char *const kStorageSuffix = "/expanded";

// Cubic ease-in, slow at the start and fast at the end: 0.5 gives 0.125.
double easeIn(double t)
{
    static const QEasingCurve curve(QEasingCurve::InCubic);
    return curve.valueForProgress(t);
}

double easeOut(double t)
{
    static const QEasingCurve curve(QEasingCurve::OutCubic);
    return curve.valueForProgress(t);
}

// Mixes the four channels separately, alpha included, so a colour can fade in from transparent.
// The easing curves used here keep t between 0 and 1, which keeps the results inside the range
// fromRgbF() accepts.
QColor lerp(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(
        a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
        a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

// The list line: the title and the arrow; a tap anywhere on it toggles the tile.
class TileHeader : public QWidget
{
public:
    TileHeader(ExpansionTile *tile, QWidget *parent) : QWidget(parent), m_tile(tile)
    {
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(WindowHelper::adaptiveSize(48));
    }

protected:
    // QWidget's own handler would ignore the press and pass it to the parent, and the matching
    // release would then miss this header.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_tile->toggleExpansion();
    }

private:
    ExpansionTile *m_tile;
};

class TileArrow : public QWidget
{
public:
    explicit TileArrow(ExpansionTile *tile, QWidget *parent) : QWidget(parent), m_tile(tile)
    {
        setFixedSize(WindowHelper::adaptiveSize(24), WindowHelper::adaptiveSize(24));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The origin moves to the middle before the rotation, and the icon is drawn back by half
        // its size, so the arrow turns about its own centre rather than a corner.
        p.translate(width() / 2.0, height() / 2.0);
        p.rotate(360.0 * m_tile->iconTurns());
        const QPixmap icon =
            VectorIcon::pixmap(VectorIconKind::ExpandMore, m_tile->iconColor(), width());
        p.drawPixmap(QPointF(-width() / 2.0, -height() / 2.0), icon);
    }

private:
    ExpansionTile *m_tile;
};

// Shows the top part of its content, `factor` of its height, so the block slides open.
class ClipBox : public QWidget
{
public:
    explicit ClipBox(QWidget *content, QWidget *parent) : QWidget(parent), m_content(content)
    {
        m_content->setParent(this);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    void setFactor(double factor)
    {
        m_factor = factor;
        updateGeometry();
        relayout();
    }
    // Wrapped text needs more height in a narrow tile, so the height for the current width is used
    // once there is a width; before that the size hint stands in.
    int contentHeight() const
    {
        return m_content->hasHeightForWidth() && width() > 0 ? m_content->heightForWidth(width())
                                                             : m_content->sizeHint().height();
    }
    QSize sizeHint() const override
    {
        return {m_content->sizeHint().width(), int(std::lround(contentHeight() * m_factor))};
    }
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent *) override { relayout(); }

private:
    // The content keeps its full height while this box gets a fraction of it, and Qt clips a child
    // to its parent, so the lower part is hidden without squeezing the sub-lines. With content 100
    // high and a factor of 0.125 the box is 13 high (12.5 rounded up).
    void relayout()
    {
        setFixedHeight(int(std::lround(contentHeight() * m_factor)));
        m_content->setGeometry(0, 0, width(), contentHeight());
    }
    QWidget *m_content;
    double m_factor = 0;
};

} // namespace

bool ExpansionTileController::isExpanded() const
{
    Q_ASSERT(m_tile);
    return m_tile ? m_tile->isExpanded() : false;
}

ExpansionTile::ExpansionTile(QWidget *title, QList<QWidget *> children, QWidget *parent)
    : QWidget(parent), m_animation(new AnimationController(kDurationMs, this))
{
    auto *column = new QVBoxLayout(this);
    // One pixel stays free above and below for the border lines of paintEvent(); sizeHint() adds
    // the same 2.
    column->setContentsMargins(0, 1, 0, 1);
    column->setSpacing(0);

    m_header = new TileHeader(this, this);
    auto *row = new QHBoxLayout(m_header);
    const int pad = WindowHelper::adaptiveSize(16);
    row->setContentsMargins(pad, 0, pad, 0);
    if (title) {
        // The title must not take the tap itself; its mouse events go to the header beneath it.
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(title, 1, Qt::AlignVCenter);
    } else {
        row->addStretch(1);
    }
    m_arrow = new TileArrow(this, m_header);
    row->addWidget(m_arrow);
    column->addWidget(m_header);

    auto *content = new QWidget;
    auto *lines = new QVBoxLayout(content);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    for (QWidget *child : children)
        lines->addWidget(child);
    m_body = new ClipBox(content, this);
    column->addWidget(m_body);

    applyTheme();
    connect(m_animation, &AnimationController::valueChanged, this, [this] { updateBody(); });
    // A closing body can be hidden only once isAnimating() is false, which may not yet hold at the
    // last value change, so the end of the run updates it again.
    connect(m_animation, &AnimationController::finished, this, [this] { updateBody(); });
    updateBody();
}

ExpansionTile::~ExpansionTile()
{
    m_animation->stop();
}

double ExpansionTile::heightFactor() const
{
    return easeIn(m_animation->value());
}

double ExpansionTile::iconTurns() const
{
    // Half a turn when fully open. At value 0.5 it is 0.5 * 0.125 = 0.0625 turns, which the arrow
    // paints as 22.5 degrees.
    return 0.5 * easeIn(m_animation->value());
}

QColor ExpansionTile::borderColor() const
{
    return lerp(QColor::fromRgba(CommonColor::shade(0)), m_dividerColor,
                easeOut(m_animation->value()));
}

QColor ExpansionTile::iconColor() const
{
    return lerp(m_iconBegin, m_iconEnd, easeIn(m_animation->value()));
}

QColor ExpansionTile::headerColor() const
{
    return m_headerColor;
}

bool ExpansionTile::childrenPresent() const
{
    return !m_body->isHidden();
}

void ExpansionTile::toggleExpansion()
{
    // The flag changes before the animation starts, since updateBody() reads it: on opening it
    // shows the body while the value is still 0, and on closing a value above 0 keeps the body
    // until the end.
    m_isExpanded = !m_isExpanded;
    if (m_isExpanded)
        m_animation->forward();
    else
        m_animation->reverse();
    if (PageStorage *storage = PageStorage::of(this))
        storage->write(PageStorage::placeOf(this) + QLatin1String(kStorageSuffix), m_isExpanded);
    updateBody();
}

void ExpansionTile::restoreFromStorage()
{
    if (m_restored)
        return;
    // Set before the lookup, so a later show does not override what the user has toggled since,
    // even when the first show found no storage.
    m_restored = true;
    PageStorage *storage = PageStorage::of(this);
    if (!storage)
        return;
    const QVariant stored =
        storage->read(PageStorage::placeOf(this) + QLatin1String(kStorageSuffix));
    if (stored.isValid() && stored.toBool()) {
        // Shown open at once, without the animation.
        m_isExpanded = true;
        m_animation->setValue(1.0);
        updateBody();
    }
}

void ExpansionTile::showEvent(QShowEvent *event)
{
    restoreFromStorage();
    QWidget::showEvent(event);
}

void ExpansionTile::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        applyTheme();
    QWidget::changeEvent(event);
}

void ExpansionTile::applyTheme()
{
    const QPalette pal = palette();
    m_dividerColor = pal.color(QPalette::Mid);
    m_headerColor = pal.color(QPalette::WindowText);
    m_iconBegin = pal.color(QPalette::PlaceholderText);
    m_iconEnd = pal.color(QPalette::Highlight);
    update();
}

void ExpansionTile::updateBody()
{
    // The sub-lines leave the tile only once it is closed and the animation rests at its start.
    const bool present = m_isExpanded || m_animation->value() > 0.0 || m_animation->isAnimating();
    static_cast<ClipBox *>(m_body)->setFactor(heightFactor());
    m_body->setVisible(present);
    m_arrow->update();
    update();
}

int ExpansionTile::trailingInset() const
{
    const auto *row = qobject_cast<QHBoxLayout *>(m_header->layout());
    if (!row)
        return 0;
    // A style may report a negative spacing, which must not shrink the inset. With a margin of 16,
    // an arrow of 24 and a spacing of 6 the result is 46.
    return row->contentsMargins().right() + m_arrow->width() + std::max(0, row->spacing());
}

QSize ExpansionTile::sizeHint() const
{
    QSize header = m_header->sizeHint();
    const int body = m_body->isHidden() ? 0 : m_body->sizeHint().height();
    return {header.width(), header.height() + body + 2};
}

QSize ExpansionTile::minimumSizeHint() const
{
    return sizeHint();
}

void ExpansionTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QColor line = borderColor();
    if (line.alpha() == 0)
        return;
    p.setPen(QPen(line, 1));
    p.drawLine(QPointF(0, 0.5), QPointF(width(), 0.5));
    p.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
}

} // namespace brevane
