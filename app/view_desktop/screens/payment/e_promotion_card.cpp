/*
 * Builds the promotion card of the payment panel: a title row, the list of promotions and a bar of
 * three input buttons. Choosing is left to the two callbacks, which are handed on to the list, and
 * the text button opens the customer selection. The two helpers above the constructor make the
 * bare frame and the title row, and know nothing of promotions.
 */
#include "app/view_desktop/screens/payment/e_promotion_card.h"

#include "app/application/payment/payment_bloc.h"
#include "app/core/common_color.h"
#include "app/view_desktop/screens/payment/action_input_information_widget.h"
#include "app/view_desktop/screens/payment/e_promotion_group_item_widget.h"
#include "app/view_desktop/screens/payment/select_customer_dialog.h"
#include "app/widgets/asset_image.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace brevane {

// Returns an empty frame without a layout; the caller installs one and fills it.
QWidget *createPaymentCard(QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("paymentCard"));
    // The selector names the object, so the border and background stay off the widgets inside the
    // card. The name set above has to match it, or the style is lost.
    card->setStyleSheet(QStringLiteral("QFrame#paymentCard{background:%1;border:1px solid %2;"
                                       "border-radius:%3px;}")
                            .arg(QColor(Qt::white).name(), QColor(CommonColor::greyLight).name())
                            .arg(WindowHelper::adaptiveSize(6)));
    return card;
}

// The row has no parent yet, so the caller must put it in a layout or otherwise own it.
QWidget *createPaymentCardTitle(const QString &image, const QString &title)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *mark = new QLabel(row);
    mark->setTextFormat(Qt::PlainText);
    const int side = WindowHelper::adaptiveSize(20);
    // The image is fitted into the square without distortion, so one that is not square ends up
    // smaller on one side.
    mark->setPixmap(
        AssetImage::load(image).scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    layout->addWidget(mark);
    layout->addWidget(NotoSansText::createBoldText(title, WindowHelper::adaptiveSizePro(16)), 1);
    return row;
}

EPromotionCard::EPromotionCard(PaymentBloc &payment, const QString &title,
                               const QString &titleImage,
                               std::function<void(const PromotionPtr &)> onSelect,
                               std::function<bool(const Promotion &)> isSelected, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ePromotionCard"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QWidget *card = createPaymentCard(this);
    auto *column = new QVBoxLayout(card);
    QWidget *titleRow = createPaymentCardTitle(titleImage, title);
    // The narrowest card of the panel: its title gets smaller type before it is cut.
    titleRow->setObjectName(QStringLiteral("e_voucher_title"));
    // The title text can be found here because the row's layout has already made it a child of the
    // row.
    NotoSansText::keepFitted(titleRow->findChild<TextElement *>(),
                             WindowHelper::adaptiveSizePro(16), 700);
    column->addWidget(titleRow);
    // Both callbacks are moved into the list and must not be used after this line.
    m_coupons =
        new EPromotionGroupItemWidget(payment, std::move(onSelect), std::move(isSelected), card);
    // The list takes the spare height, while the title and the bar keep their own.
    column->addWidget(m_coupons, 1);
    // Stretches before, between and after the buttons spread them evenly over the width.
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    // Codes are not scanned here yet: the scan buttons are drawn and do nothing.
    bar->addWidget(new ActionInputInformationWidget(QStringLiteral("scan-qr.png"), {}, card));
    bar->addStretch();
    bar->addWidget(new ActionInputInformationWidget(QStringLiteral("barcode.png"), {}, card));
    bar->addStretch();
    // The tap comes long after this constructor has returned, so the lambda holds guarded
    // pointers. If the bloc or the card is gone by then, the tap does nothing.
    QPointer<PaymentBloc> holder(&payment);
    QPointer<QWidget> self(this);
    bar->addWidget(new ActionInputInformationWidget(
        QStringLiteral("text.png"),
        [holder, self] {
            if (holder && self)
                openDialogSelectCustomer(self, holder->customerBloc(), *holder);
        },
        card));
    bar->addStretch();
    column->addLayout(bar);
    outer->addWidget(card);
}

} // namespace brevane
