#include "app/view_mobile/common/image_button.h"

#include "app/view_mobile/common/common_style.h"

namespace brevane::mobile {

ImageButton::ImageButton(const QString &image, const QString &text, QWidget *parent)
    : QPushButton(parent)
{
    setObjectName(QStringLiteral("ImageButton"));
    const BoxOutline outline = boxDecorationCommon();
    setStyleSheet(buttonStyleCommon().styleSheet(&outline));
    setFixedHeight(50);
    setCursor(Qt::PointingHandCursor);
    setFont(NotoSansText::font(13));
    if (!image.isEmpty()) {
        setIcon(QIcon(QStringLiteral(":/images/") + image));
        setIconSize(QSize(24, 24));
    }
    // The caption whole: a table's name, a guest count or the text for none.
    if (!text.isEmpty())
        setText(text);
}

} // namespace brevane::mobile
