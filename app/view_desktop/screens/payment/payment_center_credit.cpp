/*
 * Builds the card or e-money panel once, in the constructor, from the payment bloc's present
 * state: a header, the sub-type row, the promotion tiles, the list of applied payments with their
 * total, and the keypad. Taps don't change widgets here; they become events on the payment bloc or
 * the keyboard bloc. A keyed amount travels from the keypad to the keyboard bloc, comes back as a
 * KeyboardApply state, and is passed on to the payment bloc. The rows and the total are not
 * refreshed by later states, so a changed order shows there only in a newly built panel.
 */
#include "app/view_desktop/screens/payment/payment_center_credit.h"

#include "app/application/keyboard/keyboard_bloc.h"
#include "app/application/payment/payment_bloc.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/view_desktop/screens/payment/credit_item_widget.h"
#include "app/view_desktop/screens/payment/payment_display.h"
#include "app/view_desktop/screens/payment/payment_sub_type_widget.h"
#include "app/view_desktop/screens/payment/promotion_grid_page.h"
#include "app/widgets/asset_image.h"
#include "app/widgets/keypad/keyboard_action_widget.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/order/main_header.h"
#include "app/widgets/promotion/carousel_widget.h"
#include "app/widgets/promotion/promotion_widget.h"
#include "app/widgets/window_helper.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace brevane {

PaymentCenterCredit::PaymentCenterCredit(Kind kind, KeyboardBloc &keyboard, PaymentBloc &payment,
                                         QWidget *parent)
    : QWidget(parent), m_kind(kind)
{
    const bool isCredit = kind == Kind::Credit;
    setObjectName(isCredit ? QStringLiteral("paymentCenterCredit")
                           : QStringLiteral("paymentCenterEMoney"));
    // The bloc's selected category is compared as a string, so this panel's payment type is turned
    // into its wire form once and captured by the keypad connection.
    const QString ownType = toWire(isCredit ? PaymentType::Credit : PaymentType::EMoney);
    // The callbacks below run long after the constructor. QPointer becomes null when a bloc is
    // destroyed, so each use has to test it first; a plain reference would dangle.
    QPointer<PaymentBloc> holder(&payment);
    QPointer<KeyboardBloc> keys(&keyboard);
    auto send = [holder](PaymentEvent event) {
        if (holder)
            holder->add(std::move(event));
    };
    auto setKeypad = [keys](qint64 value) {
        if (keys)
            keys->add(SetValue{true, KeyboardValue(value)});
    };

    // The keypad's applied value is the selected payment's amount; the keypad is cleared after.
    connect(&keyboard, &BlocBase::stateChanged, this, [keys, holder, ownType, isCredit, setKeypad] {
        if (!keys || !holder)
            return;
        // Other keyboard states, such as those while digits are being keyed, stop here. The
        // pointer leads into the keyboard bloc's own state, so the value is read from it before
        // setKeypad can replace that state.
        const auto *applied = get_if<KeyboardApply>(&keys->state());
        if (!applied)
            return;
        // The value goes to the payment bloc only while this panel's category is the selected one.
        // With another category selected it is dropped, yet the keypad is still cleared below.
        if (holder->selectedCategoryType() == ownType) {
            if (isCredit)
                holder->add(UnSelectCreditPromotionRequest{applied->appliedValue});
            else
                holder->add(UnSelectEMoneyPromotionRequest{applied->appliedValue});
        }
        setKeypad(0);
    });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(WindowHelper::adaptiveSize(6));
    column->addWidget(createMainHeader(
        QColor(CommonColor::cerulean),
        isCredit ? QStringLiteral("credit.png") : QStringLiteral("e-money.png"),
        QStringLiteral("decoration-1.png"), payment.selectedCategoryType(), false));
    m_subTypes = new PaymentSubTypeWidget(payment, this);
    column->addWidget(m_subTypes);

    // The tiles; when every one has a sub-type, the chosen sub-type's pages are the held ones.
    const PromotionPageMap &pages =
        visit([](const auto &s) -> const PromotionPageMap & { return s.promotionPages; },
              payment.state());
    // The visit's explicit return type gives a reference to the map inside the current state,
    // whichever alternative that is, without copying it. The reference is good only until the
    // state is replaced, so no callback may keep it.
    if (!pages.isEmpty()) {
        // The builder captures by reference and may therefore run only during the constructor. The
        // callbacks it gives to a tile run later, so they capture copies. The pages must hold no
        // null promotion, as each one is dereferenced here.
        CarouselWidget *carousel =
            buildPromotionCarousel(pages, [&](const PromotionPtr &promotion) {
                auto *tile = new PromotionWidget(
                    [send, promotion, isCredit] {
                        if (isCredit)
                            send(AddCreditPromotionRequest{promotion});
                        else
                            send(AddEMoneyPromotionRequest{promotion});
                    },
                    promotion->aboveShortName, promotion->belowShortName,
                    [holder, promotion, isCredit] {
                        if (!holder)
                            return false;
                        const QList<PromotionPtr> &applied =
                            isCredit ? holder->creditPromotions() : holder->eMoneyPromotions();
                        // Promotions are compared by value, because the one on the order may be a
                        // different object from the tile's. Null entries count as no match.
                        return std::any_of(
                            applied.cbegin(), applied.cend(),
                            [&](const PromotionPtr &p) { return p && *p == *promotion; });
                    },
                    std::nullopt, promotion->btnbColor, promotion->btnfColor);
                // The two-argument arg() fills both places in one pass, so a percent sign inside
                // the type is not taken for a place marker. Type T1 with code 05 gives
                // promotion_widget_T1_05.
                tile->setObjectName(
                    QStringLiteral("promotion_widget_%1_%2").arg(promotion->type, promotion->code));
                m_tiles.append(tile);
                return tile;
            });
        // The lower row keeps its height; the tiles take what is left.
        carousel->setMinimumHeight(WindowHelper::adaptiveSize(120));
        carousel->setMaximumHeight(WindowHelper::adaptiveSize(CarouselWidget::kHeight));
        carousel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        column->addWidget(carousel, 1);
    } else {
        // The stretch stands in for the carousel and keeps the lower row at the bottom.
        column->addStretch(1);
    }

    // The applied payments and the keypad.
    auto *lower = new QHBoxLayout;
    auto *information = new QVBoxLayout;
    information->setSpacing(WindowHelper::adaptiveSize(4));
    auto *titleRow = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setTextFormat(Qt::PlainText);
    const int iconSide = WindowHelper::adaptiveSize(20);
    icon->setPixmap(AssetImage::load(QStringLiteral("payment-info.png"))
                        .scaled(iconSide, iconSide, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    titleRow->addWidget(icon);
    titleRow->addWidget(
        NotoSansText::createBoldText(brevane::tr(QStringLiteral("payment.paymentInformation")),
                                     WindowHelper::adaptiveSizePro(24)),
        1);
    information->addLayout(titleRow);

    const Order &order = payment.currentOrder();
    // The formatted text is kept as a member so that totalText() gives exactly what the label
    // shows.
    m_totalText = PaymentDisplay::currency(payment, isCredit ? order.totalCreditPromotion()
                                                             : order.totalEMoneyPromotion());
    auto *totalRow = new QHBoxLayout;
    totalRow->addWidget(NotoSansText::createNormalText(brevane::tr(QStringLiteral("payment.total")),
                                                       WindowHelper::adaptiveSizePro(28)),
                        1);
    TextElement *total = NotoSansText::createBoldText(
        m_totalText, WindowHelper::adaptiveSizePro(28), {.textAlign = Qt::AlignRight});
    total->setObjectName(QStringLiteral("paymentInformationTotal"));
    totalRow->addWidget(total, 1);
    information->addLayout(totalRow);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("paymentInformationList"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, which is what allows the horizontal scroll bar to
    // be switched off.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMinimumHeight(WindowHelper::adaptiveSize(150));
    scroll->setMaximumHeight(WindowHelper::adaptiveSize(260));
    auto *listContent = new QWidget(scroll);
    auto *list = new QVBoxLayout(listContent);
    list->setContentsMargins(0, 0, 0, 0);
    // Null entries are skipped, so m_items can be shorter than the order's list and its indexes
    // need not match.
    const QList<PromotionPtr> applied =
        isCredit ? order.creditPromotions() : order.emoneyPromotions();
    for (const PromotionPtr &entry : applied) {
        if (!entry)
            continue;
        auto select = [holder, keys, entry, setKeypad] {
            if (!holder)
                return;
            // The keypad shows the payment's present amount as a whole number.
            const double amount =
                entry->customizeValue > 0 ? entry->customizeValue : entry->applyValueInclude;
            // The request is chosen by the category selected at the time of the tap, not by the
            // kind this panel was built for.
            if (holder->selectedCategoryType() == toWire(PaymentType::Credit))
                holder->add(SelectCreditPromotionRequest{entry});
            else if (holder->selectedCategoryType() == toWire(PaymentType::EMoney))
                holder->add(SelectEMoneyPromotionRequest{entry});
            // A positive customizeValue wins over applyValueInclude, and llround rounds halves
            // away from zero. With customizeValue 0 and applyValueInclude 12.5 the keypad gets 13;
            // with customizeValue 20 it gets 20.
            setKeypad(static_cast<qint64>(std::llround(amount)));
        };
        auto remove = [send, entry, isCredit] {
            if (isCredit)
                send(RemoveCreditPromotionRequest{entry});
            else
                send(RemoveEMoneyPromotionRequest{entry});
        };
        auto *item = new CreditItemWidget(entry, PaymentDisplay::appliedValue(payment, *entry),
                                          std::move(remove), std::move(select), listContent);
        m_items.append(item);
        list->addWidget(item);
    }
    // The stretch keeps a short list at the top instead of spreading its rows over the height.
    list->addStretch();
    scroll->setWidget(listContent);
    information->addWidget(scroll);
    lower->addLayout(information, 1);

    // The callback only sends ApplyValue. The amount itself is picked up by the first stateChanged
    // connection, once the keyboard bloc is in the KeyboardApply state.
    auto *keypad = new KeyboardActionWidget(
        &keyboard, {},
        [keys] {
            if (keys)
                keys->add(ApplyValue{});
        },
        payment.decimalPlaces(), Qt::AlignBottom, Qt::AlignRight, this);
    lower->addWidget(keypad);
    column->addLayout(lower);

    // The holder unselected the payment: the keypad is cleared.
    connect(&payment, &BlocBase::stateChanged, this, [holder, setKeypad] {
        if (!holder)
            return;
        const PaymentState &state = holder->state();
        // Either kind's success clears the keypad. After a keyed amount this sets 0 a second time,
        // which changes nothing.
        if (holds_alternative<UnSelectCreditPromotionSuccess>(state) ||
            holds_alternative<UnSelectEMoneyPromotionSuccess>(state))
            setKeypad(0);
    });
}

} // namespace brevane
