/*
 * Draws one tab and reports a tap on it through a callback. The shadow effect holds the chosen
 * state: choosing a tab enables the effect, and asking whether it is chosen reads that back. A tap
 * does not change the look by itself, so the owner has to call setSelected on the tabs concerned.
 */
#pragma once

#include "app/view_desktop/screens/payment/e_payment_style.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <functional>

namespace brevane {

// A tab of the dialog: the payment's name in its colours; the chosen one casts a shadow.
class EPaymentTab : public QWidget
{
public:
    EPaymentTab(const Promotion &promotion, std::function<void()> onPressed, QWidget *parent)
        : QWidget(parent), m_fill(ePaymentFillColour(promotion, 1)),
          m_text(ePaymentTextColour(promotion)), m_name(promotion.name),
          m_onPressed(std::move(onPressed))
    {
        setFixedSize(ePaymentUnits(kEPaymentTabWidth), ePaymentUnits(kEPaymentTabHeight));
        setCursor(Qt::PointingHandCursor);
        m_shadow = new QGraphicsDropShadowEffect(this);
        QColor shadow = m_fill;
        // The shadow is the tab's own colour at 60 percent, set on a copy so that the fill stays
        // opaque.
        shadow.setAlphaF(0.6f);
        m_shadow->setColor(shadow);
        m_shadow->setBlurRadius(ePaymentUnits(12));
        m_shadow->setOffset(0, ePaymentUnits(3));
        setGraphicsEffect(m_shadow);
        // A new effect starts enabled, so without this call each new tab would look chosen. It has
        // to come after m_shadow is created.
        setSelected(false);
    }
    void setSelected(bool selected) { m_shadow->setEnabled(selected); }
    bool isSelected() const { return m_shadow->isEnabled(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_fill);
        const double radius = WindowHelper::adaptiveSizePro(6);
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
        painter.setPen(m_text);
        painter.setFont(
            NotoSansText::font(WindowHelper::adaptiveSizePro(kEPaymentTabTextSize), 700));
        // The font must be set before this, since the metrics are the painter's current ones. At a
        // scale of 1 the name gets 148 - 8 = 140 pixels before it is cut with an ellipsis.
        const QString shown =
            painter.fontMetrics().elidedText(m_name, Qt::ElideRight, width() - ePaymentUnits(8));
        painter.drawText(rect(), Qt::AlignCenter, shown);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A press let go outside the tab does nothing, which lets the user back out of a tap.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            m_onPressed)
            m_onPressed();
    }

private:
    QColor m_fill;
    QColor m_text;
    QString m_name;
    std::function<void()> m_onPressed;
    QGraphicsDropShadowEffect *m_shadow = nullptr;
};

} // namespace brevane
