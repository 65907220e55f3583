#pragma once

#include "app/core/shared_enums.h"
#include "app/core/value_option.h"
#include "app/widgets/buttons/two_segment_switch.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class QLineEdit;
class QWidget;

namespace brevane {

// How wide a drop-down of the settings is: WidgetSize (shared_enums.h).

// The labelled rows of the advanced settings' panels: the label on the left, the control on the
// right. Each control keeps its object name ("textField", "switch", "dropdown", "radio_<value>")
// so the row's owner can find it again to show a new value.

// A one-line text field (hint "placeholder.enterValue", wrapped against the right Shift key);
// every edit calls `onChange` with the whole text, untrimmed. `trailing`, when given, stands
// after the field (the connection test buttons).
QWidget *createTextFieldInput(const QString &label, QLineEdit *controller,
                              std::function<void(const QString &)> onChange,
                              QWidget *trailing = nullptr);

// A two-segment switch showing segment `selectedIndex`; a tap on either segment calls
// `onToggle`.
std::array<TwoSegmentSwitch::Segment, 2> yesNoSegments();
QWidget *
createConfigToggleWidget(const QString &label, std::function<void()> onToggle, int selectedIndex,
                         std::array<TwoSegmentSwitch::Segment, 2> labelInputs = yesNoSegments(),
                         double minWidthController = TwoSegmentSwitch::kDefaultMinWidth);

// A drop-down of `options` (label shown, value returned) with `selected` chosen; a choice calls
// `onChange` with the option's value.
QWidget *createDropdownListButton(const QString &label, const QString &selected,
                                  const QList<ValueOption> &options,
                                  std::function<void(const QString &)> onChange,
                                  WidgetSize size = WidgetSize::Medium);

// One radio button per option, its label beside it; none is checked when `selected` is none of
// the values. A choice calls `onChange` with the option's value.
QWidget *createRadioGroupButton(const QString &label, const std::optional<QString> &selected,
                                const QList<ValueOption> &options,
                                std::function<void(const QString &)> onChange);

// The text of a number field read as a whole number; none when it is not one.
std::optional<int> wholeNumberOrNone(const QString &text);
std::optional<qint64> longNumberOrNone(const QString &text);

// Shows a new value in a row built above, without calling its callback.
void showSwitchIndex(QWidget *row, int selectedIndex);
void showDropdown(QWidget *row, const QString &selected, const QList<ValueOption> &options);
void showRadio(QWidget *row, const std::optional<QString> &selected);

} // namespace brevane
