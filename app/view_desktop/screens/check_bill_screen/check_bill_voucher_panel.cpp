/*
 * Builds the voucher category's panel: voucher tiles on top and, below them, the coupons, the
 * applied entries and the keypad. The contents are read from the check-bill holder once, during
 * construction, and the panel follows no later state, so a change shows only when it is made
 * again. Taps go back to that holder as events; editing an entry also loads its value into the
 * keypad holder. The callbacks keep QPointers to the holders, since they run long after the build.
 */
#include "app/view_desktop/screens/check_bill_screen/check_bill_voucher_panel.h"
#include "app/application/keyboard/keyboard_amount.h"

#include "app/application/check_bill/check_bill_bloc.h"
#include "app/application/keyboard/keyboard_bloc.h"
#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/view_desktop/screens/check_bill_screen/check_bill_sub_type_selector.h"
#include "app/view_desktop/screens/payment/action_input_information_widget.h"
#include "app/view_desktop/screens/payment/applied_voucher_row.h"
#include "app/view_desktop/screens/payment/dashed_card.h"
#include "app/view_desktop/screens/payment/e_promotion_card.h"
#include "app/view_desktop/screens/payment/e_promotion_group_item_widget.h"
#include "app/view_desktop/screens/payment/promotion_grid_page.h"
#include "app/view_desktop/screens/payment/select_customer_dialog.h"
#include "app/widgets/keypad/keyboard_action_widget.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/order/main_header.h"
#include "app/widgets/promotion/carousel_widget.h"
#include "app/widgets/promotion/promotion_widget.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace brevane {

namespace {

// A voucher's tile is marked while an entry of it still has the voucher's own value.
bool checkBillHoldsFreshVoucher(const QList<PromotionDTO> &entries, const PromotionPtr &voucher)
{
    // The comparison entry is made once and checked against each applied one; an empty list gives
    // false.
    const PromotionDTO fresh = PromotionDTO::createDefaultObject(voucher);
    return std::any_of(entries.cbegin(), entries.cend(),
                       [&fresh](const PromotionDTO &entry) { return entry == fresh; });
}

} // namespace

// The order of the calls is the order on the screen, as each part is added to the column when it
// is built.
CheckBillVoucherPanel::CheckBillVoucherPanel(CheckBillBloc *bloc, KeyboardBloc *keyboardBloc,
                                             QWidget *parent)
    : QWidget(parent), m_bloc(bloc), m_keyboardBloc(keyboardBloc)
{
    setObjectName(QStringLiteral("checkBillVoucher"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(WindowHelper::adaptiveSize(4));
    // Without a holder the panel stays an empty column. The build methods below use m_bloc without
    // a test, so they may be called only past this point.
    if (!bloc)
        return;
    column->addWidget(createMainHeader(QColor::fromRgba(CommonColor::fuchsiaBlue),
                                       QStringLiteral("voucher.png"),
                                       QStringLiteral("decoration-2.png"), bloc->selectedType()));
    column->addWidget(new CheckBillSubTypeSelector(bloc, this));
    // Stretch 1 gives the tiles the height that the header, the sub types and the fixed bottom box
    // leave over.
    column->addWidget(buildTiles(), 1);

    auto *bottomBox = new QWidget(this);
    auto *bottom = new QHBoxLayout(bottomBox);
    const int pad = WindowHelper::adaptiveSize(8);
    bottom->setContentsMargins(pad, 0, pad, pad);
    bottom->setSpacing(pad);
    // The applied vouchers get the most room: each entry carries up to six controls.
    bottom->addWidget(buildEVouchers(), 1);
    bottom->addWidget(buildApplied(), 2);
    QPointer<KeyboardBloc> keypad = m_keyboardBloc;
    // Apply only tells the keypad holder to apply its value; this panel passes no amount to the
    // check-bill holder.
    bottom->addWidget(new KeyboardActionWidget(
                          m_keyboardBloc, {},
                          [keypad] {
                              if (keypad)
                                  keypad->add(ApplyValue{});
                          },
                          bloc->decimalDigits(), Qt::AlignBottom, Qt::AlignRight, bottomBox),
                      0);
    // The fixed height keeps the keypad and the two cards in place however many entries are
    // applied; a longer list scrolls inside its card.
    bottomBox->setFixedHeight(WindowHelper::adaptiveSize(340));
    column->addWidget(bottomBox);
}

QWidget *CheckBillVoucherPanel::buildTiles()
{
    // The generic lambda works on whichever state is current, so each state type must have
    // promotionPages; one without it would not compile.
    const PromotionPageMap pages =
        visit([](const auto &s) { return s.promotionPages; }, m_bloc->state());
    // An empty widget still takes the stretch, so the bottom box stays at the bottom while there
    // are no pages.
    if (pages.isEmpty())
        return new QWidget(this);
    QPointer<CheckBillBloc> holder = m_bloc;
    const QList<PromotionDTO> entries = m_bloc->voucherPromotions();
    CarouselWidget *carousel =
        buildPromotionCarousel(pages, [&](const PromotionPtr &voucher) -> QWidget * {
            // The builder lambda borrows local variables by reference and is valid only during
            // this call. The tap action outlives it and therefore holds its own copies of the
            // holder pointer and the voucher.
            auto add = [holder, voucher] {
                if (holder)
                    holder->add(CheckBillAddVoucherRequest{voucher});
            };
            // Worked out once per tile: the predicate handed over returns this stored value and
            // does not look at the entries again.
            const bool marked = checkBillHoldsFreshVoucher(entries, voucher);
            auto *tile = new PromotionWidget(
                add, voucher->aboveShortName, voucher->belowShortName, [marked] { return marked; },
                std::nullopt, voucher->btnbColor, voucher->btnfColor);
            tile->setObjectName(QStringLiteral("promotion_widget_") + voucher->code);
            return tile;
        });
    for (PromotionGridPage *page : carousel->findChildren<PromotionGridPage *>())
        page->setObjectName(QStringLiteral("voucher_grid_view"));
    // The height limits are lifted and the vertical size hint is ignored, so the layout's free
    // space decides the carousel's height and tall pages cannot push the bottom box down.
    carousel->setMinimumHeight(0);
    carousel->setMaximumHeight(QWIDGETSIZE_MAX);
    carousel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    return carousel;
}

// Coupons are added with the same event as vouchers and marked from the same list of entries, so
// an applied coupon can also appear as a row in buildApplied().
QWidget *CheckBillVoucherPanel::buildEVouchers()
{
    QWidget *card = createPaymentCard(this);
    auto *column = new QVBoxLayout(card);
    QWidget *title = createPaymentCardTitle(QStringLiteral("rectangle-violet-thin.png"),
                                            brevane::tr(QStringLiteral("title.eVoucherTab")));
    // The narrowest of the three boxes: its title gets smaller type before it is cut.
    title->setObjectName(QStringLiteral("e_voucher_title"));
    // The text is looked up as the first TextElement inside the title, so the title widget has to
    // contain one.
    NotoSansText::keepFitted(title->findChild<TextElement *>(), WindowHelper::adaptiveSizePro(16),
                             700);
    column->addWidget(title);
    const PromotionPageMap pages =
        visit([](const auto &s) { return s.ePromotionPages; }, m_bloc->state());
    if (pages.isEmpty()) {
        // Together with the stretch after the loop this centres the two hints vertically and
        // leaves the button bar at the bottom of the card.
        column->addStretch();
        for (const char *key : {"noData.noAvailableDiscount", "scanBarCodeOrQRFindDiscount"}) {
            TextElement *hint =
                NotoSansText::createItalicText(brevane::tr(QString::fromLatin1(key)),
                                               WindowHelper::adaptiveSizePro(14), {.maxLines = 2});
            hint->setTextAlignment(Qt::AlignHCenter);
            column->addWidget(hint);
        }
        column->addStretch();
    } else {
        // An item coupon is for the line marked first.
        QString lineKey;
        // If the second and third of three lines are selected, the key is the second line's
        // menuCode. With no line selected the key stays empty, and isValidPromotion() judges the
        // coupon with that.
        for (const OrderItem &line : m_bloc->currentOrder().items) {
            if (line.selected) {
                lineKey = line.menuCode;
                break;
            }
        }
        QPointer<CheckBillBloc> holder = m_bloc;
        const QList<PromotionDTO> entries = m_bloc->voucherPromotions();
        const int digits = m_bloc->decimalDigits();
        CarouselWidget *carousel =
            buildPromotionCarousel(pages, [&](const PromotionPtr &coupon) -> QWidget * {
                // Read at build time, as for the voucher tiles; the mark does not change during
                // the tile's life.
                const bool marked = checkBillHoldsFreshVoucher(entries, coupon);
                const QString name =
                    QStringLiteral("promotion_widget_%1_%2").arg(coupon->type, coupon->code);
                // An invalid coupon gets no action: its tile is drawn disabled, takes no tap
                // and asks for no password.
                std::function<void()> add;
                if (EPromotionGroupItemWidget::isValidPromotion(*coupon, lineKey))
                    add = [holder, coupon] {
                        if (holder)
                            holder->add(CheckBillAddVoucherRequest{coupon});
                    };
                // A coupon tile also passes its quantity, where the voucher tiles pass none.
                auto *tile = new PromotionWidget(
                    add, coupon->name, coupon->getDisplayValue(digits), [marked] { return marked; },
                    double(coupon->quantity), coupon->btnbColor, coupon->btnfColor);
                tile->setObjectName(name);
                // Collected in the order the carousel builds them, tiles of invalid coupons
                // included, so a position in this list is not a position among the usable coupons.
                m_eVoucherTiles.append(tile);
                return tile;
            });
        column->addWidget(carousel, 1);
    }
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    // The scan buttons are drawn without an action: codes are not read here.
    bar->addWidget(new ActionInputInformationWidget(QStringLiteral("scan-qr.png"), {}, card));
    bar->addStretch();
    bar->addWidget(new ActionInputInformationWidget(QStringLiteral("barcode.png"), {}, card));
    bar->addStretch();
    QPointer<CheckBillBloc> holder = m_bloc;
    // The panel is the parent context of the customer dialog, so it is guarded along with the
    // holder: a click after either has gone opens nothing.
    QPointer<QWidget> self(this);
    auto *choose = new ActionInputInformationWidget(
        QStringLiteral("text.png"),
        [holder, self] {
            if (holder && self)
                openDialogSelectCustomer(self, holder);
        },
        card);
    choose->setObjectName(QStringLiteral("checkBillChooseCustomer"));
    bar->addWidget(choose);
    bar->addStretch();
    column->addLayout(bar);
    return card;
}

// Shows either a hint or the scrolling rows with the summary under them. The early return for an
// empty list means that the count, the total and the clear button exist only while something is
// applied.
QWidget *CheckBillVoucherPanel::buildApplied()
{
    QWidget *card = createPaymentCard(this);
    auto *column = new QVBoxLayout(card);
    column->addWidget(
        createPaymentCardTitle(QStringLiteral("rectangle-violet-thin.png"),
                               brevane::tr(QStringLiteral("voucherAndDiscount.applyVoucher"))));
    const QList<PromotionDTO> entries = m_bloc->voucherPromotions();
    const int digits = m_bloc->decimalDigits();
    QPointer<CheckBillBloc> holder = m_bloc;
    QPointer<KeyboardBloc> keypad = m_keyboardBloc;
    if (entries.isEmpty()) {
        column->addStretch();
        TextElement *none =
            NotoSansText::createItalicText(brevane::tr(QStringLiteral("noData.noVoucherApply")),
                                           WindowHelper::adaptiveSizePro(14));
        none->setTextAlignment(Qt::AlignHCenter);
        column->addWidget(none);
        column->addStretch();
        return card;
    }
    auto *scroll = new QScrollArea(card);
    scroll->setObjectName(QStringLiteral("check_bill_applied_vouchers"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the list follow the width of the scroll area; with the horizontal bar switched off,
    // anything wider would be out of reach.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *list = new QWidget(scroll);
    auto *listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    const int pad = WindowHelper::adaptiveSize(4);
    listColumn->setSpacing(pad);
    const AppliedVoucherRowLook look{WindowHelper::adaptiveSize(34),
                                     WindowHelper::adaptiveSizePro(18),
                                     WindowHelper::adaptiveSizePro(14), true};
    for (int i = 0; i < entries.size(); ++i) {
        // Copied so that the row's actions can keep it after the local list is gone. They name the
        // entry to the holder as it was when the row was built, not by its position.
        const PromotionDTO entry = entries[i];
        AppliedVoucherRowActions actions;
        actions.decrease = [holder, entry] {
            if (holder)
                holder->add(CheckBillDecreaseVoucherRequest{entry});
        };
        actions.increase = [holder, entry] {
            if (holder)
                holder->add(CheckBillIncreaseVoucherRequest{entry});
        };
        // The keypad gets the value per piece the holder edits by, cents included, so applying
        // it unchanged leaves the voucher as it was.
        actions.edit = [holder, keypad, entry] {
            if (!holder)
                return;
            // The order matters: this event selects the entry being edited, and the next line
            // reads that entry's value per piece, so the holder must have handled the event by the
            // time add() returns. If it names no value, the keypad is set to 0.
            holder->add(CheckBillEditVoucherRequest{entry});
            const std::optional<double> unit = holder->editingVoucherUnitValue();
            if (keypad)
                keypad->add(SetValue{true, keyboardPreset(unit.value_or(0))});
        };
        actions.remove = [holder, entry] {
            if (holder)
                holder->add(CheckBillRemoveVoucherRequest{entry});
        };
        // The row gets the zero-based index, while object names count from one: the entry at index
        // 0 becomes "check_bill_voucher_1".
        DashedCard *row = createAppliedVoucherRow(
            entry, i, Pipe::currencyFormat(entry.value, digits), look, std::move(actions), list);
        row->setObjectName(QStringLiteral("check_bill_voucher_%1").arg(i + 1));
        listColumn->addWidget(row);
    }
    // Takes up the spare height, so a few rows stay together at the top instead of spreading over
    // the card.
    listColumn->addStretch();
    // Handed over once its layout is filled; the scroll area owns the list from here on.
    scroll->setWidget(list);
    column->addWidget(scroll, 1);

    // The summary counts entries, not pieces.
    auto *summary = new DashedCard({}, QColor::fromRgba(CommonColor::salomie), false, card);
    summary->setObjectName(QStringLiteral("check_bill_voucher_summary"));
    auto *summaryRow = new QHBoxLayout(summary);
    auto *summaryTexts = new QVBoxLayout;
    summaryTexts->setSpacing(0);
    // Two entries, one of them with three pieces, are counted as 2.
    TextElement *counted = NotoSansText::createBoldText(
        brevane::tr(QStringLiteral("voucherAndDiscount.appliedVoucher"),
                    {QString::number(entries.size())}),
        WindowHelper::adaptiveSizePro(16));
    counted->setObjectName(QStringLiteral("check_bill_voucher_count"));
    summaryTexts->addWidget(counted);
    // The amount is the current order's coupon as the holder keeps it, not a sum made here from
    // the rows, so the two agree only as far as the holder keeps them in step.
    TextElement *coupon = NotoSansText::createNormalText(
        QStringLiteral("-") + Pipe::currencyFormat(m_bloc->currentOrder().coupon, digits),
        WindowHelper::adaptiveSizePro(16));
    coupon->setObjectName(QStringLiteral("check_bill_voucher_total"));
    summaryTexts->addWidget(coupon);
    summaryRow->addLayout(summaryTexts, 1);
    auto *clear = new ActionInputInformationWidget(
        QStringLiteral("cancel-3.png"),
        [holder] {
            if (holder)
                holder->add(CheckBillClearVouchersRequest{});
        },
        summary);
    clear->setObjectName(QStringLiteral("check_bill_voucher_clear"));
    summaryRow->addWidget(clear);
    column->addWidget(summary);
    return card;
}

// Needs no panel of its own, so the button's callback can call it with just a context and a
// holder; without a holder no dialog opens.
void CheckBillVoucherPanel::openDialogSelectCustomer(QWidget *context, CheckBillBloc *bloc)
{
    if (!bloc)
        return;
    QPointer<CheckBillBloc> holder(bloc);
    // The namespace is spelled out because the member of the same name would otherwise hide the
    // free function. The dialog's callback only asks for a confirmation, so the customer on the
    // bill is not changed from here.
    brevane::openDialogSelectCustomer(context, bloc->customerBloc(), bloc->appliedCustomer(),
                                      [holder] {
                                          if (holder)
                                              holder->add(CheckBillConfirmCustomerRequest{});
                                      });
}

} // namespace brevane
