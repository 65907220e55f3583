#pragma once

#include "app/domain/reference/reason_message.h"

#include <QPushButton>

#include <functional>

namespace brevane {

// One reason of the reason-code dialog: its detail text in black on a button that shows the
// hover colour while the reason is the selected one. Callers name it
// "reason_message_button_<reason code>".
class ReasonMessageButton : public QPushButton
{
    Q_OBJECT
public:
    ReasonMessageButton(const ReasonMessage &reason, bool isSelected, std::function<void()> onTap,
                        QWidget *parent = nullptr);
    bool isSelectedReason() const { return m_selected; }

private:
    bool m_selected;
};

} // namespace brevane
