/*
 * Paints a box and its label by hand, with the ticked state set from outside through setTicked.
 * The constructor and the paint code work out the box side and the label's start separately, from
 * the same constants, so a change to one has to be made in the other or the label no longer fits.
 */
#pragma once

#include "app/core/common_color.h"
#include "app/view_desktop/screens/payment/e_payment_style.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <algorithm>

namespace brevane {

// A tick box drawn twice the usual size, green when ticked, with its label. Taps go to the role
// guard around it, never to the box itself.
class EPaymentTickBox : public QWidget
{
public:
    EPaymentTickBox(const QString &label, const QColor &text, QWidget *parent = nullptr)
        : QWidget(parent), m_label(label), m_text(text)
    {
        // Mouse events pass through to the widget underneath, which is how the guard gets them.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        const QFont font = NotoSansText::font(WindowHelper::adaptiveSizePro(kEPaymentLabelSize));
        const int side = ePaymentUnits(kEPaymentTickSide * 2);
        // The taller of box and text decides the height: at a scale of 1, a box of 40 and a lower
        // font give 40 + 8 = 48.
        setFixedHeight(std::max(side, QFontMetrics(font).height()) + ePaymentUnits(8));
        setMinimumWidth(side + ePaymentUnits(12) + QFontMetrics(font).horizontalAdvance(label));
    }
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSizeHint() const override { return minimumSize(); }
    void setTicked(bool ticked)
    {
        // Only stores the state and asks for a repaint; nobody is notified, so the caller keeps
        // its own record in step.
        m_ticked = ticked;
        update();
    }
    bool isTicked() const { return m_ticked; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const int side = ePaymentUnits(kEPaymentTickSide * 2);
        // At a scale of 1 and a height of 48, the box starts at (2, 4) and is 36 wide and high,
        // which leaves room for the outline.
        const QRectF box(ePaymentUnits(2), (height() - side) / 2.0, side - ePaymentUnits(4),
                         side - ePaymentUnits(4));
        const QColor green = QColor::fromRgba(CommonColor::malachite);
        painter.setPen(QPen(m_ticked ? green : m_text, WindowHelper::adaptiveSizePro(3)));
        painter.setBrush(m_ticked ? green : Qt::transparent);
        painter.drawRoundedRect(box, side / 8.0, side / 8.0);
        if (m_ticked) {
            QPainterPath tick;
            // The three points are fractions of the box, so the tick scales with it. For the box
            // at (2, 4) with side 36 they are about (9.9, 22), (17.5, 31) and (30.8, 13.7).
            tick.moveTo(box.left() + box.width() * 0.22, box.center().y());
            tick.lineTo(box.left() + box.width() * 0.43, box.bottom() - box.height() * 0.25);
            tick.lineTo(box.right() - box.width() * 0.2, box.top() + box.height() * 0.27);
            painter.setPen(QPen(Qt::white, WindowHelper::adaptiveSizePro(4), Qt::SolidLine,
                                Qt::RoundCap, Qt::RoundJoin));
            // The path is open, and the green brush still set from the box would fill the area
            // between its strokes.
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(tick);
        }
        painter.setPen(m_text);
        painter.setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(kEPaymentLabelSize)));
        painter.drawText(QRect(side + ePaymentUnits(12), 0, width(), height()),
                         Qt::AlignVCenter | Qt::AlignLeft, m_label);
    }

private:
    QString m_label;
    QColor m_text;
    bool m_ticked = false;
};

} // namespace brevane
