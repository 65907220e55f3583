#pragma once

#include "app/core/common_color.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

namespace brevane {

// A row of joined toggle buttons of which exactly one is chosen (the guest dialog's regions, the
// settings' switches). With no value given the first choice is drawn chosen, without reporting
// it; pressing a choice always reports it, also the one already chosen.
class SelectOneToggleButton : public QWidget
{
    Q_OBJECT
public:
    using OnSelected = std::function<void(const QString &value)>;

    SelectOneToggleButton(int count, QStringList labels, OnSelected onSelected, QStringList values,
                          std::optional<QString> selected = std::nullopt,
                          QWidget *parent = nullptr);

    int count() const { return m_count; }
    const std::optional<QString> &selected() const { return m_selected; }
    // Whether each choice is drawn chosen, in order.
    const QList<bool> &isSelected() const { return m_isSelected; }
    // The button of choice `index` (its object name is "toggleItem_" followed by the value).
    QPushButton *button(int index) const;

    // The colour of the chosen choice.
    static constexpr QRgb kSelectedColor = CommonColor::hover;

private:
    void press(int index);
    void refresh();

    int m_count;
    QStringList m_labels;
    OnSelected m_onSelected;
    QStringList m_values;
    std::optional<QString> m_selected;
    QList<bool> m_isSelected;
    QList<QPushButton *> m_buttons;
};

} // namespace brevane
