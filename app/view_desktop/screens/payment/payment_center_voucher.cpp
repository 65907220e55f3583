/*
 * Builds the whole voucher panel in the constructor from what the payment holder has at that
 * moment; the rows, the count and the total are not updated here afterwards. Taps on tiles, row
 * buttons and the clear button become events to the holder, sent through a few small lambdas
 * shared by the parts of the panel. The keypad runs in a loop: a row's edit puts a value on it,
 * applying turns the keyboard holder's state into KeyboardApply, and the handler connected here
 * passes that value to the payment holder and sets the keypad to 0.
 */
#include "app/view_desktop/screens/payment/payment_center_voucher.h"
#include "app/application/keyboard/keyboard_amount.h"

#include "app/application/keyboard/keyboard_bloc.h"
#include "app/application/payment/payment_bloc.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/view_desktop/screens/payment/action_input_information_widget.h"
#include "app/view_desktop/screens/payment/applied_voucher_row.h"
#include "app/view_desktop/screens/payment/dashed_card.h"
#include "app/view_desktop/screens/payment/e_promotion_card.h"
#include "app/view_desktop/screens/payment/payment_display.h"
#include "app/view_desktop/screens/payment/payment_sub_type_widget.h"
#include "app/view_desktop/screens/payment/promotion_grid_page.h"
#include "app/widgets/keypad/keyboard_action_widget.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/order/main_header.h"
#include "app/widgets/promotion/carousel_widget.h"
#include "app/widgets/promotion/promotion_widget.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace brevane {

namespace {

// Builds the entry a fresh application of the promotion would give and looks for an equal one.
// What counts as applied is thus decided by PromotionDTO's ==: an entry that differs from the
// fresh one in a field it compares is not found. An empty list gives false.
bool voucherListHoldsDefault(const QList<PromotionDTO> &entries, const PromotionPtr &promotion)
{
    const PromotionDTO fresh = PromotionDTO::createDefaultObject(promotion);
    return std::any_of(entries.cbegin(), entries.cend(),
                       [&fresh](const PromotionDTO &entry) { return entry == fresh; });
}

} // namespace

PaymentCenterVoucher::PaymentCenterVoucher(KeyboardBloc &keyboard, PaymentBloc &payment,
                                           QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("paymentCenterVoucher"));
    // The lambdas below are kept by widgets and by a connection, so they hold guarded pointers
    // instead of the references: once a holder is destroyed its pointer reads null and the
    // callback does nothing. The constructor's own code uses the references directly and needs
    // both holders alive.
    QPointer<PaymentBloc> holder(&payment);
    QPointer<KeyboardBloc> keys(&keyboard);
    auto send = [holder](PaymentEvent event) {
        if (holder)
            holder->add(std::move(event));
    };
    auto setKeypad = [keys](double value) {
        if (keys)
            keys->add(SetValue{true, keyboardPreset(value)});
    };
    auto addVoucher = [send](const PromotionPtr &promotion) {
        send(AddVoucherPromotionRequest{promotion});
    };
    // Asks the holder's list at each call, not a copy taken now, so the answer can change while
    // the panel stands. The promotion is copied into a shared pointer because the comparison entry
    // is made from a PromotionPtr.
    auto isApplied = [holder](const Promotion &promotion) {
        return holder && voucherListHoldsDefault(holder->voucherPromotions(),
                                                 std::make_shared<Promotion>(promotion));
    };
    // The keypad's applied value is the value per unit of the voucher in edit.
    connect(&keyboard, &BlocBase::stateChanged, this, [keys, holder, setKeypad] {
        if (!keys || !holder)
            return;
        // The signal comes with each change of the keyboard's state, including those made by
        // typing or by setKeypad; whatever is not KeyboardApply is left alone.
        const auto *applied = get_if<KeyboardApply>(&keys->state());
        if (!applied)
            return;
        // With another category selected the amount is not sent, yet the keypad is still cleared
        // below. The applied value is read here, before the reset to 0 replaces what was keyed.
        if (holder->selectedCategoryType() == toWire(PaymentType::Voucher))
            holder->add(UnSelectVoucherPromotionRequest{keyboardAmount(keys->appliedValue())});
        setKeypad(0);
    });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(WindowHelper::adaptiveSize(6));
    column->addWidget(
        createMainHeader(QColor(CommonColor::fuchsiaBlue), QStringLiteral("voucher.png"),
                         QStringLiteral("decoration-2.png"), payment.selectedCategoryType()));
    column->addWidget(new PaymentSubTypeWidget(payment, this));

    // The lambda names its return type so that a reference into the current state comes back
    // instead of a copy of the map. It is for use during construction; a callback that kept it
    // would outlast the state it points into.
    const PromotionPageMap &pages =
        visit([](const auto &s) -> const PromotionPageMap & { return s.promotionPages; },
              payment.state());
    if (!pages.isEmpty()) {
        // The builder lambda captures the constructor's locals by reference, so the tiles must be
        // made before the constructor returns. What a tile keeps for later, the promotion and the
        // two helpers, is captured by value.
        CarouselWidget *carousel =
            buildPromotionCarousel(pages, [&](const PromotionPtr &promotion) -> QWidget * {
                auto *tile =
                    new PromotionWidget([addVoucher, promotion] { addVoucher(promotion); },
                                        promotion->aboveShortName, promotion->belowShortName,
                                        [isApplied, promotion] { return isApplied(*promotion); },
                                        std::nullopt, promotion->btnbColor, promotion->btnfColor);
                tile->setObjectName(QStringLiteral("promotion_widget_") + promotion->code);
                m_tiles.append(tile);
                return tile;
            });
        // The search goes through the carousel's children, so it has to follow the building. The
        // pages all get the same name; the tiles are told apart by the promotion's code.
        for (PromotionGridPage *page : carousel->findChildren<PromotionGridPage *>())
            page->setObjectName(QStringLiteral("voucher_grid_view"));
        carousel->setMinimumHeight(WindowHelper::adaptiveSize(90));
        carousel->setMaximumHeight(WindowHelper::adaptiveSize(CarouselWidget::kHeight));
        carousel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        column->addWidget(carousel, 1);
    } else {
        // Takes the share of height the carousel would have had, so the lower box stays at the
        // bottom when there are no vouchers to offer.
        column->addStretch(1);
    }

    auto *bottomBox = new QWidget(this);
    auto *bottom = new QHBoxLayout(bottomBox);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(WindowHelper::adaptiveSize(6));
    m_eVouchers = new EPromotionCard(payment, brevane::tr(QStringLiteral("title.eVoucherTab")),
                                     QStringLiteral("rectangle-violet-thin.png"), addVoucher,
                                     isApplied, bottomBox);
    bottom->addWidget(m_eVouchers, 1);

    // The applied vouchers.
    QWidget *appliedCard = createPaymentCard(bottomBox);
    appliedCard->setObjectName(QStringLiteral("voucherAppliedCard"));
    auto *appliedColumn = new QVBoxLayout(appliedCard);
    const int pad = WindowHelper::adaptiveSize(4);
    appliedColumn->setContentsMargins(pad, pad, pad, pad);
    appliedColumn->addWidget(
        createPaymentCardTitle(QStringLiteral("rectangle-violet-thin.png"),
                               brevane::tr(QStringLiteral("voucherAndDiscount.applyVoucher"))));
    // A reference to the holder's own list, read while the rows are built. Nothing below sends an
    // event during construction, so the list does not change under the loop.
    const QList<PromotionDTO> &entries = payment.voucherPromotions();
    const int decimals = payment.decimalPlaces();
    if (entries.isEmpty()) {
        appliedColumn->addStretch();
        TextElement *none =
            NotoSansText::createItalicText(brevane::tr(QStringLiteral("noData.noVoucherApply")),
                                           WindowHelper::adaptiveSizePro(16));
        none->setTextAlignment(Qt::AlignHCenter);
        appliedColumn->addWidget(none);
        appliedColumn->addStretch();
    } else {
        auto *scroll = new QScrollArea(appliedCard);
        scroll->setObjectName(QStringLiteral("applied_vouchers"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto *list = new QWidget(scroll);
        auto *listColumn = new QVBoxLayout(list);
        listColumn->setContentsMargins(0, 0, 0, 0);
        listColumn->setSpacing(pad);
        const AppliedVoucherRowLook look{WindowHelper::adaptiveSize(38),
                                         WindowHelper::adaptiveSizePro(20),
                                         WindowHelper::adaptiveSizePro(16), false};
        for (int i = 0; i < entries.size(); ++i) {
            // Copied for the row's actions: they send this very entry back as the one to change,
            // possibly after the holder's list has been altered or replaced.
            const PromotionDTO entry = entries[i];
            AppliedVoucherRowActions actions;
            actions.decrease = [send, entry] { send(DecreaQuantityVoucherRequest{entry}); };
            actions.increase = [send, entry] { send(IncreaQuantityVoucherRequest{entry}); };
            // The keypad gets the value per unit the holder edits by, so applying it unchanged
            // leaves the voucher as it was.
            actions.edit = [holder, entry, setKeypad] {
                if (!holder)
                    return;
                // The edit request goes first because the unit value asked for next is that of the
                // voucher in edit. Without such a value the keypad is set to 0.
                holder->add(EditVoucherRequest{entry});
                const std::optional<double> unit = holder->editingVoucherUnitValue();
                setKeypad(unit.value_or(0));
            };
            actions.remove = [send, entry] { send(RemoveVoucherPromotionRequest{entry}); };
            DashedCard *row =
                createAppliedVoucherRow(entry, i, PaymentDisplay::currency(payment, entry.value),
                                        look, std::move(actions), list);
            // Names count from 1 while the row itself is given the index from 0: the first entry
            // is voucher_entry_1, built with i = 0.
            row->setObjectName(QStringLiteral("voucher_entry_%1").arg(i + 1));
            listColumn->addWidget(row);
            m_entries.append(row);
        }
        // Keeps a few rows together at the top instead of spreading them over the scroll area's
        // height.
        listColumn->addStretch();
        scroll->setWidget(list);
        appliedColumn->addWidget(scroll, 1);

        auto *summary = new DashedCard({}, Qt::white, false, appliedCard);
        m_summary = summary;
        summary->setObjectName(QStringLiteral("voucherSummary"));
        summary->setFixedHeight(WindowHelper::adaptiveSize(65));
        auto *summaryRow = new QHBoxLayout(summary);
        auto *summaryTexts = new QVBoxLayout;
        summaryTexts->setSpacing(0);
        // Counts entries, not units: two vouchers applied with counts 3 and 1 are announced as 2.
        summaryTexts->addWidget(NotoSansText::createBoldText(
            brevane::tr(QStringLiteral("voucherAndDiscount.appliedVoucher"),
                        {QString::number(entries.size())}),
            WindowHelper::adaptiveSizePro(18)));
        // The minus sign is added as text before the formatted amount, so an order coupon of 5
        // reads as a deduction of 5, in the main currency's decimals and without its symbol.
        TextElement *coupon = NotoSansText::createNormalText(
            QStringLiteral("-") + PaymentDisplay::currency(payment, payment.currentOrder().coupon),
            WindowHelper::adaptiveSizePro(18));
        coupon->setObjectName(QStringLiteral("voucherTotal"));
        summaryTexts->addWidget(coupon);
        summaryRow->addLayout(summaryTexts, 1);
        summaryRow->addWidget(new ActionInputInformationWidget(
            QStringLiteral("cancel-3.png"), [send] { send(ClearVoucherPromotionRequest{}); },
            summary));
        appliedColumn->addWidget(summary);
    }
    // The keypad has stretch 0, and the two cards share the rest 1 to 2: with 900 pixels left
    // over, the e-vouchers get about 300 and the applied vouchers about 600, as far as their least
    // widths allow.
    bottom->addWidget(appliedCard, 2);

    // Applying goes only to the keyboard holder. The amount reaches the payment holder by way of
    // the KeyboardApply state and the handler connected at the top of the constructor.
    auto *keypad = new KeyboardActionWidget(
        &keyboard, {},
        [keys] {
            if (keys)
                keys->add(ApplyValue{});
        },
        decimals, Qt::AlignBottom, Qt::AlignRight, bottomBox);
    bottom->addWidget(keypad, 0);
    bottomBox->setMinimumHeight(WindowHelper::adaptiveSize(300));
    bottomBox->setMaximumHeight(WindowHelper::adaptiveSize(450));
    column->addWidget(bottomBox, 1);
}

} // namespace brevane
