#pragma once

#include "app/core/user_notifier.h"

namespace brevane {

// Shows what code below the screens asks for on the desktop frame: the busy overlay, alerts and
// questions.
class DesktopNotifier : public UserNotifier
{
public:
    DesktopNotifier() = default;
    // The texts it shows go with it.
    ~DesktopNotifier() override;

    void showBusy(const QString &text) override;
    void hideBusy(const QString &text) override;
    QCoro::Task<> showAlert(const QString &text) override;
    // The confirmation dialog: the safe answer in the OK place (highlighted, Enter), the other in
    // the cancel place; Escape and a press outside give the safe answer.
    QCoro::Task<bool> ask(const Question &question) override;
};

} // namespace brevane
