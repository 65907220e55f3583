#pragma once

#include <QStringList>

#include <functional>

class QDialog;
class QWidget;

namespace brevane::mobile {

// Asks staff whether the lines of a send whose outcome is unknown go again, when the order read
// holds lines that may be that send's or another terminal's: "action.sendNothing" (in the OK
// place, the default) answers false (leave the order as it is), "action.sendAgain" true; a tap
// outside answers nothing and the next send asks again. `lines`: the server's lines that may be
// the send, as the holders name them.
QDialog *askAboutLostSend(QWidget *context, const QStringList &lines,
                          std::function<void(bool sendAgain)> answer);

} // namespace brevane::mobile
