#include "app/view_desktop/screens/order/total_price_group_widget.h"

#include "app/application/table_order/table_order_bloc.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QPainter>

namespace brevane {

namespace {

// The size of the bar's texts; the total is made smaller than it when it needs to be.
qreal totalTextSize()
{
    return WindowHelper::adaptiveSizePro(24);
}

} // namespace

TotalPriceGroupWidget::TotalPriceGroupWidget(TableOrderBloc &order, QWidget *parent)
    : QWidget(parent), m_order(&order)
{
    setObjectName(QStringLiteral("totalPriceGroup"));
    const int margin = WindowHelper::adaptiveSize(8);
    const int barHeight = WindowHelper::adaptiveSize(50);
    setFixedHeight(barHeight + 2 * margin);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(margin + WindowHelper::adaptiveSize(12), margin,
                            margin + WindowHelper::adaptiveSize(12), margin);
    const qreal size = totalTextSize();
    auto *label = NotoSansText::createBoldText(
        brevane::tr(QStringLiteral("payment.total")) + QStringLiteral(": "), size);
    label->setObjectName(QStringLiteral("totalBillLabel"));
    row->addWidget(label, 0, Qt::AlignVCenter);
    // The total takes all the bar beyond the label, placed from the right; a total too long for
    // it at this size is made smaller rather than cut short.
    m_value = NotoSansText::createBoldText(order.totalText(), size, {.textAlign = Qt::AlignRight});
    m_value->setObjectName(QStringLiteral("totalBillValue"));
    NotoSansText::keepFitted(m_value, size, 700);
    row->addWidget(m_value, 1, Qt::AlignVCenter);
    connect(m_order, &BlocBase::stateChanged, this, &TotalPriceGroupWidget::follow);
}

QString TotalPriceGroupWidget::totalText() const
{
    return m_value->text();
}

void TotalPriceGroupWidget::follow()
{
    if (m_order && m_value->text() != m_order->totalText())
        NotoSansText::setFittedText(m_value, m_order->totalText(), totalTextSize(), 700);
}

void TotalPriceGroupWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(CommonColor::greyLight));
    const int margin = WindowHelper::adaptiveSize(8);
    const qreal radius = WindowHelper::adaptiveSizePro(9);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(CommonColor::hover));
    p.drawRoundedRect(QRectF(rect().adjusted(margin, margin, -margin, -margin)), radius, radius);
}

} // namespace brevane
