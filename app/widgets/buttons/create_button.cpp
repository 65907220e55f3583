/*
 * Builds a fixed-size push button inside a slightly wider holder widget, whose right margin
 * becomes the gap beside it. The label's type is scaled before the button is styled, and a click
 * runs the caller's callback. The holder is what callers lay out; the button is found again
 * through its object name.
 */
#include "app/widgets/buttons/create_button.h"

#include "app/core/common_color.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPushButton>

namespace brevane {

namespace {

// The largest pixel size, at most `size`, at which `text` fits in `width`.
QFont fittingFont(const QString &text, qreal size, qreal width)
{
    QFont font = NotoSansText::font(size);
    const qreal natural = QFontMetricsF(font).horizontalAdvance(text);
    // Text width grows roughly in line with type size, so one scaling step is enough: type 20
    // measuring 144 in a width of 108 becomes 15. The floor of 6 wins for very long labels.
    if (natural > width && natural > 0)
        font = NotoSansText::font(std::max(6.0, size * width / natural));
    return font;
}

} // namespace

QWidget *createButton(std::function<void()> onPressed, const QString &label)
{
    auto *element = new QWidget;
    auto *row = new QHBoxLayout(element);
    row->setContentsMargins(0, 0, 10, 0);
    row->setSpacing(0);
    auto *button = new QPushButton(label, element);
    button->setObjectName(QStringLiteral("dialogButton"));
    const int width = WindowHelper::adaptiveSize(120);
    const int height = WindowHelper::adaptiveSize(40);
    button->setFixedSize(width, height);
    button->setCursor(Qt::PointingHandCursor);
    // The 12 covers the sheet's 4 of padding and 1 of border on each side, plus 2 to spare.
    button->setFont(fittingFont(label, WindowHelper::adaptiveSizePro(20), width - 12));
    button->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;"
                                         "border:1px solid %3;border-radius:%4px;padding:0 4px;}"
                                         "QPushButton:pressed{background:%5;}")
                              .arg(QColor(CommonColor::white).name(),
                                   QColor(CommonColor::textColor).name(),
                                   QColor(CommonColor::greyBorder).name())
                              .arg(WindowHelper::adaptiveSize(6))
                              .arg(QColor(CommonColor::lightBlue).name()));
    // An empty std::function would throw when called, so a button made without a callback ignores
    // clicks.
    QObject::connect(button, &QPushButton::clicked, element, [onPressed = std::move(onPressed)] {
        if (onPressed)
            onPressed();
    });
    row->addWidget(button);
    element->setFixedSize(width + 10, height);
    return element;
}

QPushButton *dialogButtonOf(QWidget *element)
{
    return element ? element->findChild<QPushButton *>(QStringLiteral("dialogButton")) : nullptr;
}

} // namespace brevane
