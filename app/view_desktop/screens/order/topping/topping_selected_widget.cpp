/*
 * Draws one chosen option item as a chip: a dashed, rounded box with quantity and name, an
 * optional second line and a remove key. The chip is built once from the product and item it is
 * given and does not follow later changes; whoever shows it makes a new one for a new state. Its
 * only way back is the remove key, which sends a request to the catalog holder and leaves the chip
 * itself untouched.
 */
#include "app/view_desktop/screens/order/topping/topping_selected_widget.h"

#include "app/application/catalog/catalog_bloc.h"
#include "app/core/common_color.h"
#include "app/view_desktop/screens/order/topping/topping_widget.h"
#include "app/widgets/keypad/key_button.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace brevane {

ToppingSelectedWidget::ToppingSelectedWidget(Product product, ProductOptionItem item,
                                             CatalogBloc &catalogBloc, QWidget *parent)
    : QWidget(parent), m_product(std::move(product)), m_item(std::move(item)),
      m_catalogBloc(&catalogBloc)
{
    setObjectName(QStringLiteral("toppingSelected_") + m_item.code);
    auto *row = new QHBoxLayout(this);
    const int pad = WindowHelper::adaptiveSize(10);
    row->setContentsMargins(pad, WindowHelper::adaptiveSize(4), WindowHelper::adaptiveSize(4),
                            WindowHelper::adaptiveSize(4));
    row->setSpacing(WindowHelper::adaptiveSize(4));

    auto *lines = new QWidget(this);
    lines->setMinimumWidth(WindowHelper::adaptiveSize(100));
    auto *column = new QVBoxLayout(lines);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const qreal size = WindowHelper::adaptiveSizePro(15);
    auto *first = NotoSansText::createBoldText(text(), size);
    first->setObjectName(QStringLiteral("toppingSelectedText"));
    column->addWidget(first);
    // The second label is made only when there is something to read in it, so a chip without it
    // has no empty line.
    if (hasSecondLine()) {
        auto *second = NotoSansText::createNormalText(m_item.belowShortName, size);
        second->setObjectName(QStringLiteral("toppingSelectedBelow"));
        column->addWidget(second);
    }
    // Takes up the spare height, so the text stays at the top while the remove key is centred.
    column->addStretch();
    row->addWidget(lines, 1);

    const int side = WindowHelper::adaptiveSize(50);
    m_remove = new KeyButton(
        QString(), QStringLiteral(":/images/cancel-3.png"), QSize(side, side),
        [this] {
            // The request carries the chip's own product and item. The holder is tested at the
            // moment of the tap, as the key may outlast it.
            if (m_catalogBloc)
                m_catalogBloc->add(RemoveToppingRequested{m_product, m_item});
        },
        this);
    m_remove->setObjectName(QStringLiteral("toppingRemove"));
    KeyButton::Look look;
    look.background = Qt::transparent;
    look.hover = QColor::fromRgba(CommonColor::greyLight);
    look.radius = side / 2.0;
    m_remove->setLook(look);
    row->addWidget(m_remove, 0, Qt::AlignVCenter);
}

// A quantity of 2 and the name Cheese give "x2 Cheese". The name is filled in last, so a percent
// sign followed by a digit inside it is not taken for a place marker.
QString ToppingSelectedWidget::text() const
{
    return QStringLiteral("x%1 %2").arg(m_item.quantity).arg(m_item.aboveShortName);
}

bool ToppingSelectedWidget::hasSecondLine() const
{
    return hasVisibleText(m_item.belowShortName);
}

void ToppingSelectedWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor::fromRgba(CommonColor::greyBorder), 1);
    // Dashes of 4 and gaps of 4 (the pattern counts in pen widths).
    pen.setDashPattern({4, 4});
    p.setPen(pen);
    p.setBrush(QColor::fromRgba(CommonColor::greyLight));
    const qreal radius = WindowHelper::adaptiveSizePro(20);
    // The pen is 1 wide and centred on the outline. Moving the outline in by half a pixel keeps
    // the whole line inside the widget: at a width of 100 it runs from 0.5 to 99.5.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

} // namespace brevane
