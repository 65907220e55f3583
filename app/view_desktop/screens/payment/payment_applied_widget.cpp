/*
 * Reads the current order's payments once, while it is built, and lays them out in a vertically
 * scrolling column under the heading. An order without payments, or no order at all, gives the
 * placeholder instead. Only a cash tile gets an action, which sends RemoveCashRequest to the
 * payment holder; the widget does not redraw itself afterwards, so a changed order needs a new
 * one.
 */
#include "app/view_desktop/screens/payment/payment_applied_widget.h"

#include "app/application/payment/payment_bloc.h"
#include "app/core/translator.h"
#include "app/view_desktop/screens/payment/dashed_card.h"
#include "app/view_desktop/screens/payment/payment_applied_item_widget.h"
#include "app/view_desktop/screens/payment/payment_display.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QGridLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace brevane {

PaymentAppliedWidget::PaymentAppliedWidget(PaymentBloc &payment, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("paymentApplied"));
    setFixedHeight(WindowHelper::adaptiveSize(165));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The area has a fixed height, so long lists scroll vertically; the content is resized to the
    // width and gets no sideways bar.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    TextElement *heading = NotoSansText::createNormalText(
        brevane::tr(QStringLiteral("payment.payment")).toUpper(), WindowHelper::adaptiveSizePro(18),
        {.fontWeight = 900, .letterSpacing = 1.25});
    column->addWidget(heading);

    // Stays empty when there is no order, so that case ends in the same placeholder as an order
    // without payments.
    QList<PromotionPtr> payments;
    if (!payment.orders().isEmpty())
        payments = payment.currentOrder().paymentPromotions();
    if (payments.isEmpty()) {
        // The empty function means the placeholder has no action of its own.
        auto *placeholder = new DashedCard({}, Qt::transparent, false, content);
        placeholder->setObjectName(QStringLiteral("paymentAppliedPlaceholder"));
        placeholder->setFixedHeight(WindowHelper::adaptiveSize(48));
        auto *inner = new QVBoxLayout(placeholder);
        TextElement *prompt = NotoSansText::createItalicText(
            brevane::tr(QStringLiteral("payment.applyPayment")), WindowHelper::adaptiveSizePro(16));
        prompt->setTextAlignment(Qt::AlignHCenter);
        inner->addWidget(prompt, 0, Qt::AlignVCenter);
        column->addWidget(placeholder);
    } else {
        // Tiles of at most 240 wide: two to a row in the 300-wide column.
        auto *grid = new QGridLayout;
        grid->setSpacing(WindowHelper::adaptiveSize(6));
        const int columns = 2;
        // Becomes null when the holder is destroyed, so a tap that comes later does nothing
        // instead of using a dead object.
        QPointer<PaymentBloc> holder(&payment);
        for (int i = 0; i < payments.size(); ++i) {
            Promotion &applied = *payments[i];
            std::function<void()> tap;
            // Tiles of other types keep an empty tap.
            if (applied.isType(PaymentType::Cash)) {
                tap = [holder] {
                    if (holder)
                        holder->add(RemoveCashRequest{});
                };
            }
            auto *item = new PaymentAppliedItemWidget(
                applied.name, PaymentDisplay::appliedValue(payment, applied), applied.type,
                std::move(tap), content);
            m_items.append(item);
            // Fills row by row: with two columns, item 3 goes to row 3 / 2 = 1, column 3 % 2 = 1.
            // An odd last tile stands alone on the left.
            grid->addWidget(item, i / columns, i % columns, Qt::AlignLeft);
        }
        column->addLayout(grid);
    }
    column->addStretch();
    // Called after the content has its layout, as QScrollArea requires; the area owns the content
    // from here on.
    scroll->setWidget(content);
    outer->addWidget(scroll);
}

} // namespace brevane
