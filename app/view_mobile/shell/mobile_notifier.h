#pragma once

#include "app/core/user_notifier.h"

namespace brevane::mobile {

// Shows what code below the screens asks for inside the handheld window: the busy overlay and
// alerts (the handheld dialog service's alert with its close button) and questions.
class MobileNotifier : public UserNotifier
{
public:
    MobileNotifier() = default;
    // The texts it shows go with it.
    ~MobileNotifier() override;

    void showBusy(const QString &text) override;
    void hideBusy(const QString &text) override;
    QCoro::Task<> showAlert(const QString &text) override;
    // The handheld confirmation dialog: the safe answer in the OK place (highlighted, Enter),
    // the other in the cancel place; the back key and a tap outside give the safe answer.
    QCoro::Task<bool> ask(const Question &question) override;
};

} // namespace brevane::mobile
