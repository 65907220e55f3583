/*
 * Builds a page with a centred heading over a flat button, and goes to the top screen when the
 * button is clicked. The navigator is looked up at the click and not in the constructor, so the
 * page can be built before it is placed under one. The route settings play no part in the display
 * and are only kept for settings().
 */
#include "app/view_desktop/shell/unknown_screen.h"

#include "app/core/translator.h"
#include "app/widgets/navigation/navigator.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevane {

UnknownScreen::UnknownScreen(RouteSettings settings, QWidget *parent)
    : QWidget(parent), m_settings(std::move(settings)),
      m_back(new QPushButton(
          brevane::tr(QStringLiteral("clientNotification.clickToBackHomeScreen")), this))
{
    setObjectName(QStringLiteral("UnknownScreen"));
    auto *title = new QLabel(brevane::tr(QStringLiteral("title.unknownScreen")), this);
    title->setTextFormat(Qt::PlainText);
    title->setObjectName(QStringLiteral("unknownScreenTitle"));
    title->setAlignment(Qt::AlignCenter);
    QFont font = title->font();
    // Scales whatever size the label starts with: 10 points become 16.
    font.setPointSizeF(font.pointSizeF() * 1.6);
    font.setBold(true);
    title->setFont(font);
    m_back->setObjectName(QStringLiteral("backHomeButton"));
    m_back->setFlat(true);
    m_back->setCursor(Qt::PointingHandCursor);

    auto *layout = new QVBoxLayout(this);
    // Equal stretches above and below keep the pair in the middle of the height.
    layout->addStretch(1);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addSpacing(12);
    layout->addWidget(m_back, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    connect(m_back, &QPushButton::clicked, this, [this] {
        Navigator *navigator = Navigator::of(this);
        if (!navigator)
            return;
        // Leave this page and open a fresh top screen.
        navigator->pushReplacementNamed(Routes::top);
    });
}

} // namespace brevane
