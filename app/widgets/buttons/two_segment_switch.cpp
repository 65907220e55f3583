#include "app/widgets/buttons/two_segment_switch.h"

#include "app/core/common_color.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>

namespace brevane {

TwoSegmentSwitch::TwoSegmentSwitch(int selectedIndex, std::array<Segment, 2> segments,
                                   double minWidth, QWidget *parent)
    : QWidget(parent), m_selected(selectedIndex == 1 ? 1 : 0), m_segments(std::move(segments)),
      m_showsLabels(minWidth > 95)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const QString radius = QString::number(WindowHelper::adaptiveSize(6));
    const int segmentWidth = WindowHelper::adaptiveSize(minWidth / 2);
    for (int i = 0; i < 2; ++i) {
        auto *button = new QPushButton(this);
        button->setObjectName(QStringLiteral("segment_%1").arg(i));
        button->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(13), 600));
        button->setMinimumHeight(WindowHelper::adaptiveSize(36));
        button->setMinimumWidth(segmentWidth);
        button->setIconSize(QSize(WindowHelper::adaptiveSize(18), WindowHelper::adaptiveSize(18)));
        button->setCursor(Qt::PointingHandCursor);
        const QString corners =
            i == 0 ? QStringLiteral("border-top-left-radius:%1px;border-bottom-left-radius:%1px;")
                         .arg(radius)
                   : QStringLiteral("border-top-right-radius:%1px;border-bottom-right-radius:%1px;"
                                    "border-left:none;")
                         .arg(radius);
        button->setStyleSheet(
            QStringLiteral("QPushButton{background:%2;color:%3;border:1px solid "
                           "%4;%1padding:0 %7px;}"
                           "QPushButton[chosen=\"true\"]{background:%5;color:%6;}")
                .arg(corners, QColor(CommonColor::white).name(),
                     QColor(CommonColor::kTextColor).name(), QColor(CommonColor::grey400).name(),
                     QColor(CommonColor::hover).name(), QColor(CommonColor::black).name())
                .arg(WindowHelper::adaptiveSize(6)));
        connect(button, &QPushButton::clicked, this, [this] {
            m_selected = 1 - m_selected;
            refresh();
            Q_EMIT toggled(m_selected);
        });
        row->addWidget(button);
        m_buttons[size_t(i)] = button;
    }
    refresh();
}

void TwoSegmentSwitch::setSelectedIndex(int index)
{
    m_selected = index == 1 ? 1 : 0;
    refresh();
}

QPushButton *TwoSegmentSwitch::segment(int index) const
{
    return index == 0 || index == 1 ? m_buttons[size_t(index)] : nullptr;
}

void TwoSegmentSwitch::refresh()
{
    for (int i = 0; i < 2; ++i) {
        QPushButton *button = m_buttons[size_t(i)];
        const bool chosen = i == m_selected;
        const Segment &segment = m_segments[size_t(i)];
        button->setText(m_showsLabels ? segment.label : QString());
        button->setIcon(VectorIcon::icon(
            segment.icon, QColor(chosen ? CommonColor::black : CommonColor::grey500), 48));
        button->setProperty("chosen", chosen);
        button->style()->unpolish(button);
        button->style()->polish(button);
    }
}

} // namespace brevane
