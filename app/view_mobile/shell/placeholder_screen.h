#pragma once

#include "app/widgets/navigation/navigator.h"
#include "app/widgets/navigation/route_table.h"

#include <QWidget>

class QPushButton;

namespace brevane::mobile {

// The page of a handheld route whose screen is not there yet: says so and offers the way back.
class PlaceholderScreen : public QWidget
{
    Q_OBJECT
public:
    explicit PlaceholderScreen(RouteSettings settings, QWidget *parent = nullptr);
    const RouteSettings &settings() const { return m_settings; }
    QPushButton *backButton() const { return m_back; }

private:
    RouteSettings m_settings;
    QPushButton *m_back;
};

// Pushes the placeholder page of the screen `name` (also its object name), as the openers of
// screens not built yet do.
QWidget *pushPlaceholder(Navigator &navigator, const QString &name,
                         Navigator::ResultCallback onClosed);

} // namespace brevane::mobile
