#include "app/view_mobile/shell/placeholder_screen.h"

#include "app/core/translator.h"
#include "app/widgets/navigation/navigator.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevane::mobile {

PlaceholderScreen::PlaceholderScreen(RouteSettings settings, QWidget *parent)
    : QWidget(parent), m_settings(std::move(settings)),
      m_back(new QPushButton(brevane::tr(QStringLiteral("action.back")), this))
{
    setObjectName(QStringLiteral("PlaceholderScreen"));
    auto *title = new QLabel(brevane::tr(QStringLiteral("title.unknownScreen")), this);
    title->setTextFormat(Qt::PlainText);
    title->setObjectName(QStringLiteral("placeholderTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    m_back->setObjectName(QStringLiteral("placeholderBack"));
    m_back->setFlat(true);

    auto *layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(title);
    layout->addSpacing(12);
    layout->addWidget(m_back, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    connect(m_back, &QPushButton::clicked, this, [this] {
        // The navigator is looked up at the click, since pushPlaceholder creates the page without
        // a parent and pushes it only afterwards.
        if (Navigator *navigator = Navigator::of(this))
            navigator->pop();
    });
}

QWidget *pushPlaceholder(Navigator &navigator, const QString &name,
                         Navigator::ResultCallback onClosed)
{
    const RouteSettings settings{name, {}};
    auto *page = new PlaceholderScreen(settings);
    // Replaces the object name set by the constructor, so it has to come after it. The page and
    // the navigator get the same settings, with the route name and no arguments.
    page->setObjectName(name);
    return navigator.push(page, settings, std::move(onClosed));
}

} // namespace brevane::mobile
