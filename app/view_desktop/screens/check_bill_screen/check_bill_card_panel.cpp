/*
 * Builds the centre of the check-bill screen for paying by credit or e-money, with the type given
 * at construction choosing between the two throughout. The tiles offer what can be added; below
 * them the payments already applied stand beside the keypad. Tiles and applied rows are read from
 * the bloc once, while building, and do not follow later states by themselves. Taps change no
 * widget directly: they send events to the check-bill bloc or the keypad's bloc, so a changed bill
 * shows here only after the panel has been built again.
 */
#include "app/view_desktop/screens/check_bill_screen/check_bill_card_panel.h"
#include "app/view_desktop/screens/payment/payment_display.h"
#include "app/view_desktop/screens/check_bill_screen/check_bill_sub_type_selector.h"

#include "app/application/check_bill/check_bill_bloc.h"
#include "app/application/keyboard/keyboard_bloc.h"
#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/widgets/keypad/keyboard_action_widget.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/order/main_header.h"
#include "app/widgets/promotion/carousel_widget.h"
#include "app/widgets/promotion/promotion_widget.h"
#include "app/widgets/window_helper.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace brevane {

namespace {

// Tiles are at most this wide before scaling, and three times as wide as they are high.
constexpr double kCardTileMaxWidth = 250;
constexpr double kCardTileRatio = 3;

// The one test that splits the two kinds: whatever is not credit is handled as e-money in this
// panel.
bool checkBillIsCredit(const QString &type)
{
    return type == toWire(PaymentType::Credit);
}

// An area painted in one colour; with an action the whole area is its tap.
class CheckBillCardBox : public QWidget
{
public:
    CheckBillCardBox(QColor fill, std::function<void()> onTap, QWidget *parent)
        : QWidget(parent), m_fill(fill), m_onTap(std::move(onTap))
    {
        // Without an action the box is plain background: it keeps the normal cursor and ignores
        // clicks.
        if (m_onTap)
            setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QColor::fromRgba(CommonColor::greyLight));
        painter.setBrush(m_fill);
        // The half pixel keeps the one-pixel outline inside the widget, where it is not cut off.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Acts on release inside the box, so pressing and then dragging out cancels the tap.
        if (m_onTap && event->button() == Qt::LeftButton &&
            rect().contains(event->position().toPoint()))
            m_onTap();
    }

private:
    QColor m_fill;
    std::function<void()> m_onTap;
};

} // namespace

// `bloc` must not be null, since its selected type and state are read while building. `type` has
// been moved from by the time the body runs, so the body uses m_type.
CheckBillCardPanel::CheckBillCardPanel(CheckBillBloc *bloc, KeyboardBloc *keyboardBloc,
                                       QString type, QWidget *parent)
    : QWidget(parent), m_bloc(bloc), m_keyboardBloc(keyboardBloc), m_type(std::move(type))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(WindowHelper::adaptiveSize(4));
    column->addWidget(createMainHeader(
        QColor::fromRgba(CommonColor::cerulean),
        checkBillIsCredit(m_type) ? QStringLiteral("credit.png") : QStringLiteral("e-money.png"),
        QStringLiteral("decoration-1.png"), bloc->selectedType(), false));
    column->addWidget(new CheckBillSubTypeSelector(bloc, this));
    // The stretch gives the tiles the height left over by the other parts.
    column->addWidget(buildTiles(), 1);

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(WindowHelper::adaptiveSize(12), 0, WindowHelper::adaptiveSize(12),
                               WindowHelper::adaptiveSize(8));
    bottom->addWidget(buildInformation(), 1);
    // The callback holds a guarded pointer of its own, so that an apply after the keypad's bloc is
    // gone does nothing.
    QPointer<KeyboardBloc> keypad = m_keyboardBloc;
    bottom->addWidget(new KeyboardActionWidget(
                          m_keyboardBloc, {},
                          [keypad] {
                              if (keypad)
                                  keypad->add(ApplyValue{});
                          },
                          bloc->decimalDigits(), Qt::AlignBottom, Qt::AlignRight, this),
                      1);
    column->addLayout(bottom);
}

QWidget *CheckBillCardPanel::buildTiles()
{
    // Works on whichever state is current, so every state type has to have `promotionPages`; one
    // without it would not compile.
    const PromotionPageMap pages =
        visit([](const auto &s) { return s.promotionPages; }, m_bloc->state());
    // An empty widget instead of none: it takes the stretched space, which keeps the information
    // and the keypad at the bottom.
    if (pages.isEmpty() || m_bloc->hasSubType())
        return new QWidget(this);
    QPointer<CheckBillBloc> holder = m_bloc;
    const bool credit = checkBillIsCredit(m_type);
    const QList<PromotionPtr> applied =
        credit ? m_bloc->creditPromotions() : m_bloc->eMoneyPromotions();
    // The panel has no size of its own yet, so the parent is measured. A child widget that has not
    // been laid out is 100 wide by default in Qt, so a width up to 100 counts as unknown and 850
    // scaled is used.
    const QWidget *centre = parentWidget();
    const int available = std::max(
        1, (centre && centre->width() > 100 ? centre->width() : WindowHelper::adaptiveSize(850)) -
               2 * WindowHelper::adaptiveSize(8));
    // Rounding up keeps a tile within its greatest width. At scale 1 the fallback leaves 850 - 16
    // = 834, and 834 / 250 = 3.3 gives 4 columns of about 208, each tile 69 high. The lower bounds
    // of 1 prevent a division by zero.
    const int columns = std::max(
        1, int(std::ceil(double(available) / WindowHelper::adaptiveSize(kCardTileMaxWidth))));
    const int tileHeight = int((available / columns) / kCardTileRatio);
    QList<QWidget *> carouselPages;
    // Each entry of the map becomes one page of the carousel, with its grid filled from the first
    // cell again.
    for (auto it = pages.cbegin(); it != pages.cend(); ++it) {
        auto *page = new QWidget;
        page->setObjectName(credit ? QStringLiteral("credit_grid_view")
                                   : QStringLiteral("e_money_grid_view"));
        auto *grid = new QGridLayout(page);
        grid->setSpacing(WindowHelper::adaptiveSize(8));
        int at = 0;
        for (const PromotionPtr &promotion : it.value()) {
            // Compared by value, not by pointer, so that an applied promotion is found even if it
            // is another object than the one on the page. The result is fixed while building, and
            // the tile's callback keeps returning it.
            const bool isApplied =
                std::any_of(applied.cbegin(), applied.cend(),
                            [&promotion](const PromotionPtr &p) { return p && *p == *promotion; });
            // The tap captures a guarded bloc pointer and the promotion itself, not the panel, so
            // it does not depend on the panel or the loop variable.
            auto *tile = new PromotionWidget(
                [holder, promotion, credit] {
                    if (!holder)
                        return;
                    if (credit)
                        holder->add(CheckBillAddCreditRequest{promotion});
                    else
                        holder->add(CheckBillAddEMoneyRequest{promotion});
                },
                promotion->aboveShortName, promotion->belowShortName,
                [isApplied] { return isApplied; }, std::nullopt, promotion->btnbColor,
                promotion->btnfColor);
            tile->setObjectName(QStringLiteral("promotion_widget_") + promotion->code);
            tile->setFixedHeight(tileHeight);
            // Filled row by row: with 4 columns the sixth tile, `at` 5, goes to row 1, column 1.
            grid->addWidget(tile, at / columns, at % columns);
            ++at;
        }
        // An empty row after the last one takes the spare height, so a page with few tiles keeps
        // them at the top.
        grid->setRowStretch(grid->rowCount(), 1);
        carouselPages.append(page);
    }
    auto *carousel = new CarouselWidget(carouselPages, this);
    // Clears the height limits and has the layout disregard the carousel's own height hint. It
    // then fills just the space left over and does not push the applied payments and the keypad
    // down.
    carousel->setMinimumHeight(0);
    carousel->setMaximumHeight(QWIDGETSIZE_MAX);
    carousel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    return carousel;
}

QWidget *CheckBillCardPanel::buildInformation()
{
    const Order &order = m_bloc->currentOrder();
    const bool credit = checkBillIsCredit(m_type);
    const int digits = m_bloc->decimalDigits();
    const auto &currency = m_bloc->pos().currency;
    // Empty when the POS has no currency or the currency no origin.
    const QString unit = currency && currency->origin ? currency->origin->unit : QString();

    auto *info = new QWidget(this);
    auto *column = new QVBoxLayout(info);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(WindowHelper::adaptiveSize(4));
    column->addWidget(
        NotoSansText::createBoldText(brevane::tr(QStringLiteral("payment.paymentInformation")),
                                     WindowHelper::adaptiveSizePro(18)));
    auto *totalBox = new CheckBillCardBox(QColor::fromRgba(CommonColor::salomie), {}, info);
    totalBox->setFixedHeight(WindowHelper::adaptiveSize(48));
    auto *totalRow = new QHBoxLayout(totalBox);
    totalRow->addWidget(NotoSansText::createBoldText(brevane::tr(QStringLiteral("payment.total")),
                                                     WindowHelper::adaptiveSizePro(18)),
                        1);
    // The total covers only the payment kind of this panel, as does the list under it.
    const double total = credit ? order.totalCreditPromotion() : order.totalEMoneyPromotion();
    BoldTextOptions right;
    right.textAlign = Qt::AlignRight;
    auto *totalText = NotoSansText::createBoldText(Pipe::currencyFormat(total, digits),
                                                   WindowHelper::adaptiveSizePro(18), right);
    totalText->setObjectName(QStringLiteral("payment_total"));
    totalRow->addWidget(totalText);
    column->addWidget(totalBox);

    const QList<PromotionPtr> rows = credit ? order.creditPromotions() : order.emoneyPromotions();
    if (!rows.isEmpty()) {
        auto *scroll = new QScrollArea(info);
        scroll->setObjectName(QStringLiteral("payment_applied"));
        scroll->setFrameShape(QFrame::NoFrame);
        // The list follows the width of the scroll area, so that rows fill it and long lists
        // scroll downwards.
        scroll->setWidgetResizable(true);
        auto *list = new QWidget;
        auto *listColumn = new QVBoxLayout(list);
        listColumn->setContentsMargins(0, 0, 0, 0);
        QPointer<CheckBillBloc> holder = m_bloc;
        QPointer<KeyboardBloc> keypad = m_keyboardBloc;
        for (int i = 0; i < rows.size(); ++i) {
            const PromotionPtr promotion = rows[i];
            // An amount set by hand comes first: customizeValue 500 gives 500, while 0 falls back
            // to applyValueInclude.
            const double amount = promotion->customizeValue > 0 ? promotion->customizeValue
                                                                : promotion->applyValueInclude;
            auto *row = new CheckBillCardBox(
                Qt::white,
                [holder, keypad, promotion, amount] {
                    // The type open now decides the event; the amount goes on the keypad.
                    if (holder) {
                        // Unlike the tiles and the remove button, which keep the kind they were
                        // built with, this asks the bloc at the moment of the tap. If another type
                        // is open, nothing is selected, but the keypad still gets the amount.
                        if (holder->selectedType() == toWire(PaymentType::Credit))
                            holder->add(CheckBillSelectCreditRequest{promotion});
                        else if (holder->selectedType() == toWire(PaymentType::EMoney))
                            holder->add(CheckBillSelectEMoneyRequest{promotion});
                    }
                    if (keypad)
                        keypad->add(SetValue{true, KeyboardValue(qint64(std::llround(amount)))});
                },
                list);
            // Names count from 1, for the row and for its remove button alike.
            row->setObjectName(QStringLiteral("credit_item_applied_%1").arg(i + 1));
            row->setFixedHeight(WindowHelper::adaptiveSize(56));
            auto *rowLayout = new QHBoxLayout(row);
            auto *texts = new QVBoxLayout;
            auto *name =
                NotoSansText::createBoldText(promotion->name, WindowHelper::adaptiveSizePro(15));
            auto *value = NotoSansText::createNormalText(
                promotion->applyDisplayValue(digits, unit, PaymentDisplay::currencyPosition()),
                WindowHelper::adaptiveSizePro(14));
            // The labels let the mouse through, so a tap on the text reaches the row beneath and
            // selects it.
            name->setAttribute(Qt::WA_TransparentForMouseEvents);
            value->setAttribute(Qt::WA_TransparentForMouseEvents);
            texts->addWidget(name);
            texts->addWidget(value);
            rowLayout->addLayout(texts, 1);
            // A button takes its own mouse events, so removing a payment does not also select its
            // row.
            auto *remove = new QPushButton(QStringLiteral("\u2715"), row);
            remove->setObjectName(QStringLiteral("credit_item_remove_%1").arg(i + 1));
            remove->setFixedSize(WindowHelper::adaptiveSize(36), WindowHelper::adaptiveSize(36));
            // The bloc may be gone by the time of the tap, hence the guarded pointer.
            QObject::connect(remove, &QPushButton::clicked, row, [holder, promotion, credit] {
                if (!holder)
                    return;
                if (credit)
                    holder->add(CheckBillRemoveCreditRequest{promotion});
                else
                    holder->add(CheckBillRemoveEMoneyRequest{promotion});
            });
            rowLayout->addWidget(remove);
            listColumn->addWidget(row);
        }
        // Keeps a few rows together at the top instead of spreading them over the height.
        listColumn->addStretch();
        // The scroll area takes ownership of `list`, which should have its layout before it is
        // handed over.
        scroll->setWidget(list);
        column->addWidget(scroll, 1);
    } else {
        // With nothing applied the stretch stands in for the list, so the title and the total stay
        // at the top.
        column->addStretch(1);
    }
    return info;
}

} // namespace brevane
