/*
 * Builds a header, the sub-type row and, when the holder has promotion pages, a carousel of tiles
 * for the selected category. Category and pages are read once, so another category needs a new
 * widget. A tap sends an unpaid or a service charge request to the payment holder, depending on
 * the category at build time; the result is not drawn from here.
 */
#include "app/view_desktop/screens/payment/payment_center.h"

#include "app/application/payment/payment_bloc.h"
#include "app/core/common_color.h"
#include "app/view_desktop/screens/payment/payment_sub_type_widget.h"
#include "app/view_desktop/screens/payment/promotion_grid_page.h"
#include "app/widgets/order/main_header.h"
#include "app/widgets/promotion/carousel_widget.h"
#include "app/widgets/promotion/promotion_widget.h"
#include "app/widgets/window_helper.h"

#include <QPointer>
#include <QVBoxLayout>

namespace brevane {

PaymentCenter::PaymentCenter(PaymentBloc &payment, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("paymentCenter"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(WindowHelper::adaptiveSize(8));
    const QString type = payment.selectedCategoryType();
    column->addWidget(createMainHeader(QColor(CommonColor::fuchsiaBlue),
                                       QStringLiteral("unpaid.png"),
                                       QStringLiteral("decoration-1.png"), type));
    m_subTypes = new PaymentSubTypeWidget(payment, this);
    column->addWidget(m_subTypes);

    const PromotionPageMap &pages =
        visit([](const auto &s) -> const PromotionPageMap & { return s.promotionPages; },
              payment.state());
    // Without pages only the header and the sub-type row are shown above the empty space.
    if (!pages.isEmpty()) {
        // The category is compared as its wire text. Both flags are copied into the tiles, so a
        // tap keeps the meaning it had when the tile was built.
        const bool isUnpaid = type == toWire(PaymentType::Unpaid);
        const bool isService = type == toWire(PaymentType::Service);
        QPointer<PaymentBloc> holder(&payment);
        CarouselWidget *carousel =
            buildPromotionCarousel(pages, [&](const PromotionPtr &promotion) {
                // Holds the promotion by value because the tap runs after the constructor has
                // returned. In a category that is neither unpaid nor service the tile still gets
                // this function, but it sends nothing.
                std::function<void()> tap = [holder, promotion, isUnpaid, isService] {
                    if (!holder)
                        return;
                    if (isUnpaid)
                        holder->add(AddUnpaidPromotionRequest{promotion});
                    else if (isService)
                        holder->add(SelectServiceChargePromotionRequest{promotion});
                };
                // Only unpaid tiles can report themselves selected. The checks run from left to
                // right, so the holder and its unpaid promotion are known to exist before the two
                // promotions are compared by content, not by address.
                auto *tile = new PromotionWidget(
                    std::move(tap), promotion->aboveShortName, promotion->belowShortName,
                    [holder, promotion, isUnpaid] {
                        return isUnpaid && holder && holder->unpaidPromotion() &&
                               *holder->unpaidPromotion() == *promotion;
                    },
                    std::nullopt, promotion->btnbColor, promotion->btnfColor);
                // Type and code together form the name, so equal codes of different types still
                // give different names.
                tile->setObjectName(
                    QStringLiteral("promotion_widget_%1_%2").arg(promotion->type, promotion->code));
                m_tiles.append(tile);
                return tile;
            });
        column->addWidget(carousel);
    }
    // Keeps at least 200 scaled units free below the content; the stretch takes the rest and holds
    // everything at the top.
    column->addSpacing(WindowHelper::adaptiveSize(200));
    column->addStretch();
}

} // namespace brevane
