#pragma once

#include "app/core/value_option.h"

#include <QComboBox>
#include <QList>
#include <QString>

#include <optional>

namespace brevane::mobile {

// The set-up screens' drop-down: one entry per option showing its label (text size 14) and
// carrying its value, the hint "placeholder.selectPrinterType" while no entry is chosen. A
// choice announces the chosen value (valueChosen()); the drop-down shows the value its owner
// passes back with setValue(), or no entry for a value that is not among the options.
class DropdownWiget : public QComboBox
{
    Q_OBJECT
public:
    explicit DropdownWiget(QWidget *parent = nullptr);

    // The entries and the value shown, as one change that announces nothing.
    void setOptions(const QList<ValueOption> &options, const std::optional<QString> &value);
    void setValue(const std::optional<QString> &value);
    // The value shown; none when no entry is.
    std::optional<QString> value() const;
    QStringList labels() const;

Q_SIGNALS:
    void valueChosen(const QString &value);
};

} // namespace brevane::mobile
