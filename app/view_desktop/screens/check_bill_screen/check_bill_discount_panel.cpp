/*
 * Draws the bill discount once, in the constructor: a header, a card with the applied discount or
 * a text for none, and a footer amount. What the body and footer labels show is also kept in
 * m_bodyTexts and m_discountedText, so the accessors give the drawn texts. Nothing here listens to
 * the holder's state, so a later change shows only in a newly made panel.
 */
#include "app/view_desktop/screens/check_bill_screen/check_bill_discount_panel.h"

#include "app/view_desktop/screens/payment/payment_display.h"
#include "app/application/check_bill/check_bill_bloc.h"
#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/view_desktop/screens/payment/dashed_card.h"
#include "app/view_desktop/screens/payment/e_promotion_card.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/order/main_header.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace brevane {

CheckBillDiscountPanel::CheckBillDiscountPanel(CheckBillBloc *bloc, QWidget *parent)
    : QWidget(parent)
{
    // A plain child widget does not paint its Window colour unless autoFillBackground is on, so
    // the white palette needs both settings.
    setObjectName(QStringLiteral("checkBillDiscount"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(WindowHelper::adaptiveSize(6));
    // Without a holder the panel stays a blank white area, and both accessors return empty values.
    if (!bloc)
        return;
    column->addWidget(createMainHeader(QColor::fromRgba(CommonColor::yellowOrange),
                                       QStringLiteral("bill-discount.png"),
                                       QStringLiteral("decoration-4.png"), bloc->selectedType()));

    const int digits = bloc->decimalDigits();
    const auto &currency = bloc->pos().currency;
    // Both the currency and its origin may be null; the unit is then an empty string.
    const QString unit = currency && currency->origin ? currency->origin->unit : QString();

    QWidget *store = createPaymentCard(this);
    auto *storeColumn = new QVBoxLayout(store);
    // The qualified name is needed: inside a QObject class a bare tr would find the static QObject
    // one first.
    storeColumn->addWidget(
        createPaymentCardTitle(QStringLiteral("rectangle-orange.png"),
                               brevane::tr(QStringLiteral("voucherAndDiscount.applyDiscount"))));
    // The body shows the holder's discount; the footer what the order itself carries.
    if (const PromotionPtr applied = bloc->billDiscountPromotion()) {
        auto *box = new DashedCard({}, QColor::fromRgba(CommonColor::salomie), false, store);
        box->setObjectName(QStringLiteral("checkBillAppliedDiscount"));
        box->setMinimumHeight(WindowHelper::adaptiveSize(80));
        auto *texts = new QVBoxLayout(box);
        // Filled before the labels, which read from it: index 0 is the name, index 1 the value
        // behind a minus sign. The other branch stores a single text, so index 1 exists only when
        // a discount is applied.
        m_bodyTexts = {applied->name,
                       QStringLiteral("-") + applied->applyDisplayValue(
                                                 digits, unit, PaymentDisplay::currencyPosition())};
        texts->addWidget(
            NotoSansText::createBoldText(m_bodyTexts[0], WindowHelper::adaptiveSizePro(18)));
        texts->addWidget(
            NotoSansText::createNormalText(m_bodyTexts[1], WindowHelper::adaptiveSizePro(16)));
        storeColumn->addWidget(box);
        storeColumn->addStretch();
    } else {
        m_bodyTexts = {brevane::tr(QStringLiteral("noData.noDiscountApply"))};
        // Equal stretches above and below the text keep it in the middle of the space over the
        // footer.
        storeColumn->addStretch();
        TextElement *none =
            NotoSansText::createItalicText(m_bodyTexts[0], WindowHelper::adaptiveSizePro(16));
        none->setTextAlignment(Qt::AlignHCenter);
        storeColumn->addWidget(none);
        storeColumn->addStretch();
    }
    const QList<PromotionPtr> onOrder = bloc->currentOrder().discountBillPromotions();
    // The amount is that of the first promotion in the list; an empty list or a null first entry
    // gives 0.0, so the footer is formatted in every case.
    m_discountedText = Pipe::currencyFormat(
        onOrder.isEmpty() || !onOrder.first() ? 0.0 : onOrder.first()->applyValueInclude, digits);
    auto *footer = new QHBoxLayout;
    footer->addWidget(
        NotoSansText::createNormalText(brevane::tr(QStringLiteral("voucherAndDiscount.discounted")),
                                       WindowHelper::adaptiveSizePro(22)),
        1);
    footer->addWidget(NotoSansText::createBoldText(m_discountedText,
                                                   WindowHelper::adaptiveSizePro(22),
                                                   {.textAlign = Qt::AlignRight}),
                      1);
    storeColumn->addLayout(footer);

    auto *host = new QWidget(this);
    auto *hostColumn = new QVBoxLayout(host);
    const int pad = WindowHelper::adaptiveSize(12);
    hostColumn->setContentsMargins(pad, pad, pad, pad);
    // The card was made as a child of the panel; adding it to this layout moves it under host,
    // whose margins set it off from the edges.
    hostColumn->addWidget(store);
    column->addWidget(host, 1);
}

} // namespace brevane
