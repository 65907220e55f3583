/*
 * Paints a tile behind a child widget and leaves the click handling to QAbstractButton. The
 * layout, the size hint and the painting share kMargin, so a change to it moves all three
 * together.
 */
#include "app/view_mobile/common/gradient_button_mb.h"

#include "app/core/common_color.h"
#include "app/widgets/buttons/gradient_button.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>

namespace brevane::mobile {

namespace {

constexpr int kMargin = 2;
constexpr int kPadding = 4;

} // namespace

GradientButtonMb::GradientButtonMb(QColor buttonColor, QWidget *child, bool isSelected,
                                   QWidget *parent)
    : QAbstractButton(parent), m_buttonColor(std::move(buttonColor)), m_child(child),
      m_isSelected(isSelected)
{
    setObjectName(QStringLiteral("GradientButtonMb"));
    setCursor(Qt::PointingHandCursor);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(kMargin + kPadding, kMargin, kMargin + kPadding, kMargin);
    if (m_child) {
        m_child->setParent(this);
        // The child covers much of the tile; without this, presses on it would go to the child
        // before the button.
        m_child->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(m_child, 1, Qt::AlignCenter);
    }
}

QSize GradientButtonMb::sizeHint() const
{
    const QSize inner = m_child ? m_child->sizeHint() : QSize(40, 20);
    // Without a child the hint is 40 by 20 plus 12 each way, so 52 by 32.
    return inner + QSize(2 * (kMargin + kPadding), 2 * kMargin + 8);
}

void GradientButtonMb::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The extra half pixel is half the pen's width: the border's centre line lies at 2.5, so its
    // stroke covers 2 to 3 and leaves the margin free.
    const QRectF box =
        QRectF(rect()).adjusted(kMargin + 0.5, kMargin + 0.5, -kMargin - 0.5, -kMargin - 0.5);
    if (m_isSelected) {
        painter.setBrush(QColor(CommonColor::hover));
    } else {
        QLinearGradient gradient(box.topLeft(), box.topRight());
        // The stops come from GradientButton, so both kinds of button shade a colour alike.
        gradient.setStops(GradientButton::buttonGradient(m_buttonColor));
        painter.setBrush(gradient);
    }
    painter.setPen(QPen(QColor(CommonColor::kTextColor), 1));
    painter.drawRoundedRect(box, 5, 5);
    // Drawn last, the shade lies over the fill and the border; the child paints after its parent
    // and is not darkened.
    if (isDown())
        painter.fillRect(box, QColor::fromRgba(CommonColor::shade(30)));
}

} // namespace brevane::mobile
