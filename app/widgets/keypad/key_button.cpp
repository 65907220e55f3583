/*
 * Implements a keypad key that paints its own face and runs a stored action when clicked. Hover,
 * press, enabled state and look feed currentBackground() and paintFace(), and a change to any of
 * them needs a repaint to show. paintEvent() describes the present state in a string, asks
 * cachedFacePicture() for the matching picture and draws it, with paintFace() passed along as the
 * way to draw that picture.
 */
#include "app/widgets/keypad/key_button.h"

#include "app/core/common_color.h"
#include "app/ui_kit/face_picture.h"

#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace brevane {

KeyButton::KeyButton(const QString &label, const QString &imagePath, QSize size,
                     std::function<void()> onPressed, QWidget *parent)
    : QAbstractButton(parent), m_imagePath(imagePath), m_size(size),
      m_onPressed(std::move(onPressed))
{
    setText(label);
    // The picture is loaded only for a key built without a label; a labelled key keeps just the
    // path.
    if (label.isEmpty() && !imagePath.isEmpty())
        m_image.load(imagePath);
    setFixedSize(size);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    // The action is looked up at the click, so one given later through setOnPressed() takes
    // effect. The test matters because calling an empty std::function throws.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onPressed)
            m_onPressed();
    });
}

void KeyButton::setLook(const Look &look)
{
    m_look = look;
    update();
}

void KeyButton::setKeySize(QSize size)
{
    // Both size hints answer from m_size, so it has to change together with the fixed size.
    m_size = size;
    setFixedSize(size);
}

QColor KeyButton::currentBackground() const
{
    // Disabled wins over hovered, so a key disabled under the pointer still shows its disabled
    // colour.
    if (!isEnabled())
        return m_look.disabled;
    if (m_hovered && m_look.hover)
        return *m_look.hover;
    return m_look.background;
}

void KeyButton::paintEvent(QPaintEvent *)
{
    // A keypad shown again paints all its keys, and shaping their labels is most of it: keys
    // that look the same share one picture of their face.
    const QChar sep(0x1f);
    // Any look value that paintFace() draws with must be part of this string, or keys that differ
    // in it could share one picture. A missing border is written as -1, which no colour gives
    // because rgba() is unsigned. The separator keeps the font, label and path from running
    // together.
    const QString look =
        QStringLiteral("keyButton/%1/%2/%3/%4/%5/")
            .arg(currentBackground().rgba())
            .arg(int(isDown()))
            .arg(m_look.border ? qint64(m_look.border->rgba()) : qint64(-1))
            .arg(m_look.radius)
            .arg((isEnabled() ? m_look.textColor : QColor(CommonColor::grey500)).rgba()) +
        m_look.font.key() + sep + text() + sep + (text().isEmpty() ? m_imagePath : QString());
    const QPixmap face =
        cachedFacePicture(*this, look, [this](QPainter &painter) { paintFace(painter); });
    if (face.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, face);
}

void KeyButton::paintFace(QPainter &painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    // A one-pixel pen is centred on its path, so the half-pixel inset lets the border fill the
    // outermost pixels instead of being cut at the edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, m_look.radius, m_look.radius);
    painter.fillPath(shape, currentBackground());
    if (isDown()) // the press shows under the finger
        painter.fillPath(shape, QColor::fromRgba(CommonColor::shade(24)));
    if (m_look.border) {
        painter.setPen(QPen(*m_look.border, 1));
        painter.drawPath(shape);
    }
    if (text().isEmpty()) {
        if (m_image.isNull())
            return;
        // The picture keeps its proportions and fills at most half of the key.
        const QSizeF limit(width() * 0.5, height() * 0.5);
        // Small pictures are enlarged as well: 40 by 20 on a 64 by 64 key has a limit of 32 by 32,
        // is drawn 32 by 16 and starts at (16, 24).
        QSizeF drawn = QSizeF(m_image.size()).scaled(limit, Qt::KeepAspectRatio);
        drawn = drawn.boundedTo(limit);
        const QRectF target((width() - drawn.width()) / 2, (height() - drawn.height()) / 2,
                            drawn.width(), drawn.height());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(target, m_image, QRectF(m_image.rect()));
        return;
    }
    painter.setFont(m_look.font);
    painter.setPen(isEnabled() ? m_look.textColor : QColor(CommonColor::grey500));
    painter.drawText(rect(), Qt::AlignCenter, text());
}

void KeyButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void KeyButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void KeyButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    QAbstractButton::changeEvent(event);
}

} // namespace brevane
