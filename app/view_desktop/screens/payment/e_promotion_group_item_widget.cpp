/*
 * Fills the widget once, in the constructor, from the payment holder's current state: two centred
 * hints when there are no coupon pages, otherwise a carousel with a tile per coupon. Nothing here
 * listens for later changes, so a new line selection or coupon list shows only in a newly built
 * widget. Taps leave through onSelect and the selected look is asked of isSelected; this code
 * changes no payment state itself.
 */
#include "app/view_desktop/screens/payment/e_promotion_group_item_widget.h"

#include "app/application/payment/payment_bloc.h"
#include "app/core/translator.h"
#include "app/view_desktop/screens/payment/promotion_grid_page.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/promotion/carousel_widget.h"
#include "app/widgets/promotion/promotion_widget.h"
#include "app/widgets/window_helper.h"

#include <QVBoxLayout>

namespace brevane {

bool EPromotionGroupItemWidget::isValidPromotion(const Promotion &promotion,
                                                 const QString &selectedMenuCode)
{
    // Both conditions must hold before the menu code matters: a CRM coupon of another type passes
    // here, and so does an item coupon that is not from the CRM.
    if (!promotion.crmSource || promotion.applyType != QStringLiteral("item"))
        return true;
    return !selectedMenuCode.isEmpty() && promotion.quantity > 0 &&
           promotion.applyForItems.contains(selectedMenuCode);
}

EPromotionGroupItemWidget::EPromotionGroupItemWidget(
    PaymentBloc &payment, std::function<void(const PromotionPtr &)> onSelect,
    std::function<bool(const Promotion &)> isSelected, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The written return type keeps this a reference into the state; with a deduced one the lambda
    // would return a copy of the whole map.
    const PromotionPageMap &pages =
        visit([](const auto &s) -> const PromotionPageMap & { return s.ePromotionPages; },
              payment.state());
    if (pages.isEmpty()) {
        column->addStretch();
        for (const char *key : {"noData.noAvailableDiscount", "scanBarCodeOrQRFindDiscount"}) {
            // The hints wrap in the narrow card instead of being cut.
            TextElement *hint =
                NotoSansText::createItalicText(brevane::tr(QString::fromLatin1(key)),
                                               WindowHelper::adaptiveSizePro(14), {.maxLines = 2});
            hint->setObjectName(QStringLiteral("e_voucher_hint"));
            hint->setTextAlignment(Qt::AlignHCenter);
            column->addWidget(hint);
        }
        column->addStretch();
        return;
    }
    // Stays empty without an order or a selected line, which makes isValidPromotion refuse CRM
    // item coupons. With several selected lines the first one decides.
    QString selectedMenuCode;
    if (!payment.orders().isEmpty()) {
        for (const OrderItem &line : payment.currentOrder().items) {
            if (line.selected) {
                selectedMenuCode = line.menuCode;
                break;
            }
        }
    }
    const int decimals = payment.decimalPlaces();
    CarouselWidget *carousel = buildPromotionCarousel(pages, [&](const PromotionPtr &coupon) {
        std::function<void()> tap;
        // A coupon that fails the check keeps an empty tap. The tap holds its own copies of
        // onSelect and coupon because it runs long after the constructor's locals are gone.
        if (isValidPromotion(*coupon, selectedMenuCode))
            tap = [onSelect, coupon] { onSelect(coupon); };
        auto *tile = new PromotionWidget(
            std::move(tap), coupon->name, coupon->getDisplayValue(decimals),
            [isSelected, coupon] { return isSelected && isSelected(*coupon); },
            double(coupon->quantity), coupon->btnbColor, coupon->btnfColor);
        tile->setObjectName(
            QStringLiteral("promotion_widget_%1_%2").arg(coupon->type, coupon->code));
        m_tiles.append(tile);
        return tile;
    });
    column->addWidget(carousel);
}

} // namespace brevane
