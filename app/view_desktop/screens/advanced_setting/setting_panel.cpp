#include "app/view_desktop/screens/advanced_setting/setting_panel.h"

#include "app/core/common_color.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QColor>
#include <QFrame>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace brevane {

QVBoxLayout *buildSettingPanel(QWidget *panel, const QString &heading)
{
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, QColor(CommonColor::white));
    panel->setPalette(palette);

    auto *column = new QVBoxLayout(panel);
    const int margin = WindowHelper::adaptiveSize(16);
    column->setContentsMargins(margin, WindowHelper::adaptiveSize(12),
                               WindowHelper::adaptiveSize(4), WindowHelper::adaptiveSize(8));
    column->setSpacing(WindowHelper::adaptiveSize(8));
    TextElement *title = NotoSansText::createBoldText(heading, WindowHelper::adaptiveSizePro(22));
    title->setObjectName(QStringLiteral("panelHeading"));
    column->addWidget(title);

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("panelScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The handle is the dark part of the bar: drawn in the style's light colours on the white
    // panel it vanished, and the grey track under it read as a thumb at the other end.
    const int barWidth = WindowHelper::adaptiveSize(10);
    scroll->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { background: %1; width: %3px; margin: 0; }"
                       "QScrollBar::handle:vertical { background: %2; min-height: %4px;"
                       " border-radius: %5px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical"
                       " { height: 0; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical"
                       " { background: none; }")
            .arg(QColor(CommonColor::greyLight).name(), QColor(CommonColor::grey500).name())
            .arg(barWidth)
            .arg(3 * barWidth)
            .arg(barWidth / 2));
    auto *content = new QWidget;
    content->setAutoFillBackground(true);
    content->setPalette(palette);
    auto *rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, WindowHelper::adaptiveSize(12), 0);
    rows->setSpacing(0);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
    return rows;
}

} // namespace brevane
