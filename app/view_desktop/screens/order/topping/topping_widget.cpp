/*
 * Builds one option item's key and decides what a tap on it leads to. The constructor lays out the
 * short names once, with the colour and strike-through of the item as it is then; no method here
 * restyles them later. A click on the inner button runs tap(), which sends a request to the
 * catalog bloc or calls the sold-out notice and leaves the item held here as it was.
 */
#include "app/view_desktop/screens/order/topping/topping_widget.h"

#include "app/application/catalog/catalog_bloc.h"
#include "app/application/order_action_button/order_action_button_bloc.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/widgets/buttons/gradient_button.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QPainter>
#include <QVBoxLayout>

namespace brevane {

// Stops at the first character that is not a space: "" and "  " give false, " a" gives true.
bool hasVisibleText(const QString &text)
{
    for (const QChar c : text) {
        if (!c.isSpace())
            return true;
    }
    return false;
}

ToppingWidget::ToppingWidget(ProductOptionItem item, ProductOption option, bool isShowAndChoose,
                             OrderActionButtonBloc &orderActionButtonBloc, CatalogBloc &catalogBloc,
                             NotifySoldOutItem notifySoldOutItem, QWidget *parent)
    : QWidget(parent), m_item(std::move(item)), m_option(std::move(option)),
      m_isShowAndChoose(isShowAndChoose), m_orderActionButtonBloc(&orderActionButtonBloc),
      m_catalogBloc(&catalogBloc), m_notifySoldOutItem(std::move(notifySoldOutItem))
{
    // The parameters were moved into the members, so from here on the item is read from m_item.
    setObjectName(QStringLiteral("topping_") + m_item.code);
    const bool selected = hasSelectedLook();
    const QColor textColor =
        selected ? QColor::fromRgba(CommonColor::textColor) : m_item.textColor();
    const qreal size = WindowHelper::adaptiveSizePro(16);

    auto *face = new QWidget;
    auto *lines = new QVBoxLayout(face);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    auto *above = NotoSansText::createBoldText(
        m_item.aboveShortName, size,
        {.color = textColor, .isStrikeThrough = m_item.isSoldOut, .textAlign = Qt::AlignHCenter});
    above->setObjectName(QStringLiteral("toppingAbove"));
    lines->addWidget(above);
    if (hasSecondLine()) {
        auto *below = NotoSansText::createNormalText(m_item.belowShortName, size,
                                                     {.color = textColor,
                                                      .isStrikeThrough = m_item.isSoldOut,
                                                      .textAlign = Qt::AlignHCenter});
        below->setObjectName(QStringLiteral("toppingBelow"));
        lines->addWidget(below);
    }

    m_button = new GradientButton(m_item.buttonColor(), face, selected, this);
    connect(m_button, &QAbstractButton::clicked, this, [this] { tap(); });
    auto *box = new QVBoxLayout(this);
    // Room for the thin grey border drawn around the key.
    box->setContentsMargins(1, 1, 1, 1);
    box->addWidget(m_button);
}

// The constructor calls this, so both members must be set before its body runs.
bool ToppingWidget::hasSelectedLook() const
{
    return m_isShowAndChoose || m_item.isSelected;
}

bool ToppingWidget::hasSecondLine() const
{
    return hasVisibleText(m_item.belowShortName);
}

void ToppingWidget::tap()
{
    // Items of a group that is always included cannot be changed here, not even marked.
    if (m_isShowAndChoose || !m_catalogBloc)
        return;
    // Sold-out mode is asked before the item's own mark: in that mode a tap on a sold-out item
    // still sends the request instead of showing the notice.
    if (m_orderActionButtonBloc && m_orderActionButtonBloc->isSoldOutMode()) {
        m_catalogBloc->add(SoldOutProductOptionItemRequested{m_item});
        return;
    }
    if (m_item.isSoldOut) {
        if (m_notifySoldOutItem)
            m_notifySoldOutItem(this,
                                brevane::tr(QStringLiteral("clientNotification.itemSoldOut")));
        return;
    }
    m_catalogBloc->add(SelectToppingRequested{m_option, m_item});
}

QSize ToppingWidget::sizeHint() const
{
    return {WindowHelper::adaptiveSize(180), WindowHelper::adaptiveSize(90)};
}

void ToppingWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(QPen(QColor::fromRgba(CommonColor::greyLight), 1));
    p.setBrush(Qt::NoBrush);
    // A one pixel pen is centred on its path, so half a pixel inwards keeps the border whole and
    // inside: a 180 by 90 widget gets lines at 0.5, 179.5 and 89.5.
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace brevane
