/*
 * Builds the bill discount panel from the payment bloc's present state: discount tiles on top, and
 * below them the e-discount card next to the discount now applied. The tiles and the e-discount
 * card share one action and one test for being applied, so both send the same request and are
 * marked by the same rule. The cross sends the removal request. The class doesn't listen to state
 * changes: the applied box, the cross and the footer amount are filled once and follow a change of
 * discount only when the panel is built again.
 */
#include "app/view_desktop/screens/payment/payment_center_disc.h"

#include "app/application/payment/payment_bloc.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/view_desktop/screens/payment/dashed_card.h"
#include "app/view_desktop/screens/payment/e_promotion_card.h"
#include "app/view_desktop/screens/payment/payment_display.h"
#include "app/view_desktop/screens/payment/payment_sub_type_widget.h"
#include "app/view_desktop/screens/payment/promotion_grid_page.h"
#include "app/widgets/asset_image.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/order/main_header.h"
#include "app/widgets/promotion/carousel_widget.h"
#include "app/widgets/promotion/promotion_widget.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevane {

PaymentCenterDisc::PaymentCenterDisc(PaymentBloc &payment, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("paymentCenterDisc"));
    QPointer<PaymentBloc> holder(&payment);
    // Shared by the tiles, their guards and the e-discount card. It does nothing once the bloc is
    // gone, since the QPointer is null by then.
    auto add = [holder](const PromotionPtr &promotion) {
        if (holder)
            holder->add(AddDiscPromotionRequest{promotion});
    };
    // Reads the bloc at every call, so the answer follows the discount on the bill at that moment.
    // It compares values rather than pointers, and is false when the bloc is gone or no discount
    // is applied.
    auto isApplied = [holder](const Promotion &promotion) {
        return holder && holder->billDiscountPromotion() &&
               *holder->billDiscountPromotion() == promotion;
    };

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(WindowHelper::adaptiveSize(6));
    column->addWidget(
        createMainHeader(QColor(CommonColor::yellowOrange), QStringLiteral("bill-discount.png"),
                         QStringLiteral("decoration-4.png"), payment.selectedCategoryType()));
    column->addWidget(new PaymentSubTypeWidget(payment, this));

    // The explicit return type makes the visit hand out a reference into the current state instead
    // of a copy of the map. It must not be used after the constructor, when the state may have
    // been replaced.
    const PromotionPageMap &pages =
        visit([](const auto &s) -> const PromotionPageMap & { return s.promotionPages; },
              payment.state());
    if (!pages.isEmpty()) {
        // The builder captures by reference and so may run only during the constructor; the
        // callbacks it creates hold copies. Each promotion is dereferenced, so the pages must hold
        // no null one.
        CarouselWidget *carousel =
            buildPromotionCarousel(pages, [&](const PromotionPtr &promotion) -> QWidget * {
                auto *tile =
                    new PromotionWidget([add, promotion] { add(promotion); },
                                        promotion->aboveShortName, promotion->belowShortName,
                                        [isApplied, promotion] { return isApplied(*promotion); },
                                        std::nullopt, promotion->btnbColor, promotion->btnfColor);
                // A store discount needs the discount role; the guard takes the tile's taps.
                auto *guard = new AuthorizeWrapper(
                    tile, ScreenRoleRequiredName::paymentApplyDiscount,
                    AuthorizeWrapper::Options::tap([add, promotion] { add(promotion); }));
                guard->setObjectName(QStringLiteral("promotion_widget_") + promotion->code);
                // Both lists grow only here and together, so the same index in each belongs to the
                // same promotion.
                m_tiles.append(tile);
                m_guards.append(guard);
                // The guard goes into the page, not the bare tile; returning the tile would leave
                // its taps outside the role check.
                return guard;
            });
        // The pages exist only after the carousel is built, so they are named afterwards. All get
        // the same name, and a search for a single child finds just one of them.
        for (PromotionGridPage *page : carousel->findChildren<PromotionGridPage *>())
            page->setObjectName(QStringLiteral("discount_grid_view"));
        carousel->setMinimumHeight(WindowHelper::adaptiveSize(100));
        carousel->setMaximumHeight(WindowHelper::adaptiveSize(CarouselWidget::kHeight));
        carousel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        column->addWidget(carousel, 1);
    } else {
        column->addStretch(1);
    }

    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(WindowHelper::adaptiveSize(8));
    m_eDiscounts =
        new EPromotionCard(payment, brevane::tr(QStringLiteral("voucherAndDiscount.eDiscount")),
                           QStringLiteral("rectangle-orange.png"), add, isApplied, this);
    bottom->addWidget(m_eDiscounts, 1);

    // The discount on the bill and what it takes off.
    QWidget *store = createPaymentCard(this);
    store->setObjectName(QStringLiteral("storeDiscountCard"));
    auto *storeColumn = new QVBoxLayout(store);
    storeColumn->addWidget(
        createPaymentCardTitle(QStringLiteral("rectangle-orange.png"),
                               brevane::tr(QStringLiteral("voucherAndDiscount.applyDiscount"))));
    // The box and its cross exist only while a discount is applied. Without one m_remove stays
    // null, so callers of removeButton() must test it.
    if (const PromotionPtr &applied = payment.billDiscountPromotion()) {
        auto *box = new DashedCard({}, Qt::white, false, store);
        box->setObjectName(QStringLiteral("appliedDiscount"));
        box->setFixedHeight(WindowHelper::adaptiveSize(80));
        auto *row = new QHBoxLayout(box);
        auto *texts = new QVBoxLayout;
        texts->addWidget(
            NotoSansText::createBoldText(applied->name, WindowHelper::adaptiveSizePro(18)));
        texts->addWidget(NotoSansText::createNormalText(
            QStringLiteral("-") + PaymentDisplay::appliedValue(payment, *applied),
            WindowHelper::adaptiveSizePro(14)));
        row->addLayout(texts, 1);
        auto *remove = new QToolButton(box);
        remove->setObjectName(QStringLiteral("removeDiscount"));
        remove->setAutoRaise(true);
        remove->setCursor(Qt::PointingHandCursor);
        remove->setIcon(QIcon(AssetImage::load(QStringLiteral("cancel-3.png"))));
        const int side = WindowHelper::adaptiveSize(50);
        // The icon takes half the button's side, leaving a margin that can still be tapped: a side
        // of 50 gives an icon of 25, and a side of 45 gives 22 by integer division.
        remove->setIconSize(QSize(side / 2, side / 2));
        remove->setFixedSize(side, side);
        // The request names no promotion, because at most one discount is on the bill.
        connect(remove, &QToolButton::clicked, this, [holder] {
            if (holder)
                holder->add(RemoveDiscPromotionRequest{});
        });
        row->addWidget(remove);
        m_remove = remove;
        storeColumn->addWidget(box);
        storeColumn->addStretch();
    } else {
        // Equal stretches above and below centre the text between the title and the footer.
        storeColumn->addStretch();
        TextElement *none =
            NotoSansText::createItalicText(brevane::tr(QStringLiteral("noData.noDiscountApply")),
                                           WindowHelper::adaptiveSizePro(16));
        none->setTextAlignment(Qt::AlignHCenter);
        storeColumn->addWidget(none);
        storeColumn->addStretch();
    }
    // The footer reads the order's own list, while the box above reads billDiscountPromotion().
    // Only the first entry counts, and an empty list shows 0 as a currency amount, as first()
    // needs at least one entry.
    const QList<PromotionPtr> onOrder = payment.currentOrder().discountBillPromotions();
    m_discountedText = PaymentDisplay::currency(
        payment, onOrder.isEmpty() ? 0.0 : onOrder.first()->applyValueInclude);
    auto *footer = new QHBoxLayout;
    footer->addWidget(
        NotoSansText::createNormalText(brevane::tr(QStringLiteral("voucherAndDiscount.discounted")),
                                       WindowHelper::adaptiveSizePro(24)),
        1);
    TextElement *discounted = NotoSansText::createBoldText(
        m_discountedText, WindowHelper::adaptiveSizePro(24), {.textAlign = Qt::AlignRight});
    discounted->setObjectName(QStringLiteral("discountedAmount"));
    footer->addWidget(discounted, 1);
    storeColumn->addLayout(footer);
    bottom->addWidget(store, 1);

    // A layout has no minimum or maximum height setters, so the row is put in a widget that can
    // carry the limits. Setting the layout also makes this widget the parent of both cards, which
    // were created under the panel.
    auto *bottomBox = new QWidget(this);
    bottomBox->setLayout(bottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottomBox->setMinimumHeight(WindowHelper::adaptiveSize(300));
    bottomBox->setMaximumHeight(WindowHelper::adaptiveSize(450));
    // The same stretch factor as the carousel's: the two share the height evenly until one of them
    // reaches a limit.
    column->addWidget(bottomBox, 1);
}

} // namespace brevane
