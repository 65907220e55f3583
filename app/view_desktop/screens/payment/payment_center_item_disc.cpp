/*
 * Builds the item discount panel from the payment bloc's present state and provides the dialog in
 * which a discount's quantity is keyed. The upper half offers the discounts beside the order's
 * lines; the lower half holds the e-item discounts and the lines that already carry a discount,
 * with a bar of actions. Taps become payment events, and the bloc keeps which line is marked, so
 * the bar's requests carry no line of their own. The quantity button first puts the marked
 * discount's count into the keyboard bloc and then opens the dialog, which shows and edits that
 * same keyboard value. The panel doesn't follow later payment states by itself.
 */
#include "app/view_desktop/screens/payment/payment_center_item_disc.h"

#include "app/application/keyboard/keyboard_bloc.h"
#include "app/application/payment/payment_bloc.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/view_desktop/dialogs/barrier_dialog.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/screens/payment/action_input_information_widget.h"
#include "app/view_desktop/screens/payment/dashed_card.h"
#include "app/view_desktop/screens/payment/e_promotion_card.h"
#include "app/view_desktop/screens/payment/payment_list_order_item_widget.h"
#include "app/view_desktop/screens/payment/payment_sub_type_widget.h"
#include "app/view_desktop/screens/payment/promotion_grid_page.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/buttons/dialog_button.h"
#include "app/widgets/keypad/calculator_button_widget.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/order/main_header.h"
#include "app/widgets/promotion/carousel_widget.h"
#include "app/widgets/promotion/promotion_widget.h"
#include "app/widgets/window_helper.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brevane {

namespace {

// The count box of a line with a discount: the discount's count in white on blue, yellow-orange
// while the line is marked; a tap marks or unmarks the line.
QWidget *itemDiscountCountBox(const OrderItem &line, std::function<void()> onTap, QWidget *parent)
{
    const bool marked = line.selectedHasPromotion;
    auto *box = new DashedCard(std::move(onTap),
                               QColor(marked ? CommonColor::yellowOrange : CommonColor::pictonBlue),
                               false, parent);
    box->setFixedSize(WindowHelper::adaptiveSize(52), WindowHelper::adaptiveSize(82));
    auto *layout = new QVBoxLayout(box);
    // Only the first promotion is counted, and a line without promotions shows 0 instead of
    // reading an empty list.
    const qint64 count = line.promotions.isEmpty() ? 0 : line.promotions.first()->quantity;
    TextElement *text =
        NotoSansText::createBoldText(QString::number(count), WindowHelper::adaptiveSizePro(26),
                                     {.color = QColor(Qt::white), .textAlign = Qt::AlignHCenter});
    // The label covers part of the box; letting mouse events through makes a tap on the number
    // reach the box's own handler.
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(text, 0, Qt::AlignVCenter);
    return box;
}

} // namespace

PaymentCenterItemDisc::PaymentCenterItemDisc(KeyboardBloc &keyboard, PaymentBloc &payment,
                                             QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("paymentCenterItemDisc"));
    // The button callbacks can run after a bloc is destroyed. QPointer turns null then, and the
    // callbacks test it before each use.
    QPointer<PaymentBloc> holder(&payment);
    QPointer<KeyboardBloc> keys(&keyboard);
    auto send = [holder](PaymentEvent event) {
        if (holder)
            holder->add(std::move(event));
    };
    // The request carries only the promotion; which order line receives it is for the payment bloc
    // to decide. Store tiles, their guards and the e-item card all use this one action.
    auto addToLine = [send](const PromotionPtr &promotion) {
        send(AddPromotionToOrderItemRequest{promotion});
    };

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(WindowHelper::adaptiveSize(6));
    column->addWidget(
        createMainHeader(QColor(CommonColor::deYork), QStringLiteral("item-discount.png"),
                         QStringLiteral("decoration-3.png"), payment.selectedCategoryType()));
    column->addWidget(new PaymentSubTypeWidget(payment, this));

    auto *upper = new QHBoxLayout;
    upper->setSpacing(WindowHelper::adaptiveSize(6));
    const PaymentState &state = payment.state();
    // A reference into the current state, made possible by the visit's explicit return type;
    // without it the map would be copied. It is read only while the constructor runs.
    const PromotionPageMap &pages =
        visit([](const auto &s) -> const PromotionPageMap & { return s.promotionPages; }, state);
    // Loading is tested before the pages, so the busy bar is shown even if the loading state still
    // carries pages from before.
    if (holds_alternative<PaymentLoading>(state)) {
        auto *progress = new QProgressBar(this);
        progress->setObjectName(QStringLiteral("itemDiscountProgress"));
        // Equal minimum and maximum make QProgressBar show a moving busy sign instead of a
        // percentage.
        progress->setRange(0, 0); // busy
        progress->setTextVisible(false);
        progress->setFixedWidth(WindowHelper::adaptiveSize(120));
        m_progress = progress;
        auto *holderBox = new QVBoxLayout;
        holderBox->addStretch();
        holderBox->addWidget(progress, 0, Qt::AlignHCenter);
        holderBox->addStretch();
        upper->addLayout(holderBox, 1);
    } else if (!pages.isEmpty()) {
        // The builder captures by reference, so it may run only within the constructor, while the
        // tap callbacks it creates copy what they need. Promotions in the pages must not be null.
        CarouselWidget *carousel =
            buildPromotionCarousel(pages, [&](const PromotionPtr &promotion) -> QWidget * {
                // Store item discounts are never drawn marked; the guard takes the taps.
                auto *tile = new PromotionWidget(
                    [addToLine, promotion] { addToLine(promotion); }, promotion->aboveShortName,
                    promotion->belowShortName, [] { return false; }, std::nullopt,
                    promotion->btnbColor, promotion->btnfColor);
                auto *guard =
                    new AuthorizeWrapper(tile, ScreenRoleRequiredName::paymentApplyDiscount,
                                         AuthorizeWrapper::Options::tap(
                                             [addToLine, promotion] { addToLine(promotion); }));
                guard->setObjectName(QStringLiteral("promotion_widget_") + promotion->code);
                m_guards.append(guard);
                // The page receives the guard with the tile inside it. Returning the tile itself
                // would take its taps past the role check.
                return guard;
            });
        // Renaming has to wait until the carousel has created its pages. They all share one name,
        // so finding every page takes findChildren.
        for (PromotionGridPage *page : carousel->findChildren<PromotionGridPage *>())
            page->setObjectName(QStringLiteral("item_discount_grid_view"));
        carousel->setMinimumHeight(WindowHelper::adaptiveSize(100));
        carousel->setMaximumHeight(WindowHelper::adaptiveSize(CarouselWidget::kHeight));
        carousel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        upper->addWidget(carousel, 1);
    } else {
        upper->addStretch(1);
    }
    // The order's lines are added after whichever left part was chosen. Each of those parts has
    // the same stretch of 1, so the lines keep their half while loading, with tiles and without.
    m_lines = new PaymentListOrderItemWidget(payment, this);
    upper->addWidget(m_lines, 1);
    column->addLayout(upper, 1);

    auto *bottomBox = new QWidget(this);
    auto *bottom = new QHBoxLayout(bottomBox);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(WindowHelper::adaptiveSize(6));
    // A coupon is marked like the bill discount it would equal; item coupons never are.
    m_eItemDiscounts = new EPromotionCard(
        payment, brevane::tr(QStringLiteral("voucherAndDiscount.eItemDiscount")),
        QStringLiteral("rectangle-orange.png"), addToLine,
        [holder](const Promotion &coupon) {
            return holder && holder->billDiscountPromotion() &&
                   *holder->billDiscountPromotion() == coupon;
        },
        bottomBox);
    bottom->addWidget(m_eItemDiscounts, 1);

    // The lines with a discount and the bar that acts on the marked one.
    QWidget *card = createPaymentCard(bottomBox);
    card->setObjectName(QStringLiteral("itemDiscountLinesCard"));
    auto *cardColumn = new QVBoxLayout(card);
    const int pad = WindowHelper::adaptiveSize(4);
    cardColumn->setContentsMargins(pad, pad, pad, pad);
    auto *scroll = new QScrollArea(card);
    scroll->setObjectName(QStringLiteral("itemDiscountLines"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *list = new QWidget(scroll);
    auto *listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(pad);
    const int decimals = payment.decimalPlaces();
    // Only lines with a promotion get a row. The rows below rely on that, because they take the
    // first promotion without testing for an empty list.
    const QList<OrderItem> discounted = payment.currentOrder().itemsHasPromotion();
    for (int i = 0; i < discounted.size(); ++i) {
        // The line is copied, and the callbacks copy it again, so they don't depend on the local
        // list that ends with the constructor. Their requests therefore carry the line as it was
        // when the panel was built.
        const OrderItem line = discounted[i];
        auto *row = new QWidget(list);
        // Object names count from 1 while the index starts at 0: the first row is
        // item_discount_line_1 and its box item_discount_count_1.
        row->setObjectName(QStringLiteral("item_discount_line_%1").arg(i + 1));
        auto *cells = new QHBoxLayout(row);
        cells->setContentsMargins(0, 0, 0, 0);
        QWidget *box = itemDiscountCountBox(
            line, [send, line] { send(SelectOrderItemHasPromotionRequest{line}); }, row);
        box->setObjectName(QStringLiteral("item_discount_count_%1").arg(i + 1));
        m_countBoxes.append(box);
        cells->addWidget(box);
        auto *info = new DashedCard({}, Qt::white, false, row);
        info->setFixedHeight(WindowHelper::adaptiveSize(82));
        auto *infoRow = new QHBoxLayout(info);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        // Name and amount come from the first promotion, the same one whose quantity the count box
        // shows. A missing product gives an empty name, but a missing promotion is not allowed
        // here.
        const PromotionPtr discount = line.promotions.first();
        texts->addWidget(NotoSansText::createNormalText(
            line.product ? line.product->name : QString(), WindowHelper::adaptiveSizePro(16)));
        texts->addWidget(
            NotoSansText::createBoldText(discount->name, WindowHelper::adaptiveSizePro(16)));
        texts->addWidget(NotoSansText::createNormalText(
            QStringLiteral("-") + discount->applyActualValue(decimals),
            WindowHelper::adaptiveSizePro(16), {.color = QColor(Qt::red)}));
        infoRow->addLayout(texts, 1);
        // This cross acts on its own row's line, whether or not that line is marked, unlike the
        // buttons in the bar below.
        infoRow->addWidget(new ActionInputInformationWidget(
            QStringLiteral("cancel-3.png"),
            [send, line] { send(RemovePromotionToOrderItemRequest{line}); }, info));
        cells->addWidget(info, 1);
        listColumn->addWidget(row);
    }
    // Keeps the rows at the top when they don't fill the scroll area.
    listColumn->addStretch();
    scroll->setWidget(list);
    cardColumn->addWidget(scroll, 1);

    auto *bar = new QWidget(card);
    bar->setObjectName(QStringLiteral("itemDiscountBar"));
    // The attribute makes the widget draw a style sheet background, and the look property gives
    // the sheet something to select by. It is set before the bar is first shown, since a later
    // change would need the style applied again.
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setProperty("look", QStringLiteral("greyBar"));
    bar->setFixedHeight(WindowHelper::adaptiveSize(60));
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(pad, 0, pad, 0);
    auto *clear = new QPushButton(brevane::tr(QStringLiteral("action.clear")), bar);
    clear->setObjectName(QStringLiteral("itemDiscountClear"));
    clear->setCursor(Qt::PointingHandCursor);
    clear->setFixedSize(WindowHelper::adaptiveSize(120), WindowHelper::adaptiveSize(48));
    clear->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(20)));
    connect(clear, &QPushButton::clicked, this,
            [send] { send(ClearPromotionOfOrderItemsRequest{}); });
    barRow->addWidget(clear);
    barRow->addStretch();
    // The callback below is a plain function without a receiver object, so it needs its own way to
    // see that the panel, which becomes the dialog's context, still exists.
    QPointer<QWidget> self(this);
    barRow->addWidget(new ActionInputInformationWidget(
        QStringLiteral("open-quantity-dialog.png"),
        [holder, keys, self] {
            if (!holder || !keys || !self)
                return;
            // The marked line is looked up at the tap, not when the button is built, so the dialog
            // always starts from the current mark. With no marked line, or one without promotions,
            // nothing opens.
            const OrderItem *marked = holder->orderItemSelectedWithPromotion();
            if (!marked || marked->promotions.isEmpty())
                return;
            // The present quantity goes in before the dialog opens, because the dialog shows
            // whatever the keyboard bloc holds. A quantity of 3 is thus what the user sees first
            // and edits.
            keys->add(SetValue{true, KeyboardValue(marked->promotions.first()->quantity)});
            openQuantityPromotionDialog(self, *keys);
        },
        bar));
    barRow->addWidget(new ActionInputInformationWidget(
        QStringLiteral("minus.png"), [send] { send(DecrePromotionOfOrderItemRequest{}); }, bar));
    barRow->addWidget(new ActionInputInformationWidget(
        QStringLiteral("plus.png"), [send] { send(IncrePromotionOfOrderItemRequest{}); }, bar));
    cardColumn->addWidget(bar);
    bottom->addWidget(card, 1);
    // These limits keep the lower half between the two heights, so its lists scroll instead of
    // pushing the tiles away.
    bottomBox->setMinimumHeight(WindowHelper::adaptiveSize(240));
    bottomBox->setMaximumHeight(WindowHelper::adaptiveSize(300));
    column->addWidget(bottomBox, 1);
}

// Uses nothing of a panel instance, which lets the quantity button call it without capturing the
// panel. The caller has to set the keyboard's value beforehand; the dialog neither sets nor resets
// it. The quantity isn't sent to the payment bloc from here: OK only has the keyboard bloc apply
// its value.
QDialog *PaymentCenterItemDisc::openQuantityPromotionDialog(QWidget *context,
                                                            KeyboardBloc &keyboard)
{
    auto *dialog = new BarrierDialog(context, true);
    dialog->setObjectName(QStringLiteral("quantityPromotionDialog"));
    auto *content = new QWidget(dialog->card());
    content->setFixedSize(WindowHelper::adaptiveSize(350), WindowHelper::adaptiveSize(500));
    auto *column = new QVBoxLayout(content);
    TextElement *title = NotoSansText::createBoldText(brevane::tr(QStringLiteral("menu.quantity")),
                                                      WindowHelper::adaptiveSizePro(28),
                                                      {.textAlign = Qt::AlignHCenter});
    title->setMinimumHeight(WindowHelper::adaptiveSize(60));
    column->addWidget(title);
    auto *value = new QLabel(content);
    value->setTextFormat(Qt::PlainText);
    value->setObjectName(QStringLiteral("quantityValue"));
    value->setAlignment(Qt::AlignCenter);
    value->setFixedHeight(WindowHelper::adaptiveSize(80));
    value->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(32), 700));
    QPointer<KeyboardBloc> keys(&keyboard);
    auto showValue = [keys, value] {
        if (keys)
            value->setText(QString::number(keyboardWholeNumber(keys->value())));
    };
    // The signal reports changes only, so the label is filled once by hand; otherwise it would
    // stay empty until the first key press.
    showValue();
    // The label is the connection's context, so the connection ends when the label is destroyed
    // and the raw pointer in showValue is never used after that.
    QObject::connect(&keyboard, &BlocBase::stateChanged, value, showValue);
    column->addWidget(value);

    auto *pad = new QGridLayout;
    pad->setSpacing(0);
    // Makes one handler per key. The digit is copied into the handler, as the loop variable is
    // gone by the time the key is pressed.
    auto digit = [keys](int d) {
        return [keys, d] {
            if (keys)
                keys->add(PressNumber{true, KeyboardValue(qint64(d))});
        };
    };
    // Calculator order, with the high digits on top: row 0, column 2 is 9 and row 2, column 0 is
    // 1.
    const int rows[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const int d = rows[r][c];
            auto *key = new CalculatorButtonWidget(QString::number(d), 65, 65, digit(d), content);
            key->setObjectName(QStringLiteral("caculatorButton_%1").arg(d));
            pad->addWidget(key, r, c);
        }
    }
    // The key has no text of its own and removes the last entry through a BackSpace event. It sits
    // to the right of 9.
    auto *back = new CalculatorButtonWidget(
        QString(), 65, 65,
        [keys] {
            if (keys)
                keys->add(BackSpace{true});
        },
        content);
    back->setObjectName(QStringLiteral("caculatorButton_blank"));
    pad->addWidget(back, 0, 3);
    auto *zero = new CalculatorButtonWidget(QStringLiteral("0"), 130, 65, digit(0), content);
    zero->setObjectName(QStringLiteral("caculatorButton_0"));
    // Starts at row 1, column 3 and spans two rows and one column, filling the place below the
    // backspace key. Its 130 equals two keys of 65, which matches because the grid has no spacing.
    pad->addWidget(zero, 1, 3, 2, 1);
    auto *padBox = new QHBoxLayout;
    padBox->addStretch();
    padBox->addLayout(pad);
    padBox->addStretch();
    column->addLayout(padBox);
    column->addStretch();

    QPointer<QDialog> guard(dialog);
    auto *ok = new DialogButton(brevane::tr(QStringLiteral("action.ok")),
                                DialogButton::Kind::Primary, content);
    ok->setObjectName(QStringLiteral("quantityOk"));
    // The value is applied before the dialog closes, so whatever waits for the closing finds
    // ApplyValue already sent. The dialog is tested only afterwards, since reacting to the value
    // could already have destroyed it.
    QObject::connect(ok, &QPushButton::clicked, content, [keys, guard] {
        if (keys)
            keys->add(ApplyValue{});
        if (guard)
            guard->accept();
    });
    column->addWidget(ok, 0, Qt::AlignHCenter);
    // The content is in the card and the dialog is registered with the service before it is
    // presented, so it is complete when it appears.
    dialog->cardLayout()->addWidget(content);
    DialogService::track(dialog);
    dialog->present();
    return dialog;
}

} // namespace brevane
