#pragma once

#include "app/domain/reference/reason_message.h"
#include "app/widgets/buttons/gradient_button.h"

#include <functional>

namespace brevane::mobile {

// One reason of the handheld void-reason dialog: its detail text (black, size 12) on a gradient
// button filled with the hover colour while it is the chosen reason, white otherwise. A tap calls
// `onTap`.
class ReasonMessageButton : public GradientButton
{
    Q_OBJECT
public:
    ReasonMessageButton(ReasonMessage reasonMessage, std::function<void()> onTap, bool isSelected,
                        QWidget *parent = nullptr);

    const ReasonMessage &reasonMessage() const { return m_reason; }

private:
    ReasonMessage m_reason;
};

} // namespace brevane::mobile
