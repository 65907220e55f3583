#pragma once

#include <QStringList>

#include <functional>

class QDialog;
class QWidget;

namespace brevane::mobile {

// Asks staff whether the lines of a send whose outcome is unknown go again, when the order read
// holds lines of the same dishes that may be that send's or another terminal's: "action.ok"
// answers true (send again), "action.cancel" false (leave the order as it is); a tap outside
// answers nothing and the next send asks again. `lines` as the holders name them.
QDialog *askAboutLostSend(QWidget *context, const QStringList &lines,
                          std::function<void(bool sendAgain)> answer);

} // namespace brevane::mobile
