/*
 * Paints one area key and, on a tap, asks the table holder for that area's tables. The key stores
 * no selected flag: each paint compares its own area key with the holder's current one, so the
 * face is right only as of the last repaint.
 */
#include "app/view_desktop/screens/order/header/bottom_button_widget.h"

#include "app/application/table/table_bloc.h"
#include "app/core/common_color.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QLinearGradient>
#include <QPainter>

namespace brevane {

BottomButtonWidget::BottomButtonWidget(QString areaName, QString areaKey, TableBloc &tables,
                                       QWidget *parent)
    : QAbstractButton(parent), m_areaName(std::move(areaName)), m_areaKey(std::move(areaKey)),
      m_tables(tables)
{
    setObjectName(QStringLiteral("areaKey_") + m_areaKey);
    setText(m_areaName);
    // A tap leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this,
            [this] { m_tables.add(FetchingTableByAreaRequested{m_areaKey}); });
}

bool BottomButtonWidget::isCurrent() const
{
    return m_tables.currentAreaKey() == m_areaKey;
}

QSize BottomButtonWidget::sizeHint() const
{
    return {WindowHelper::adaptiveSize(180), WindowHelper::adaptiveSize(60)};
}

void BottomButtonWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The one-pixel pen is centred on the outline, so the half-pixel inset keeps the border whole
    // and sharp: a key 180 wide has its edges at 0.5 and 179.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (isCurrent()) {
        QLinearGradient gradient(box.topLeft(), box.bottomLeft());
        gradient.setColorAt(0, QColor::fromRgba(CommonColor::hover));
        gradient.setColorAt(1, QColor::fromRgba(CommonColor::iceBlue));
        p.setBrush(gradient);
    } else {
        p.setBrush(Qt::white);
    }
    p.setPen(QPen(QColor::fromRgba(CommonColor::greyLight), 1));
    p.drawRect(box);
    const QFont font = NotoSansText::font(WindowHelper::adaptiveSizePro(20));
    p.setFont(font);
    p.setPen(Qt::black);
    const QRectF textBox = box.adjusted(4, 0, -4, 0);
    // A name too wide for the key ends in an ellipsis instead of being cut off.
    p.drawText(textBox, Qt::AlignCenter,
               QFontMetricsF(font).elidedText(m_areaName, Qt::ElideRight, textBox.width()));
}

} // namespace brevane
