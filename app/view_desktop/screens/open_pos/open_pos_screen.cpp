/*
 * Registers the open-pos route and builds its page: a title at the top and the ShopInfomation form
 * centred in the space below. The page only arranges these parts and handles no input itself.
 */
#include "app/view_desktop/screens/open_pos/open_pos_screen.h"

#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/view_desktop/screens/open_pos/shop_infomation.h"
#include "app/view_desktop/shell/route_generator.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QVBoxLayout>

namespace brevane {

namespace {

const RouteRegistration openPosRoute(Routes::openPos,
                                     [](const RouteSettings &) { return new OpenPosScreen; });

} // namespace

OpenPosScreen::OpenPosScreen(QWidget *parent) : QWidget(parent), m_form(new ShopInfomation)
{
    setObjectName(QStringLiteral("OpenPosScreen"));
    // A plain child widget does not paint its palette's Window colour unless it fills its
    // background.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(CommonColor::greyLight));
    setPalette(palette);
    auto *column = new QVBoxLayout(this);
    const int margin = WindowHelper::adaptiveSize(24);
    column->setContentsMargins(margin, margin, margin, margin);
    column->addWidget(NotoSansText::createBoldText(
        brevane::tr(QStringLiteral("title.openPosScreen")), WindowHelper::adaptiveSizePro(32),
        {.textAlign = Qt::AlignHCenter}));
    column->addStretch(1);
    // The form was created without a parent; adding it to the layout makes it a child of the page,
    // which then deletes it.
    column->addWidget(m_form, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

} // namespace brevane
