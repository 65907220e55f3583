#pragma once

#include "app/core/user_notifier.h"

namespace brevane::mobile {

// Shows what code below the screens asks for inside the handheld window: the busy overlay and
// alerts (the handheld dialog service's alert with its close button).
class MobileNotifier : public UserNotifier
{
public:
    MobileNotifier() = default;
    // The texts it shows go with it.
    ~MobileNotifier() override;

    void showBusy(const QString &text) override;
    void hideBusy(const QString &text) override;
    QCoro::Task<> showAlert(const QString &text) override;
};

} // namespace brevane::mobile
