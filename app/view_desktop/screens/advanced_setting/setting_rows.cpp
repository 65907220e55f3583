/*
 * Builds labelled rows and later shows new values in them. Each create function names its control
 * and wraps it together with a label, and the matching show function finds the control by that
 * name or by its type, so an owner needs to keep only the row. Text fields, drop-downs and radio
 * buttons report through signals that Qt sends for user actions and not for values set in code,
 * which keeps a redraw from being taken for an edit.
 */
#include "app/view_desktop/screens/advanced_setting/setting_rows.h"

#include "app/core/translator.h"
#include "app/widgets/header/text_field_wrapper.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace brevane {

namespace {

// The row: its label (a fixed share of the width) and the control beside it.
QWidget *settingLabelledRow(const QString &label, QWidget *control,
                            Qt::Alignment controlAlignment = {})
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, WindowHelper::adaptiveSize(4), 0, WindowHelper::adaptiveSize(4));
    layout->setSpacing(WindowHelper::adaptiveSize(12));
    TextElement *text =
        NotoSansText::createNormalText(label, WindowHelper::adaptiveSizePro(15), {.maxLines = 2});
    text->setObjectName(QStringLiteral("rowLabel"));
    // The same label width in every row makes the controls start at one common edge.
    text->setFixedWidth(WindowHelper::adaptiveSize(210));
    layout->addWidget(text, 0, Qt::AlignVCenter);
    // Without a horizontal alignment the control fills the remaining width, as the text fields do;
    // with AlignLeft it keeps its own width.
    layout->addWidget(control, 1, controlAlignment | Qt::AlignVCenter);
    row->setMinimumHeight(WindowHelper::adaptiveSize(48));
    return row;
}

} // namespace

QWidget *createTextFieldInput(const QString &label, QLineEdit *controller,
                              std::function<void(const QString &)> onChange, QWidget *trailing)
{
    controller->setObjectName(QStringLiteral("textField"));
    controller->setPlaceholderText(brevane::tr(QStringLiteral("placeholder.enterValue")));
    controller->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(15)));
    controller->setMinimumHeight(WindowHelper::adaptiveSize(38));
    // textEdited is not sent for setText(), so filling the field in code sends no change. Each
    // call adds a connection, so a field should be given to one row only.
    QObject::connect(controller, &QLineEdit::textEdited, controller,
                     [onChange = std::move(onChange)](const QString &text) {
                         if (onChange)
                             onChange(text);
                     });
    auto *control = new QWidget;
    auto *layout = new QHBoxLayout(control);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(WindowHelper::adaptiveSize(8));
    layout->addWidget(new TextFieldWrapper(controller), 1);
    if (trailing)
        layout->addWidget(trailing);
    return settingLabelledRow(label, control);
}

std::array<TwoSegmentSwitch::Segment, 2> yesNoSegments()
{
    return {TwoSegmentSwitch::Segment{QStringLiteral("NO"), VectorIconKind::Close},
            TwoSegmentSwitch::Segment{QStringLiteral("YES"), VectorIconKind::Check}};
}

QWidget *createConfigToggleWidget(const QString &label, std::function<void()> onToggle,
                                  int selectedIndex,
                                  std::array<TwoSegmentSwitch::Segment, 2> labelInputs,
                                  double minWidthController)
{
    auto *toggle = new TwoSegmentSwitch(selectedIndex, std::move(labelInputs), minWidthController);
    toggle->setObjectName(QStringLiteral("switch"));
    // The index is dropped: the callback learns only that a toggle was asked for, and its receiver
    // has to work out the new value.
    QObject::connect(toggle, &TwoSegmentSwitch::toggled, toggle,
                     [onToggle = std::move(onToggle)](int) {
                         if (onToggle)
                             onToggle();
                     });
    return settingLabelledRow(label, toggle, Qt::AlignLeft);
}

QWidget *createDropdownListButton(const QString &label, const QString &selected,
                                  const QList<ValueOption> &options,
                                  std::function<void(const QString &)> onChange, WidgetSize size)
{
    auto *dropdown = new QComboBox;
    dropdown->setObjectName(QStringLiteral("dropdown"));
    dropdown->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(15)));
    dropdown->setMinimumHeight(WindowHelper::adaptiveSize(38));
    // Large gives 360 and every other size 200, before scaling.
    dropdown->setFixedWidth(WindowHelper::adaptiveSize(size == WidgetSize::Large ? 360 : 200));
    dropdown->setCursor(Qt::PointingHandCursor);
    // Also sent when the entry already shown is chosen again, so `onChange` has to accept an
    // unchanged value.
    QObject::connect(dropdown, &QComboBox::activated, dropdown,
                     [dropdown, onChange = std::move(onChange)](int index) {
                         if (onChange && index >= 0)
                             onChange(dropdown->itemData(index).toString());
                     });
    QWidget *row = settingLabelledRow(label, dropdown, Qt::AlignLeft);
    // Needs the finished row, because it looks for the drop-down among the row's children.
    showDropdown(row, selected, options);
    return row;
}

QWidget *createRadioGroupButton(const QString &label, const std::optional<QString> &selected,
                                const QList<ValueOption> &options,
                                std::function<void(const QString &)> onChange)
{
    auto *control = new QWidget;
    auto *layout = new QVBoxLayout(control);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(WindowHelper::adaptiveSize(2));
    auto *group = new QButtonGroup(control);
    // Unchecking is allowed in code only: no pattern may show none selected.
    group->setExclusive(false);
    for (const ValueOption &option : options) {
        auto *radio = new QRadioButton(option.label);
        radio->setObjectName(QStringLiteral("radio_") + option.value);
        radio->setProperty("value", option.value);
        radio->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(15)));
        radio->setMinimumHeight(WindowHelper::adaptiveSize(32));
        radio->setCursor(Qt::PointingHandCursor);
        group->addButton(radio);
        layout->addWidget(radio);
        // Pressing B while A is chosen lets Qt check B, and showRadio() then unchecks A. Pressing
        // B again lets Qt uncheck it, and showRadio() checks it once more; `onChange` is called
        // both times. Each button holds its own copy of `onChange`, which is why it isn't moved
        // here.
        QObject::connect(radio, &QRadioButton::clicked, radio,
                         [control, radio, value = option.value, onChange](bool) {
                             // A radio button stays chosen when pressed again.
                             showRadio(control, value);
                             radio->setChecked(true);
                             if (onChange)
                                 onChange(value);
                         });
    }
    QWidget *row = settingLabelledRow(label, control, Qt::AlignLeft);
    showRadio(row, selected);
    return row;
}

// Ignores spaces around the number and fails on anything else: " 12 " gives 12, while "", "3.5"
// and "3000000000", which is too large for an int, give none. A negative number is accepted.
std::optional<int> wholeNumberOrNone(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// The same reading with a 64-bit range, so "3000000000" is a valid value here.
std::optional<qint64> longNumberOrNone(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// A null row, or one without a switch, is passed over silently.
void showSwitchIndex(QWidget *row, int selectedIndex)
{
    if (auto *toggle = row ? row->findChild<TwoSegmentSwitch *>(QStringLiteral("switch")) : nullptr)
        toggle->setSelectedIndex(selectedIndex);
}

void showDropdown(QWidget *row, const QString &selected, const QList<ValueOption> &options)
{
    auto *dropdown = row ? row->findChild<QComboBox *>(QStringLiteral("dropdown")) : nullptr;
    if (!dropdown)
        return;
    // Keeps the combo box quiet while it is cleared, refilled and given a new index; its signals
    // return when the function ends.
    const QSignalBlocker quiet(dropdown);
    // The list is rebuilt only when its size, order, a label or a value differs. With A, B shown
    // and B, A given, the first comparison fails and the list is filled anew.
    bool same = dropdown->count() == options.size();
    for (int i = 0; same && i < options.size(); ++i)
        same = dropdown->itemText(i) == options[i].label &&
               dropdown->itemData(i).toString() == options[i].value;
    if (!same) {
        dropdown->clear();
        for (const ValueOption &option : options)
            dropdown->addItem(option.label, option.value);
    }
    // Has to follow the refill, since adding to an empty combo box selects the first entry. A
    // value that isn't found gives index -1, which leaves nothing selected.
    dropdown->setCurrentIndex(dropdown->findData(selected));
}

// Goes through the radio buttons at any depth, so it accepts the whole row as well as the inner
// control the click handler passes. Without a value, or with one that no button has, all are
// unchecked, which works only because the group is not exclusive.
void showRadio(QWidget *row, const std::optional<QString> &selected)
{
    if (!row)
        return;
    for (QRadioButton *radio : row->findChildren<QRadioButton *>())
        radio->setChecked(selected && radio->property("value").toString() == *selected);
}

} // namespace brevane
