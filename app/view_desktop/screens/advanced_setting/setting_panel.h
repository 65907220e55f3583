#pragma once

#include <QString>

class QVBoxLayout;
class QWidget;

namespace brevane {

// Lays `panel` out as a white card: the bold heading on top and, under it, a scrolling column
// into which the rows go. Returns the column's layout.
QVBoxLayout *buildSettingPanel(QWidget *panel, const QString &heading);

} // namespace brevane
