#pragma once

#include "app/view_desktop/shell/route_generator.h"

#include <QWidget>

class QPushButton;

namespace brevane {

// The page of a route that has no screen: says so and offers the way back to the top screen.
class UnknownScreen : public QWidget
{
    Q_OBJECT
public:
    explicit UnknownScreen(RouteSettings settings, QWidget *parent = nullptr);
    const RouteSettings &settings() const { return m_settings; }
    QPushButton *backButton() const { return m_back; }

private:
    RouteSettings m_settings;
    QPushButton *m_back;
};

} // namespace brevane
