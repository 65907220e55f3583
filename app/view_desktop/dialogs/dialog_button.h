#pragma once

#include <QPushButton>

namespace brevane {

// The buttons of the desktop dialogs: a filled blue one for the main action, an outlined one for
// the other.
class DialogButton : public QPushButton
{
    Q_OBJECT
public:
    enum class Kind { Primary, Secondary };
    DialogButton(const QString &text, Kind kind, QWidget *parent = nullptr);
};

} // namespace brevane
