/*
 * Paints a button of fixed size in a promotion's colours, which are copied when it is built, so a
 * later change to the promotion does not show. The caption is looked up at each paint instead.
 * Taps are not handled here, so whoever places the button has to catch them.
 */
#pragma once

#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/view_desktop/screens/payment/e_payment_style.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QPainter>
#include <QWidget>

namespace brevane {

// A "done" button in the payment's colours.
class EPaymentDoneButton : public QWidget
{
public:
    EPaymentDoneButton(const Promotion &promotion, QWidget *parent)
        : QWidget(parent), m_fill(ePaymentFillColour(promotion, 0.8)),
          m_text(ePaymentTextColour(promotion))
    {
        setFixedSize(ePaymentUnits(220), ePaymentUnits(60));
    }
    // The fixed size set in the constructor is also the minimum size, so layouts get that same
    // size as the hint.
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSizeHint() const override { return minimumSize(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Outlined, so that it still reads as a button on a payment drawn in white.
        const double line = WindowHelper::adaptiveSizePro(2);
        painter.setPen(QPen(QColor::fromRgba(CommonColor::greyBorder), line));
        painter.setBrush(m_fill);
        const double radius = WindowHelper::adaptiveSizePro(8);
        // The pen is centred on the outline, so the inset keeps the whole stroke inside the
        // widget: a line of 2 covers 1 to 3 from the edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(line, line, -line, -line), radius, radius);
        painter.setPen(m_text);
        painter.setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(22), 700));
        painter.drawText(rect(), Qt::AlignCenter, brevane::tr(QStringLiteral("action.done")));
    }

private:
    QColor m_fill;
    QColor m_text;
};

} // namespace brevane
