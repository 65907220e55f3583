#include "app/view_mobile/common/image_button.h"

#include "app/core/translator.h"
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
    if (!text.isEmpty())
        setText(caption(text));
}

QString ImageButton::caption(const QString &text)
{
    if (text.size() <= kCaptionLength)
        return text;
    return text.left(kCaptionLength) + brevane::tr(QStringLiteral("tripleDots"));
}

} // namespace brevane::mobile
