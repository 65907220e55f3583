/*
 * Builds a square, flat picture button that keeps its picture's name and forwards each click to
 * the action it was given.
 */
#include "app/view_desktop/screens/payment/action_input_information_widget.h"

#include "app/widgets/asset_image.h"
#include "app/widgets/window_helper.h"

namespace brevane {

ActionInputInformationWidget::ActionInputInformationWidget(QString image,
                                                           std::function<void()> action,
                                                           QWidget *parent)
    : QToolButton(parent), m_image(std::move(image))
{
    // The name is cut from a copy, because remove() edits in place and m_image is still needed to
    // load the picture: "scan-qr.png" gives "action_input_scan-qr".
    setObjectName(QStringLiteral("action_input_") +
                  QString(m_image).remove(QStringLiteral(".png")));
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setIcon(QIcon(AssetImage::load(m_image)));
    const int side = WindowHelper::adaptiveSize(50);
    // Leaves 3 pixels around the picture.
    setIconSize(QSize(side - 6, side - 6));
    setFixedSize(side, side);
    connect(this, &QToolButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
}

} // namespace brevane
