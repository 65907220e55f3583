#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QPushButton;

namespace brevane {

// The plain button of the value-entry dialogs: white, framed in grey, 120 by 40 with a fixed
// gap of 10 on its right; a label too long for it is drawn smaller. The returned element holds
// the button and the gap; the button itself is named "dialogButton".
QWidget *createButton(std::function<void()> onPressed, const QString &label);

// The button made by createButton inside its element.
QPushButton *dialogButtonOf(QWidget *element);

} // namespace brevane
