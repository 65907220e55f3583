#include "app/widgets/buttons/select_one_toggle_button.h"

#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace brevane {

SelectOneToggleButton::SelectOneToggleButton(int count, QStringList labels, OnSelected onSelected,
                                             QStringList values, std::optional<QString> selected,
                                             QWidget *parent)
    : QWidget(parent), m_count(std::max(0, count)), m_labels(std::move(labels)),
      m_onSelected(std::move(onSelected)), m_values(std::move(values)),
      m_selected(std::move(selected))
{
    for (int i = 0; i < m_count; ++i)
        m_isSelected.append(m_selected ? (i < m_values.size() && m_values[i] == *m_selected)
                                       : i == 0);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const int height = WindowHelper::adaptiveSize(40);
    const QString radius = QString::number(WindowHelper::adaptiveSize(4));
    for (int i = 0; i < m_count; ++i) {
        const QString value = i < m_values.size() ? m_values[i] : QString();
        auto *button = new QPushButton(i < m_labels.size() ? m_labels[i] : QString(), this);
        button->setObjectName(QStringLiteral("toggleItem_") + value);
        button->setFont(NotoSansText::font(14));
        button->setMinimumHeight(height);
        button->setMinimumWidth(WindowHelper::adaptiveSize(64));
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::NoFocus);
        // Joined buttons: one outer frame with rounded ends, thin separators between choices.
        QString corners;
        if (i == 0)
            corners += QStringLiteral("border-top-left-radius:%1px;border-bottom-left-radius:%1px;")
                           .arg(radius);
        if (i == m_count - 1)
            corners +=
                QStringLiteral("border-top-right-radius:%1px;border-bottom-right-radius:%1px;")
                    .arg(radius);
        button->setStyleSheet(
            QStringLiteral("QPushButton{background:%3;color:%4;border:1px solid %5;"
                           "%1%2padding:0 16px;}"
                           "QPushButton[chosen=\"true\"]{background:%6;color:%7;}")
                .arg(i > 0 ? QStringLiteral("border-left:none;") : QString(), corners,
                     QColor(CommonColor::white).name(), QColor(CommonColor::textColor).name(),
                     QColor(CommonColor::grey400).name(), QColor(kSelectedColor).name(),
                     QColor(CommonColor::black).name()));
        connect(button, &QPushButton::clicked, this, [this, i] { press(i); });
        row->addWidget(button);
        m_buttons.append(button);
    }
    row->addStretch(1);
    refresh();
}

QPushButton *SelectOneToggleButton::button(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons[index] : nullptr;
}

void SelectOneToggleButton::press(int index)
{
    for (int i = 0; i < m_isSelected.size(); ++i)
        m_isSelected[i] = i == index;
    const QString value = index < m_values.size() ? m_values[index] : QString();
    m_selected = value;
    refresh();
    if (m_onSelected)
        m_onSelected(value);
}

void SelectOneToggleButton::refresh()
{
    for (int i = 0; i < m_buttons.size(); ++i) {
        QPushButton *button = m_buttons[i];
        const bool chosen = m_isSelected.value(i);
        if (button->property("chosen").toBool() == chosen && button->property("chosen").isValid())
            continue;
        button->setProperty("chosen", chosen);
        // A dynamic property only takes effect in the style sheet after a re-polish.
        button->style()->unpolish(button);
        button->style()->polish(button);
    }
}

} // namespace brevane
