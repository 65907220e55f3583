#include "app/view_desktop/screens/table/table_cell.h"

#include "app/core/common_color.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QCache>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

namespace brevane {

namespace {
// Card geometry in design units.
constexpr double kCellRadius = 4;
constexpr double kStripHeight = 22;
constexpr double kGuestBoxWidth = 32;
constexpr double kGuestBoxHeight = 22;
constexpr double kGuestBoxRadius = 4.5;
constexpr double kNameDesignSize = 32;
constexpr QRgb kCellShadow = 0x3F000000; // black at alpha 63

// The cards painted lately, by everything they show: an area switch gives the floor's cells the
// tables of another area, and switching back finds their cards here instead of drawing the
// rounded shapes and fitted texts again. Bounded in kilobytes of pictures (some four areas of
// cards); the process's lifetime, as pictures must not outlive the application.
QCache<QString, QPixmap> &cardPictures()
{
    constexpr int kCardPictureKilobytes = 16 * 1024;
    static auto *cards = new QCache<QString, QPixmap>(kCardPictureKilobytes);
    return *cards;
}
} // namespace

TableCell::TableCell(QColor color, QString label, QString name, qint64 guest, QString startTime,
                     QWidget *parent)
    : QWidget(parent), m_color(color), m_label(std::move(label)), m_name(std::move(name)),
      m_guest(guest), m_startTime(std::move(startTime))
{
    setObjectName(QStringLiteral("tableCell"));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_AcceptTouchEvents);
}

QString TableCell::guestText() const
{
    return m_guest < 1 ? QStringLiteral("-") : QString::number(m_guest);
}

void TableCell::setContent(QColor color, const QString &label, const QString &name, qint64 guest,
                           const QString &startTime)
{
    if (m_color == color && m_label == label && m_name == name && m_guest == guest &&
        m_startTime == startTime)
        return;
    m_color = color;
    m_label = label;
    m_name = name;
    m_guest = guest;
    m_startTime = startTime;
    forgetPicture();
}

void TableCell::setFramed(bool framed)
{
    m_framed = framed;
    forgetPicture();
}

void TableCell::forgetPicture()
{
    m_picture = QPixmap();
    update();
}

QSize TableCell::sizeHint() const
{
    const int side = WindowHelper::adaptiveSize(100);
    return {side, side};
}

void TableCell::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        m_onTap)
        m_onTap();
}

void TableCell::paintEvent(QPaintEvent *)
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (pixels.isEmpty())
        return;
    const double scale = WindowHelper::adaptiveSizePro(1);
    if (m_picture.isNull() || m_picture.size() != pixels || m_picture.devicePixelRatio() != ratio ||
        m_pictureScale != scale) {
        m_pictureScale = scale;
        // The name as far as the card could show it: names alike that far paint alike.
        const QString key = QStringList{QString::number(m_color.rgba()), m_label,
                                        shownText(m_name, width()),
                                        QString::number(m_guest), m_startTime,
                                        QString::number(int(m_framed)),
                                        QString::number(pixels.width()),
                                        QString::number(pixels.height()), QString::number(ratio),
                                        QString::number(scale)}
                                .join(QLatin1Char('\x1f'));
        if (const QPixmap *painted = cardPictures().object(key)) {
            m_picture = *painted;
        } else {
            m_picture = QPixmap(pixels);
            m_picture.setDevicePixelRatio(ratio);
            m_picture.fill(Qt::transparent);
            QPainter card(&m_picture);
            paintCard(card);
            card.end();
            const qint64 bytes = qint64(pixels.width()) * pixels.height() * 4;
            cardPictures().insert(key, new QPixmap(m_picture),
                                  int(std::max<qint64>(1, bytes / 1024)));
        }
    }
    QPainter p(this);
    p.drawPixmap(0, 0, m_picture);
}

QPixmap TableCell::cardGround() const
{
    const qreal ratio = devicePixelRatioF();
    const QString key = QStringLiteral("brevane/tableCellGround/%1x%2/%3/%4/%5")
                            .arg(width())
                            .arg(height())
                            .arg(ratio)
                            .arg(WindowHelper::adaptiveSizePro(1))
                            .arg(m_color.rgba());
    QPixmap ground;
    if (QPixmapCache::find(key, &ground))
        return ground;
    ground = QPixmap((QSizeF(size()) * ratio).toSize());
    ground.setDevicePixelRatio(ratio);
    ground.fill(Qt::transparent);
    QPainter p(&ground);
    paintGround(p);
    p.end();
    QPixmapCache::insert(key, ground);
    return ground;
}

void TableCell::paintGround(QPainter &p) const
{
    p.setRenderHint(QPainter::Antialiasing);
    const double radius = WindowHelper::adaptiveSizePro(kCellRadius);
    const QRectF card = QRectF(rect()).adjusted(1, 1, -2, -2);

    // The faint shadow, offset down and right.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(kCellShadow));
    p.drawRoundedRect(card.translated(1, 1), radius, radius);
    p.setBrush(Qt::white);
    p.drawRoundedRect(card, radius, radius);

    // The status strip with its upper corners rounded.
    const double stripHeight = WindowHelper::adaptiveSizePro(kStripHeight);
    const QRectF strip(card.left(), card.top(), card.width(), stripHeight);
    QPainterPath stripPath;
    stripPath.setFillRule(Qt::WindingFill); // the two shapes overlap
    stripPath.addRoundedRect(strip, radius, radius);
    stripPath.addRect(strip.adjusted(0, radius, 0, 0));
    p.fillPath(stripPath.simplified(), m_color);

    // The guest box at the bottom left.
    const double boxW = WindowHelper::adaptiveSizePro(kGuestBoxWidth);
    const double boxH = WindowHelper::adaptiveSizePro(kGuestBoxHeight);
    const QRectF box(card.left(), card.bottom() - boxH, boxW, boxH);
    const double boxRadius = WindowHelper::adaptiveSizePro(kGuestBoxRadius);
    QPainterPath boxPath;
    // Upper right and lower left corners rounded.
    boxPath.moveTo(box.topLeft());
    boxPath.lineTo(box.right() - boxRadius, box.top());
    boxPath.quadTo(box.topRight(), QPointF(box.right(), box.top() + boxRadius));
    boxPath.lineTo(box.bottomRight());
    boxPath.lineTo(box.left() + boxRadius, box.bottom());
    boxPath.quadTo(box.bottomLeft(), QPointF(box.left(), box.bottom() - boxRadius));
    boxPath.closeSubpath();
    p.fillPath(boxPath, QColor::fromRgb(CommonColor::disabled));
}

void TableCell::paintCard(QPainter &p) const
{
    p.drawPixmap(0, 0, cardGround());
    p.setRenderHint(QPainter::Antialiasing);
    const double radius = WindowHelper::adaptiveSizePro(kCellRadius);
    const QRectF card = QRectF(rect()).adjusted(1, 1, -2, -2);
    const double stripHeight = WindowHelper::adaptiveSizePro(kStripHeight);
    const QRectF strip(card.left(), card.top(), card.width(), stripHeight);
    p.setPen(QColor::fromRgb(CommonColor::textColor));
    p.setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(14)));
    p.drawText(strip, Qt::AlignCenter, m_label);

    // The bottom row: the guest count in its box on the left, the start time on the right.
    const double boxW = WindowHelper::adaptiveSizePro(kGuestBoxWidth);
    const double boxH = WindowHelper::adaptiveSizePro(kGuestBoxHeight);
    const QRectF box(card.left(), card.bottom() - boxH, boxW, boxH);
    p.drawText(box, Qt::AlignCenter, guestText());
    p.setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(11)));
    const QRectF timeArea(box.right(), box.top(), card.right() - box.right() - 3, boxH);
    p.drawText(timeArea, Qt::AlignRight | Qt::AlignVCenter, m_startTime);

    // The name, laid out at 32 and scaled as a whole to the space between strip and row.
    const QRectF nameArea(card.left() + 2, strip.bottom(), card.width() - 4,
                          box.top() - strip.bottom());
    const QFont nameFont = NotoSansText::font(WindowHelper::adaptiveSizePro(kNameDesignSize));
    const QFontMetricsF metrics(nameFont);
    // The advance and line height, not the tight ink box: glyph bearings must stay inside.
    // A name longer than the area could show at any scale is measured and drawn only that far.
    const QString name = shownText(m_name, int(std::ceil(nameArea.width())));
    const QRectF natural(0, 0, metrics.horizontalAdvance(name) * 1.1, metrics.height());
    if (!name.isEmpty() && natural.width() > 0 && natural.height() > 0 && nameArea.height() > 0) {
        const double scale =
            std::min(nameArea.width() / natural.width(), nameArea.height() / natural.height());
        p.save();
        p.translate(nameArea.center());
        p.scale(scale, scale);
        p.setFont(nameFont);
        p.setPen(Qt::black);
        p.drawText(
            QRectF(-natural.width() / 2, -natural.height() / 2, natural.width(), natural.height()),
            Qt::AlignCenter, name);
        p.restore();
    }

    if (m_framed) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::gray, WindowHelper::adaptiveSizePro(2)));
        p.drawRoundedRect(card, radius, radius);
    }
}

TableCell *createChild(QColor color, const QString &label, const QString &name, qint64 guest,
                       const QString &startTime, QWidget *parent)
{
    return new TableCell(color, label, name, guest, startTime, parent);
}


} // namespace brevane
