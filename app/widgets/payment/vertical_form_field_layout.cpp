/*
 * Builds a fixed column of widgets that shows one value under its title. Everything happens in the
 * constructor: title row, gap, value, then a bottom strip, all in the one colour made from
 * textColor. Sizes pass through formFieldUnits(), so the parts scale together. Nothing is kept for
 * later changes; another value needs a new widget.
 */
#include "app/widgets/payment/vertical_form_field_layout.h"

#include "app/core/hex_color.h"
#include "app/widgets/window_helper.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace brevane {

namespace {

constexpr double kFormFieldGap = 5;
constexpr double kFormFieldTitleSize = 24;
constexpr double kFormFieldValueSize = 30;
constexpr double kFormFieldValueIndent = 40;
constexpr double kFormFieldDividerHeight = 15;

int formFieldUnits(double size)
{
    // Rounded to whole pixels and never below 1, since a font size of zero is refused by QFont and
    // a zero height would make the strip vanish.
    return qMax(1, qRound(WindowHelper::adaptiveSizePro(size)));
}

QLabel *formFieldText(const QString &text, double size, const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // A title or value that contains markup is shown letter for letter instead of being
    // interpreted.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(formFieldUnits(size));
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace

VerticalFormFieldLayout::VerticalFormFieldLayout(const QString &title, const QString &value,
                                                 const QPixmap &icon, const QString &textColor,
                                                 bool isShowDivider, QWidget *parent)
    : QWidget(parent)
{
    const QColor colour = HexColor::label(textColor);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The layout's own spacing is off so that the explicit gap below the title row is the only one
    // in the column.
    column->setSpacing(0);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(formFieldUnits(kFormFieldGap));
    // Without an icon no label is added, so the title starts at the left edge with no gap before
    // it.
    if (!icon.isNull()) {
        auto *iconLabel = new QLabel(this);
        iconLabel->setTextFormat(Qt::PlainText);
        const int side = formFieldUnits(kFormFieldTitleSize);
        // The icon fits in a square as high as the title's font size and keeps its shape: at a
        // side of 24, a 48 by 24 picture becomes 24 by 12.
        iconLabel->setPixmap(
            icon.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        titleRow->addWidget(iconLabel);
    }
    titleRow->addWidget(formFieldText(title, kFormFieldTitleSize, colour, this));
    titleRow->addStretch();
    column->addLayout(titleRow);
    column->addSpacing(formFieldUnits(kFormFieldGap));

    auto *valueLabel = formFieldText(value, kFormFieldValueSize, colour, this);
    valueLabel->setObjectName(QStringLiteral("formFieldValue"));
    valueLabel->setIndent(formFieldUnits(kFormFieldValueIndent));
    column->addWidget(valueLabel);

    // The strip is added in both cases with the same height, so fields with and without a divider
    // line up. A QFrame has no frame shape by default and therefore stays empty.
    auto *bottom = new QFrame(this);
    bottom->setFixedHeight(formFieldUnits(kFormFieldDividerHeight));
    if (isShowDivider) {
        bottom->setObjectName(QStringLiteral("formFieldDivider"));
        bottom->setFrameShape(QFrame::HLine);
        bottom->setFrameShadow(QFrame::Plain);
        // A plain frame line is drawn in the WindowText colour, which is why that role is set
        // here.
        QPalette palette = bottom->palette();
        palette.setColor(QPalette::WindowText, colour);
        bottom->setPalette(palette);
    }
    column->addWidget(bottom);
}

} // namespace brevane
