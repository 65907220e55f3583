/*
 * Turns a plain widget into a card whose heading stays in place while the rows below it scroll.
 * The layout handed back belongs to the content of the scroll area, so callers add rows there and
 * not to the panel's own layout.
 */
#include "app/view_desktop/screens/advanced_setting/setting_panel.h"

#include "app/core/common_color.h"
#include "app/widgets/app_style.h"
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

    // Installs itself as the panel's layout, so the panel must not have one yet.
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
    // The content follows the width of the view, which matters as there is no horizontal bar to
    // reach anything beyond it.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AppStyle::styleScrollBar(*scroll->verticalScrollBar());
    auto *content = new QWidget;
    content->setAutoFillBackground(true);
    content->setPalette(palette);
    auto *rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, WindowHelper::adaptiveSize(12), 0);
    rows->setSpacing(0);
    // Hands the content over to the scroll area, after its layout has been set.
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
    return rows;
}

} // namespace brevane
