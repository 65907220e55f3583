#include "app/widgets/buttons/retry_button.h"

#include "app/core/translator.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

namespace brevane {

RetryButton::RetryButton(const QString &name, QWidget *parent)
    : QPushButton(brevane::tr(QStringLiteral("action.retry")), parent)
{
    setObjectName(name);
    setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(16), 700));
    setMinimumHeight(WindowHelper::adaptiveSize(60));
    setCursor(Qt::PointingHandCursor);
}

} // namespace brevane
