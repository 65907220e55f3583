/*
 * Draws a three-quarter ring that turns without end, one round a second. The animation starts in
 * the constructor and stores each new angle in m_angle before asking for a repaint, so paintEvent
 * has no timing of its own.
 */
#pragma once

#include "app/core/common_color.h"
#include "app/view_desktop/screens/payment/e_payment_style.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QPainter>
#include <QVariantAnimation>
#include <QWidget>

namespace brevane {

// The amount waits on the payment terminal.
class EPaymentBusyIndicator : public QWidget
{
public:
    explicit EPaymentBusyIndicator(QWidget *parent = nullptr) : QWidget(parent)
    {
        setFixedSize(ePaymentUnits(64), ePaymentUnits(64));
        m_spin = new QVariantAnimation(this);
        m_spin->setStartValue(0.0);
        m_spin->setEndValue(360.0);
        m_spin->setDuration(1000);
        m_spin->setLoopCount(-1);
        QObject::connect(m_spin, &QVariantAnimation::valueChanged, this,
                         [this](const QVariant &angle) {
                             m_angle = angle.toDouble();
                             update();
                         });
        m_spin->start();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double pen = WindowHelper::adaptiveSizePro(6);
        painter.setPen(
            QPen(QColor::fromRgba(CommonColor::cerulean), pen, Qt::SolidLine, Qt::RoundCap));
        // A stroke reaches half its width past its path, so insetting by the full width keeps it
        // unclipped.
        const QRectF ring = QRectF(rect()).adjusted(pen, pen, -pen, -pen);
        // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock; the minus
        // sign makes the ring turn clockwise.
        painter.drawArc(ring, int(-m_angle * 16), 270 * 16);
    }

private:
    QVariantAnimation *m_spin = nullptr;
    double m_angle = 0;
};

} // namespace brevane
