/*
 * Keeps each option as a combo box entry, with the label as its text and the value as its item
 * data. Choices of the user arrive through activated, which Qt does not emit for changes made in
 * code, and leave as valueChosen().
 */
#include "app/view_mobile/common/dropdown_wiget.h"

#include "app/core/translator.h"
#include "app/widgets/noto_sans_text.h"

#include <QSignalBlocker>

namespace brevane::mobile {

DropdownWiget::DropdownWiget(QWidget *parent) : QComboBox(parent)
{
    setObjectName(QStringLiteral("dropdownWiget"));
    setFont(NotoSansText::font(14));
    setMinimumHeight(44);
    setPlaceholderText(brevane::tr(QStringLiteral("placeholder.selectPrinterType")));
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            Q_EMIT valueChosen(itemData(index).toString());
    });
}

void DropdownWiget::setOptions(const QList<ValueOption> &options,
                               const std::optional<QString> &value)
{
    // Covers the clearing and refilling too, which can move the current index. The blocker inside
    // setValue() restores the state it found, so signals stay blocked until this one ends.
    const QSignalBlocker blocker(this);
    clear();
    for (const ValueOption &option : options)
        addItem(option.label, option.value);
    setValue(value);
}

void DropdownWiget::setValue(const std::optional<QString> &value)
{
    const QSignalBlocker blocker(this);
    // findData() returns -1 for an unknown value, so that case shows the hint just as an empty
    // optional does.
    setCurrentIndex(value ? findData(*value) : -1);
}

std::optional<QString> DropdownWiget::value() const
{
    if (currentIndex() < 0)
        return std::nullopt;
    return currentData().toString();
}

QStringList DropdownWiget::labels() const
{
    QStringList texts;
    for (int i = 0; i < count(); ++i)
        texts << itemText(i);
    return texts;
}

} // namespace brevane::mobile
