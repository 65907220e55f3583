#include "app/view_desktop/dialogs/reason_message_button.h"

#include "app/core/common_color.h"
#include "app/widgets/window_helper.h"

#include <QColor>

namespace brevane {

ReasonMessageButton::ReasonMessageButton(const ReasonMessage &reason, bool isSelected,
                                         std::function<void()> onTap, QWidget *parent)
    : QPushButton(reason.reasonDetail, parent), m_selected(isSelected)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    const QColor base = isSelected ? QColor(CommonColor::hover) : QColor(Qt::white);
    setStyleSheet(QStringLiteral("QPushButton { color: black; border: none; font-size: %1px; "
                                 "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %2, "
                                 "stop:1 %3); }")
                      .arg(WindowHelper::adaptiveSize(16))
                      .arg(base.lighter(108).name())
                      .arg(base.darker(104).name()));
    if (onTap)
        connect(this, &QPushButton::clicked, this, [onTap] { onTap(); });
}

} // namespace brevane
