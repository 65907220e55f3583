/*
 * Draws the cash side of the check-bill screen as a snapshot: the mode, the denominations, the
 * cash text and the total are read from the check-bill holder once, while the constructor runs. A
 * tap changes nothing here; it adds an event to that holder or to the keypad holder, and the
 * centre answers the check-bill holder's next state with a whole new panel. The constructor reads
 * the check-bill holder without a check, so it must be alive at that point. The callbacks hold
 * guarded pointers, so a tap after a holder has gone does nothing.
 */
#include "app/view_desktop/screens/check_bill_screen/check_bill_cash_panel.h"

#include "app/application/check_bill/check_bill_bloc.h"
#include "app/application/keyboard/keyboard_bloc.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/view_desktop/screens/payment/promotion_grid_page.h"
#include "app/widgets/asset_image.h"
#include "app/widgets/buttons/money_button_widget.h"
#include "app/widgets/keypad/keyboard_action_widget.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/order/main_header.h"
#include "app/widgets/promotion/carousel_widget.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace brevane {

namespace {

// Side of the square icon buttons before scaling to the window. The quantity row also leaves this
// width free when it has no buttons.
constexpr double kCashIconButton = 50;

// The denomination mode switch: blue while on.
class CheckBillCashModeToggle : public QWidget
{
public:
    // The switch does not flip itself: m_on stays as given here, and the new position comes with
    // the panel built for the holder's next state.
    CheckBillCashModeToggle(bool on, std::function<void()> onTap, QWidget *parent)
        : QWidget(parent), m_on(on), m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("useCashType"));
        setCursor(Qt::PointingHandCursor);
        // Wide enough for the switch and its whole label.
        const int height = WindowHelper::adaptiveSize(44);
        const QFontMetrics metrics(NotoSansText::font(WindowHelper::adaptiveSizePro(16)));
        const int label =
            metrics.horizontalAdvance(brevane::tr(QStringLiteral("action.useCashType")));
        // At a scale of 1 the height is 44, so the track is (44 - 8) * 1.8 = 64.8 wide, cut to 64.
        // The 24 covers the 4 before the track, the 8 between track and label, and some room at
        // the end.
        setFixedSize(int((height - WindowHelper::adaptiveSize(8)) * 1.8) +
                         WindowHelper::adaptiveSize(24) + label,
                     height);
    }
    bool isOn() const { return m_on; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The track must have the size the constructor reckoned with. At a scale of 1 it runs from
        // 4 to 68.8 and the dot is 28 wide: the dot starts at 68.8 - 28 - 4 = 36.8 while on and at
        // 4 + 4 = 8 while off.
        const int side = height() - WindowHelper::adaptiveSize(8);
        const QRectF knob(WindowHelper::adaptiveSize(4), WindowHelper::adaptiveSize(4), side * 1.8,
                          side);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_on ? QColor::fromRgba(CommonColor::pictonBlue) : QColor(Qt::black));
        painter.drawRoundedRect(knob, side / 2.0, side / 2.0);
        painter.setBrush(Qt::white);
        const double dot = side - WindowHelper::adaptiveSizePro(8);
        const double x = m_on ? knob.right() - dot - WindowHelper::adaptiveSizePro(4)
                              : knob.left() + WindowHelper::adaptiveSizePro(4);
        painter.drawEllipse(QRectF(x, knob.top() + WindowHelper::adaptiveSizePro(4), dot, dot));
        painter.setPen(NotoSansText::defaultColor());
        // The same font and size as measured in the constructor; a larger one here would run past
        // the fixed width and be cut.
        painter.setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(16)));
        painter.drawText(QRectF(knob.right() + WindowHelper::adaptiveSize(8), 0, width(), height()),
                         Qt::AlignVCenter | Qt::AlignLeft,
                         brevane::tr(QStringLiteral("action.useCashType")));
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Acts on release, and only while the pointer is still inside, so dragging off the switch
        // before letting go cancels the tap.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            m_onTap)
            m_onTap();
    }

private:
    bool m_on;
    std::function<void()> m_onTap;
};

// Makes a square button showing the picture, or the fallback text where the picture cannot be
// loaded, so the control stays usable without its asset. The name is the object name by which the
// button can be found.
QPushButton *checkBillCashButton(const QString &image, const QString &fallback, const QString &name,
                                 std::function<void()> onTap, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    const int side = WindowHelper::adaptiveSize(kCashIconButton);
    button->setFixedSize(side, side);
    const QPixmap pixmap = AssetImage::load(image);
    if (!pixmap.isNull()) {
        button->setIcon(QIcon(pixmap));
        // The margin around the icon is 12 pixels in all and does not scale: a side of 50 gives an
        // icon of 38.
        button->setIconSize(QSize(side - 12, side - 12));
    } else {
        button->setText(fallback);
        button->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(22), 700));
    }
    // The button is also the context of the connection, so the callback is dropped together with
    // it.
    QObject::connect(button, &QPushButton::clicked, button, std::move(onTap));
    return button;
}

} // namespace

CheckBillCashPanel::CheckBillCashPanel(CheckBillBloc *bloc, KeyboardBloc *keyboardBloc,
                                       QWidget *parent)
    : QWidget(parent), m_bloc(bloc), m_keyboardBloc(keyboardBloc)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(WindowHelper::adaptiveSize(4));
    column->addWidget(
        createMainHeader(QColor::fromRgba(CommonColor::cerulean), QStringLiteral("cash.png"),
                         QStringLiteral("decoration-1.png"), bloc->selectedType(), false));
    QPointer<CheckBillBloc> holder = m_bloc;
    auto *toggleRow = new QHBoxLayout;
    toggleRow->addStretch();
    toggleRow->addWidget(new CheckBillCashModeToggle(
        bloc->useCashType(),
        [holder] {
            if (holder)
                holder->add(CheckBillToggleCashTypeRequest{});
        },
        this));
    column->addLayout(toggleRow);
    // The stretch gives the denominations all spare height and keeps the bottom block at its own
    // height, at the lower edge.
    column->addWidget(buildDenominations(), 1);
    column->addWidget(buildBottom());
}

// Returns a plain empty widget when there are no pages or the holder reports a sub type. The
// constructor can then add the result without a check, and the stretched place above the bottom
// block stays filled.
QWidget *CheckBillCashPanel::buildDenominations()
{
    // The pages are returned by value, so they do not hang on the state object they were read
    // from. The generic lambda needs a promotionPages member in every alternative of the state.
    const PromotionPageMap pages =
        visit([](const auto &s) { return s.promotionPages; }, m_bloc->state());
    if (pages.isEmpty() || m_bloc->hasSubType())
        return new QWidget(this);
    QPointer<CheckBillBloc> holder = m_bloc;
    // The centre's width: this panel is not laid out yet.
    const QWidget *centre = parentWidget();
    // A child widget that Qt has not laid out yet is 100 wide by default, so a width up to 100
    // counts as unknown and the scaled 850 is used instead.
    const int width =
        centre && centre->width() > 100 ? centre->width() : WindowHelper::adaptiveSize(850);
    CarouselWidget *carousel =
        buildDenominationCarousel(pages, width, [&](const PromotionPtr &promotion) {
            auto *tile =
                new MoneyButtonWidget(promotion->name, promotion->quantity, promotion->isSelected);
            // Name and count are separate targets with separate events. Both callbacks keep their
            // own copy of the promotion pointer, since they run long after this builder has
            // returned.
            connect(tile, &MoneyButtonWidget::tapped, this, [holder, promotion] {
                if (holder)
                    holder->add(CheckBillDenominationPressed{promotion});
            });
            connect(tile, &MoneyButtonWidget::quantityTapped, this, [holder, promotion] {
                if (holder)
                    holder->add(CheckBillSelectCashRequest{promotion});
            });
            tile->setObjectName(QStringLiteral("moneyButton_") + promotion->code);
            return tile;
        });
    carousel->setParent(this);
    return carousel;
}

// Builds two halves of equal stretch: the count buttons, the label and the cash received at the
// left, the keypad at the right.
QWidget *CheckBillCashPanel::buildBottom()
{
    QPointer<CheckBillBloc> holder = m_bloc;
    QPointer<KeyboardBloc> keypad = m_keyboardBloc;
    auto *bottom = new QWidget(this);
    auto *row = new QHBoxLayout(bottom);
    row->setContentsMargins(WindowHelper::adaptiveSize(12), 0, WindowHelper::adaptiveSize(12),
                            WindowHelper::adaptiveSize(8));

    auto *left = new QVBoxLayout;
    auto *quantityRow = new QHBoxLayout;
    quantityRow->addStretch();
    // Turns an event into a callback holding its own copy of it. The holder is checked at the tap,
    // not here.
    const auto send = [holder](auto event) {
        return [holder, event] {
            if (holder)
                holder->add(event);
        };
    };
    // The count buttons exist only in denomination mode. Switching the mode shows or hides them
    // through a new panel, not by changing this one.
    if (m_bloc->useCashType()) {
        quantityRow->addWidget(
            checkBillCashButton(QStringLiteral("cancel.png"), QStringLiteral("\u2715"),
                                QStringLiteral("cash_delete_quantity"),
                                send(CheckBillDeleteCashQuantityRequest{}), bottom));
        quantityRow->addWidget(checkBillCashButton(
            QStringLiteral("minus.png"), QStringLiteral("\u2212"), QStringLiteral("cash_decrease"),
            send(CheckBillDecreaseCashRequest{}), bottom));
        quantityRow->addWidget(checkBillCashButton(QStringLiteral("plus.png"), QStringLiteral("+"),
                                                   QStringLiteral("cash_increase"),
                                                   send(CheckBillIncreaseCashRequest{}), bottom));
    } else {
        quantityRow->addSpacing(WindowHelper::adaptiveSize(kCashIconButton));
    }
    left->addLayout(quantityRow);
    left->addStretch();
    left->addWidget(NotoSansText::createBoldText(brevane::tr(QStringLiteral("payment.cash")),
                                                 WindowHelper::adaptiveSizePro(18)));
    auto *cashRow = new QHBoxLayout;
    auto *cash =
        NotoSansText::createBoldText(m_bloc->displayCash(), WindowHelper::adaptiveSizePro(32));
    cash->setObjectName(QStringLiteral("cash_received"));
    cashRow->addWidget(cash, 1);
    cashRow->addWidget(checkBillCashButton(QStringLiteral("cancel-3.png"), QStringLiteral("\u2715"),
                                           QStringLiteral("cash_clear"),
                                           send(CheckBillDeleteCashRequest{}), bottom));
    left->addLayout(cashRow);
    row->addLayout(left, 1);

    // Captured as a number, so the keypad's total button uses the total from when the panel was
    // built. For example, 1249.50 is put in as 1250.
    const double total = m_bloc->total();
    row->addWidget(
        new KeyboardActionWidget(
            m_keyboardBloc,
            [keypad, total] {
                // The total, to the nearest whole amount (halves away from zero).
                if (keypad)
                    keypad->add(SetValue{true, KeyboardValue(qint64(std::llround(total)))});
            },
            [keypad] {
                // Goes to the keypad holder alone. The centre sees the applied state that follows
                // and passes the value to the check-bill holder as cash.
                if (keypad)
                    keypad->add(ApplyValue{});
            },
            m_bloc->decimalDigits(), Qt::AlignBottom, Qt::AlignRight, bottom),
        1);
    return bottom;
}

} // namespace brevane
