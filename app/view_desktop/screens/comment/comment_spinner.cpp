#include "app/view_desktop/screens/comment/comment_spinner.h"

#include "app/widgets/window_helper.h"

#include <QProgressBar>

namespace brevane {

QWidget *createCommentSpinner(QWidget *parent)
{
    auto *spinner = new QProgressBar(parent);
    spinner->setObjectName(QStringLiteral("commentSpinner"));
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedWidth(WindowHelper::adaptiveSize(200));
    return spinner;
}

} // namespace brevane
