/*
 * Hands the base button its fill, its label and its selected state once, at construction, and
 * names itself after the reason code.
 */
#include "app/view_mobile/dialogs/reason_message_button.h"

#include "app/core/common_color.h"
#include "app/widgets/noto_sans_text.h"

namespace brevane::mobile {

namespace {

QWidget *label(const ReasonMessage &reason)
{
    TextElement *text = NotoSansText::createNormalText(
        reason.reasonDetail, 12,
        {.color = QColor(CommonColor::black), .maxLines = 2, .textAlign = Qt::AlignCenter});
    text->setObjectName(QStringLiteral("reasonText"));
    text->setContentsMargins(3, 8, 3, 8);
    return text;
}

} // namespace

// The base is built before m_reason, so label() and the colour are worked out while the parameter
// is still whole; only then is it moved.
ReasonMessageButton::ReasonMessageButton(ReasonMessage reasonMessage, std::function<void()> onTap,
                                         bool isSelected, QWidget *parent)
    : GradientButton(isSelected ? QColor(CommonColor::hover) : QColor(CommonColor::white),
                     label(reasonMessage), isSelected, parent),
      m_reason(std::move(reasonMessage))
{
    // From here on m_reason has to be read, as the parameter has been moved from.
    setObjectName(QStringLiteral("reason_message_button_") + m_reason.reasonCode);
    setAccessibleName(m_reason.reasonDetail);
    setCursor(Qt::PointingHandCursor);
    // Calling an empty std::function throws, so without onTap the click stays unconnected.
    if (onTap)
        connect(this, &QAbstractButton::clicked, this, [onTap] { onTap(); });
}

} // namespace brevane::mobile
